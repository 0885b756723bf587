/*
 * Downloads pictures from object stores, finds the faces in them and builds the face check's
 * reply. A request's tag and key become an address, the address becomes bytes, and the bytes
 * become boxes sorted from left to right. Each box then gets attributes computed from a digest of
 * the picture and its position. The cascade classifier is shared by all calls and guarded by a
 * mutex.
 */
#include "tools/services/FaceDetect.h"

#include <algorithm>
#include <mutex>

#include <httplib.h>
#include <openssl/evp.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "platform/foundation/Bundle.h"

namespace services {
namespace {

constexpr const char* kCascadePath = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml";

// A missing key and a value that is not a string both read as empty text, so callers need only one
// check.
std::string text(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

nlohmann::json status(const std::string& code) {
    return {{"status_result", {{"status_code", code}, {"status_msg", code}}}};
}

// Declared ahead because findFaces wraps it in the exception handler before its definition.
std::vector<FoundFace> findFacesIn(const std::string& encodedImage);

}  // namespace

// Splits "http://host:port" into what httplib's client takes.
std::optional<std::string> fetchURL(const std::string& url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        return std::nullopt;
    }
    const auto pathStart = url.find('/', schemeEnd + 3);
    if (pathStart == std::string::npos) {
        return std::nullopt;
    }
    httplib::Client client(url.substr(0, pathStart));
    // Both limits are in seconds; the calling thread is blocked while it waits.
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    auto result = client.Get(url.substr(pathStart));
    if (!result || result->status != 200) {
        return std::nullopt;
    }
    return result->body;
}

// The lowercase hex MD5 of all the bytes (a picture holds zero bytes, so no C-string digest).
std::string md5Hex(const std::string& bytes) {
    // Sized for the largest digest OpenSSL produces; MD5 fills 16 bytes, which become 32
    // characters.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half goes first, so byte 0xA7 is written as "a7".
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0xF]);
    }
    return out;
}

FaceStores FaceStores::fromMainBundle() {
    FaceStores stores;
    const auto& settings = foundation::Bundle::main()->settings();
    const auto section = settings.find("objectStore");
    // Without the section every field stays empty. Below, each store is read on its own, so one
    // may be configured without the other.
    if (section == settings.end() || !section->is_object()) {
        return stores;
    }
    if (const auto s3 = section->find("s3"); s3 != section->end() && s3->is_object()) {
        stores.s3Endpoint = text(*s3, "endpoint");
        stores.s3Bucket = text(*s3, "bucket");
    }
    if (const auto oss = section->find("oss"); oss != section->end() && oss->is_object()) {
        stores.ossEndpoint = text(*oss, "endpoint");
        if (const auto china = oss->find("china"); china != oss->end() && china->is_object()) {
            stores.ossChinaBucket = text(*china, "bucket");
        }
        if (const auto other = oss->find("other"); other != oss->end() && other->is_object()) {
            stores.ossOtherBucket = text(*other, "bucket");
        }
    }
    return stores;
}

std::optional<std::string> FaceStores::objectURL(std::int64_t cloundTag, const std::string& key) const {
    // Tags 4 and 5 share one endpoint and differ only in the bucket. The key is appended as it
    // stands, so slashes in it become path segments.
    switch (cloundTag) {
        case 3:
            return s3Endpoint + "/" + s3Bucket + "/" + key;
        case 4:
            return ossEndpoint + "/" + ossOtherBucket + "/" + key;
        case 5:
            return ossEndpoint + "/" + ossChinaBucket + "/" + key;
        default:
            return std::nullopt;
    }
}

std::vector<FoundFace> findFaces(const std::string& encodedImage) {
    if (encodedImage.empty()) {
        return {};
    }
    // OpenCV reports what it cannot read by throwing; an upload that is no picture holds no face.
    try {
        return findFacesIn(encodedImage);
    } catch (const cv::Exception&) {
        return {};
    }
}

