#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "core/S3ImageInfoModel.h"

// Which parent a baby-prediction photo is for.
enum class ParentType { father, mother };

// The baby features' shared result store, as far as the face check fills it: the parent the current
// photo is for, and each parent's first face record (the service's raw dictionary) with its upload
// record. It lives in the UI kit's folder because the face check and the baby features both use it
// and features never include each other.
//
// One shared instance, created on first use. Main thread.
class BPResultHelper {
public:
    static BPResultHelper& shared();

    // Files the face under the father or the mother by `parentType`.
    void setParentInfo(const nlohmann::json& faceInfo, const S3ImageInfoModel& imageInfo);

    ParentType parentType = ParentType::father;
    std::optional<nlohmann::json> fatherInfo;
    std::optional<S3ImageInfoModel> fImgInfoModel;
    std::optional<nlohmann::json> motherInfo;
    std::optional<S3ImageInfoModel> mImgInfoModel;

private:
    BPResultHelper() = default;
};
