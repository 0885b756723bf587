#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

// Where the face check's uploads are read back: the S3 store and the OSS store's two buckets, by the
// request's "clound_tag" (3 S3, 4 OSS outside China, 5 OSS for China).
struct FaceStores {
    std::string s3Endpoint;
    std::string s3Bucket;
    std::string ossEndpoint;
    std::string ossChinaBucket;
    std::string ossOtherBucket;

    // From the "objectStore" section of the main bundle's settings, as the app uploads.
    [[nodiscard]] static FaceStores fromMainBundle();
    // "<endpoint>/<bucket>/<key>" of a tag; none for another tag.
    [[nodiscard]] std::optional<std::string> objectURL(std::int64_t cloundTag, const std::string& key) const;
};

// A face box in the picture's pixels.
struct FoundFace {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// The frontal faces OpenCV's Haar cascade (opencv-data) finds in an encoded picture, left to right;
// empty for bytes that do not decode. Faces smaller than a tenth of the picture's shorter side are
// ignored, which keeps textures from passing for faces. Thread-safe.
[[nodiscard]] std::vector<FoundFace> findFaces(const std::string& encodedImage);

// The body of a GET of a plain "http://host:port/path" address (the local stores); none for another
// form, a failed transfer or a status other than 200.
[[nodiscard]] std::optional<std::string> fetchURL(const std::string& url);
// The lowercase hex MD5 of all the bytes.
[[nodiscard]] std::string md5Hex(const std::string& bytes);

// The reply of "/api/v1/face/detect" for a verified body: the uploaded object is fetched from the
// store its "image"."clound_tag" names and searched for faces. "SUCCESS" carries one record per
// face: the box, and an age, gender and ethnicity taken from an MD5 digest of the picture and the
// face's place in it (so a picture always gets the same answer), "glass_flag" false.
// "FACE_NOT_FOUND" when there is none, "IMAGE_NOT_FOUND" when the object cannot be fetched,
// "PARAM_ERROR" for a body without the image record.
[[nodiscard]] nlohmann::json faceDetectReply(const FaceStores& stores, const nlohmann::json& body);

}  // namespace services
