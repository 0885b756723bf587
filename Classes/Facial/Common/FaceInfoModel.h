#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/S3ImageInfoModel.h"

// The face box the face service reports for one face. Built only from a face record; a key that is
// absent or not an integer reads as 0.
class FaceRectangleModel {
public:
    explicit FaceRectangleModel(const nlohmann::json& dictionary);

    std::int64_t top = 0;
    std::int64_t left = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// One face of a checked photo: what the face service says about it and, set by the check, the upload
// record of the image it was found in (shared by every face of one check). The record of the reply
// is one flat object: the box keys stand beside "age", "gender", "ethnicity" and "glass_flag". A key
// that is absent or of another type takes its default (0, "", false). Main thread.
class FaceInfoModel {
public:
    explicit FaceInfoModel(const nlohmann::json& dictionary);

    // The CDN address of the uploaded image: the domestic base for the country codes "cn" and "CN",
    // the overseas one otherwise (both settings ending in "/"), followed by the object key; empty
    // without an upload record.
    [[nodiscard]] std::string imageURL() const;

    std::int64_t age = 0;
    // "M" for a man.
    std::string gender;
    std::int64_t ethnicity = 0;
    bool hasGlass = false;
    FaceRectangleModel faceRectangleModel;
    std::shared_ptr<S3ImageInfoModel> imageInfoModel;
};

// The CDN bases of the settings' "faceCDN" section ("domestic", "overseas"); empty when missing.
[[nodiscard]] std::string faceCDNBase(bool domestic);
