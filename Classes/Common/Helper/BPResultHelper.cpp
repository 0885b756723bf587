#include "Classes/Common/Helper/BPResultHelper.h"

#include <memory>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

BPResultHelper& BPResultHelper::shared() {
    return foundation::Environment::current().shared<BPResultHelper>(
        +[] { return std::unique_ptr<BPResultHelper>(new BPResultHelper()); });
}

void BPResultHelper::setParentInfo(const nlohmann::json& faceInfo, const S3ImageInfoModel& imageInfo) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (parentType == ParentType::father) {
        fatherInfo = faceInfo;
        fImgInfoModel = imageInfo;
    } else {
        motherInfo = faceInfo;
        mImgInfoModel = imageInfo;
    }
}
