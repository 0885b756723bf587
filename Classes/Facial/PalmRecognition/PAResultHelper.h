#pragma once

#include <optional>

#include "Classes/Facial/PalmRecognition/PalmInfoModel.h"
#include "platform/graphics/Image.h"

// The last palm photo and its reading, kept in the home's Documents ("pa_hand_img.jpg" as JPEG,
// "pa_hand_infos" as JSON), each written atomically, so a restarted app still has them. A file that
// is missing, not an image or not a JSON list reads as none. One shared instance that reads the
// files once; main thread.
class PAResultHelper {
public:
    static PAResultHelper& shared();

    PAResultHelper();

    void setResult(const gfx::Image& image, const PalmInfoList& infos);

    std::optional<gfx::Image> handImage;
    std::optional<PalmInfoList> handInfos;
};
