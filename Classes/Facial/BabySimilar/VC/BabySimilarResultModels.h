#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Facial/BabySimilar/View/BabySimilarRatio.h"
#include "Classes/Facial/Common/FaceInfoModel.h"
#include "platform/graphics/Image.h"

// What the similarity entry screen hands to the result screen: both parents' photos as shown, the
// face records of their uploads (their image addresses go into the requests) and the chosen
// module's parameters and id. The result screen sends nothing unless the photos, both records and
// the parameters are all present. A value; the images and records inside are shared.
struct BabySimilarParamModel {
    std::optional<gfx::Image> fatherImg;
    std::optional<gfx::Image> momImg;
    std::shared_ptr<FaceInfoModel> fatherFaceModel;
    std::shared_ptr<FaceInfoModel> motherFaceModel;
    std::optional<nlohmann::json> extraParam;
    std::optional<std::string> race_id;
};

// One page of the result carousel: its bucket, its state and, with `success`, the picture. A value;
// a copy shares the picture's pixels.
struct BabySimilarResultCellModel {
    std::optional<BabySimilarRatio> similarRatio;
    std::optional<CellState> status;
    std::optional<gfx::Image> babyImage;
};

// Parent and baby picture addresses of a grown-up hand-off; declared with the result screen's
// models and not used by it.
class BabyGrowParamsModel {
public:
    std::optional<std::string> motherUrl;
    std::optional<std::string> fatherUrl;
    std::optional<std::string> babyUrl;
    std::optional<gfx::Image> fatherImg;
    std::optional<gfx::Image> momImg;
    std::optional<std::string> modelId;
};
