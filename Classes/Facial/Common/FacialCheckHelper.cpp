/*
 * Runs a face check as a chain of asynchronous steps: upload the file, post the upload record to
 * the detect endpoint, then sort the reply into one delegate call. Each step's closure holds a
 * shared pointer to the helper, which keeps it alive between steps. The mode flags pick the store
 * and must be set before check is called, and the object must already be owned by a shared_ptr, or
 * shared_from_this throws.
 */
#include "Classes/Facial/Common/FacialCheckHelper.h"

#include <utility>

#include "Classes/Common/Helper/BPResultHelper.h"
#include "core/AWSUploadHelper.h"
#include "core/AliOSSUploadHelper.h"
#include "platform/foundation/DispatchQueue.h"
#include "statistics/ATDeviceInfo.h"

FacialCheckHelper::FacialCheckHelper(std::string path)
    : path(std::move(path)), netWorkHelper(std::make_unique<QuestionNetworkHelper>()) {}

std::int64_t FacialCheckHelper::cloundTag(bool toS3, std::string_view countryCode) {
    if (toS3) {
        return kS3CloundTag;
    }
    return countryCode == "cn" || countryCode == "CN" ? AliOSSUploadHelper::kChinaCloundTag
                                                      : AliOSSUploadHelper::kOtherCloundTag;
}

void FacialCheckHelper::check() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto self = shared_from_this();
    // Read once and captured, so the tag sent later names the store really used, even if a mode
    // flag changes during the upload.
    const bool toS3 = !isOldFacialMode && !isAIBabyMode;
    auto success = [self, toS3](const S3ImageInfoModel& model) {
        auto image = model.toDictionary();
        image["clound_tag"] = cloundTag(toS3, ATDeviceInfo::countryCode().value_or(""));
        self->requestFaceDetect(std::move(image), model);
    };
    auto failure = [self](const TransferError& error) { self->fail(error.message); };
    if (toS3) {
        AWSUploadHelper::uploadImage(path, std::move(success), std::move(failure));
    } else {
        AliOSSUploadHelper::shared().uploadImage(std::nullopt, path, true, std::move(success),
                                                 std::move(failure));
    }
}

void FacialCheckHelper::requestFaceDetect(nlohmann::json image, const S3ImageInfoModel& imageInfo) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    netWorkHelper->body = nlohmann::json{{"device", netWorkHelper->devicesDict}, {"image", std::move(image)}};
    // A copy of its own, because the model passed in is just a reference and the reply arrives
    // later. Every face of the reply will share this record.
    auto record = std::make_shared<S3ImageInfoModel>(imageInfo);
    auto self = shared_from_this();
    netWorkHelper->send(kDetectPath,
                        [self, record](std::optional<nlohmann::json> dictionary, std::string code) {
                            // Hops to the main queue before anything is handled, since
                            // handleAnswer asserts the main thread and calls the delegate there.
                            foundation::DispatchQueue::main().async(
                                [self, record, dictionary = std::move(dictionary), code = std::move(code)] {
                                    self->handleAnswer(dictionary, code, record);
                                });
                        });
}

void FacialCheckHelper::handleAnswer(const std::optional<nlohmann::json>& dictionary,
                                     const std::string& code,
                                     const std::shared_ptr<S3ImageInfoModel>& imageInfo) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // A non-empty object is judged by its face list alone and the code is not consulted. The codes
    // count just when the reply is missing, empty or not an object.
    if (dictionary && dictionary->is_object() && !dictionary->empty()) {
        const auto list = dictionary->find("face_info");
        // Every element must be an object: a list such as [{...}, 3] is rejected as a whole and
        // fails with an empty message. An empty list passes this test, so it is dealt with before
        // front() is called below.
        bool allObjects = list != dictionary->end() && list->is_array();
        if (allObjects) {
            for (const auto& element : *list) {
                allObjects = allObjects && element.is_object();
            }
        }
        if (allObjects) {
            if (list->empty()) {
                // Nothing defines this reply; reading a first face would fail, and to the user it
                // is a photo without a face.
                if (auto receiver = delegate.lock()) {
                    receiver->facialCheckFaceNotFound();
                }
                return;
            }
            // Set before the record is handed out, so both the faces and BPResultHelper see the
            // local path.
            imageInfo->original_path = path;
            std::vector<std::shared_ptr<FaceInfoModel>> faces;
            for (const auto& element : *list) {
                auto face = std::make_shared<FaceInfoModel>(element);
                face->imageInfoModel = imageInfo;
                faces.push_back(std::move(face));
            }
            // Filed before the delegate is told, so the receiver can already rely on the stored
            // result.
            BPResultHelper::shared().setParentInfo(list->front(), *imageInfo);
            if (auto receiver = delegate.lock()) {
                receiver->facialCheckDidSucceed(faces);
            }
            return;
        }
        fail({});
        return;
    }
    auto receiver = delegate.lock();
    if (!receiver) {
        return;
    }
    if (code == "FACE_NOT_FOUND") {
        receiver->facialCheckFaceNotFound();
    } else if (code == "BAD_FACE") {
        receiver->facialCheckBadFace();
    } else {
        receiver->facialCheckDidFail(code);
    }
}

void FacialCheckHelper::fail(const std::string& message) {
    if (auto receiver = delegate.lock()) {
        receiver->facialCheckDidFail(message);
    }
}
