#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Facial/Common/FaceInfoModel.h"
#include "core/QuestionNetworkHelper.h"
#include "core/S3ImageInfoModel.h"

// The receiver of one face check's outcome. A check calls exactly one operation, once, on the main
// thread, or none when the delegate is gone by then.
class FacialCheckDelegate {
public:
    virtual ~FacialCheckDelegate() = default;
    // At least one face, in the reply's order.
    virtual void facialCheckDidSucceed(const std::vector<std::shared_ptr<FaceInfoModel>>& faces) = 0;
    virtual void facialCheckFaceNotFound() = 0;
    virtual void facialCheckBadFace() = 0;
    // The upload's error text, or the reply's status code (may be empty).
    virtual void facialCheckDidFail(const std::string& message) = 0;
};

// One face check of a cropped photo written as a JPEG file: the file goes to an object store (S3
// for a check without a feature mode, OSS for face ageing and the baby features), then
// "/api/v1/face/detect" is asked which faces the uploaded image holds, naming the store by its
// "clound_tag" (3 S3, 4 OSS outside China, 5 OSS for the country codes "cn" and "CN").
//
// A reply with faces files the first face and the upload record in BPResultHelper (under its
// current parent), whatever the mode and even when the delegate is gone, then reports the faces.
// "FACE_NOT_FOUND" and "BAD_FACE" have their own operations; a "SUCCESS" reply whose face list is
// empty reads as no face found, and any other outcome (an upload error, another code, a reply that
// does not decode, which arrives with an empty code) fails with its text.
//
// Held by std::shared_ptr: one object serves one attempt, and a running check keeps itself alive
// until its outcome has been handled, so the owner may let go of it (clearing the delegate abandons
// it). No cancellation, no time-out and no retry of its own. Made and driven on the main thread.
class FacialCheckHelper : public std::enable_shared_from_this<FacialCheckHelper> {
public:
    static constexpr const char* kDetectPath = "/api/v1/face/detect";
    static constexpr std::int64_t kS3CloundTag = 3;

    explicit FacialCheckHelper(std::string path);

    void check();
    // Posts the body for an upload record whose dictionary (with "clound_tag") is `image`.
    void requestFaceDetect(nlohmann::json image, const S3ImageInfoModel& imageInfo);

    // The "clound_tag" of an upload: 3 after S3, else 5 for the country codes "cn" and "CN", else 4.
    [[nodiscard]] static std::int64_t cloundTag(bool toS3, std::string_view countryCode);

    std::weak_ptr<FacialCheckDelegate> delegate;
    const std::string path;
    const std::unique_ptr<QuestionNetworkHelper> netWorkHelper;
    bool isOldFacialMode = false;
    bool isAIBabyMode = false;

private:
    void handleAnswer(const std::optional<nlohmann::json>& dictionary,
                      const std::string& code,
                      const std::shared_ptr<S3ImageInfoModel>& imageInfo);
    void fail(const std::string& message);
};
