#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The result of an object-store upload: where the photo went (object key and entity tag), how large
// it is, and two fields its callers fill in (the local path and the storage tag).
//
// The storage tags in use: 3 = Amazon S3, 4 = OSS outside China, 5 = OSS for China. The S3 uploader
// leaves the tag 0 (its callers send 3); the OSS uploader sets 4 or 5.
//
// A plain record, made only from a file or a dictionary (there is no empty constructor). The two
// uploaders fill the size differently, as the services expect it: S3 records carry the pixel size
// of the stored bitmap, OSS records the image's size in points.
class S3ImageInfoModel {
public:
    S3ImageInfoModel() = delete;

    // A record for a local image file: the pixel width and height of its bitmap as stored (before
    // any EXIF turn), both 0 when the file does not decode as an image; every other field empty.
    [[nodiscard]] static S3ImageInfoModel initWithFile(std::string_view path);
    // "key" and "etag" when they hold text, "image_width" and "image_height" when they hold integers;
    // everything else keeps its default, original_path and clound_tag always.
    [[nodiscard]] static S3ImageInfoModel initWithDict(const nlohmann::json& dictionary);

    // The form the maker's services receive and the result caches store: exactly "key", "etag",
    // "image_height" and "image_width". Callers add "clound_tag" themselves.
    [[nodiscard]] nlohmann::json toDictionary() const;

    std::string key;
    std::string etag;
    std::int64_t image_height = 0;
    std::int64_t image_width = 0;
    std::string original_path;
    std::int64_t clound_tag = 0;

private:
    struct Empty {};
    explicit S3ImageInfoModel(Empty) {}
};
