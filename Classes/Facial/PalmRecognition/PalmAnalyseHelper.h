#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Facial/PalmRecognition/PalmInfoModel.h"
#include "core/PalmAnalyseRequestHelper.h"
#include "platform/graphics/Image.h"

// The receiver of one palm reading's outcome: exactly one call, on the main thread, or none when
// the receiver is gone by then.
class PalmAnalyseDelegate {
public:
    virtual ~PalmAnalyseDelegate() = default;
    virtual void handCheckDidSucceed(const PalmInfoList& infos) = 0;
    virtual void handCheckDidFail() = 0;
};

// One reading of a palm photo by the palm service: the photo is written as a JPEG file in the
// caches, uploaded to the object store (OSS), and "/api/v1/hand/identity" is posted
// {"device": the sender's device description, "image": the upload record with its "clound_tag"
// (5 for the country codes "cn" and "CN", else 4)}. A reply holding a "hand_info" list with at
// least one record succeeds with the records; anything else (an upload error, another code, an
// empty or malformed list) fails.
//
// Held by std::shared_ptr; a running reading keeps itself alive until it has reported. Main thread.
class PalmAnalyseHelper : public std::enable_shared_from_this<PalmAnalyseHelper> {
public:
    static constexpr const char* kIdentityPath = "/api/v1/hand/identity";
    static constexpr const char* kImageFileName = "pa_hand_upload.jpg";

    PalmAnalyseHelper();

    void start(const gfx::Image& handImage);
    void requestIdentity(nlohmann::json image);

    std::weak_ptr<PalmAnalyseDelegate> delegate;
    const std::unique_ptr<PalmAnalyseRequestHelper> netWorkHelper;

private:
    void handleAnswer(const std::optional<nlohmann::json>& dictionary);
    void fail();
};