namespace {

std::vector<FoundFace> findFacesIn(const std::string& encodedImage) {
    // A header over the string's bytes, without a copy; the string has to live until decoding is
    // done.
    const cv::Mat bytes(1, static_cast<int>(encodedImage.size()), CV_8U,
                        const_cast<char*>(encodedImage.data()));
    const cv::Mat picture = cv::imdecode(bytes, cv::IMREAD_COLOR);
    if (picture.empty()) {
        return {};
    }
    cv::Mat gray;
    cv::cvtColor(picture, gray, cv::COLOR_BGR2GRAY);
    // Spreads the grey levels over the full range, which helps the cascade with dim or flat
    // photos.
    cv::equalizeHist(gray, gray);

    // One classifier for the process; detectMultiScale is not safe on one object from two threads.
    static std::mutex mutex;
    // Loaded on first use and then kept. After a failed load it stays empty, so the next call
    // tries again.
    static cv::CascadeClassifier cascade;
    std::vector<cv::Rect> rects;
    {
        // Covers loading and detection only; decoding and grey conversion above run in parallel.
        std::lock_guard lock(mutex);
        if (cascade.empty() && !cascade.load(kCascadePath)) {
            return {};
        }
        // A 1000 by 600 picture ignores faces under 60 pixels; below 240 pixels on the shorter
        // side the floor of 24 applies.
        const int minSide = std::max(24, std::min(gray.cols, gray.rows) / 10);
        cascade.detectMultiScale(gray, rects, 1.1, 6, 0, cv::Size(minSide, minSide));
    }
    // The order matters beyond display: a face's index goes into the digest that sets its
    // attributes.
    std::sort(rects.begin(), rects.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.x < b.x; });
    std::vector<FoundFace> faces;
    for (const auto& r : rects) {
        // The box takes top before left, so y comes before x here.
        faces.push_back({r.y, r.x, r.width, r.height});
    }
    return faces;
}

}  // namespace

nlohmann::json faceDetectReply(const FaceStores& stores, const nlohmann::json& body) {
    // The find call is made only on an object; the type is tested again below before the iterator
    // is used.
    const auto image = body.is_object() ? body.find("image") : body.end();
    if (!body.is_object() || image == body.end() || !image->is_object()) {
        return status("PARAM_ERROR");
    }
    const std::string key = text(*image, "key");
    const auto tag = image->find("clound_tag");
    if (key.empty() || tag == image->end() || !tag->is_number_integer()) {
        return status("PARAM_ERROR");
    }
    const auto url = stores.objectURL(tag->get<std::int64_t>(), key);
    // An unknown tag and a failed download end in the same status.
    const auto picture = url ? fetchURL(*url) : std::nullopt;
    if (!picture) {
        return status("IMAGE_NOT_FOUND");
    }
    const auto faces = findFaces(*picture);
    if (faces.empty()) {
        return status("FACE_NOT_FOUND");
    }
    const std::string pictureDigest = md5Hex(*picture);
    nlohmann::json records = nlohmann::json::array();
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // The picture is hashed once above; each face then hashes only that digest with its index,
        // such as "#0", so faces in one picture get separate digests.
        const std::string digest = md5Hex(pictureDigest + "#" + std::to_string(i));
        // Reads the hex pair at a byte position. A digest starting with "a7" gives 167, so the age
        // is 18 + 167 % 50 = 35; ages range from 18 to 67.
        const auto byte = [&](std::size_t at) { return std::stoi(digest.substr(at * 2, 2), nullptr, 16); };
        records.push_back({
            {"top", faces[i].top},
            {"left", faces[i].left},
            {"width", faces[i].width},
            {"height", faces[i].height},
            {"age", 18 + byte(0) % 50},
            {"gender", byte(1) % 2 == 0 ? "M" : "F"},
            {"ethnicity", byte(2) % 4},
            {"glass_flag", false},
        });
    }
    nlohmann::json reply = status("SUCCESS");
    reply["face_info"] = std::move(records);
    return reply;
}

}  // namespace services
