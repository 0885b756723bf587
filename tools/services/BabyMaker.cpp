/*
 * Makes a baby picture out of two parents' photos by plain image processing, and draws decorative
 * banners from a code in a path. A generation request is checked, both parents are fetched from a
 * local store, their face squares are blended, softened, bulged and tinted, and the JPEG is handed
 * to the picture holder, whose path goes into the reply. Choices that look random come from MD5
 * digests, so equal input gives equal pictures. Both kinds of picture share the pastel table and
 * the JPEG encoder.
 */
#include "tools/services/BabyMaker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace services {
namespace {

// Both face squares are scaled to this side, because blending needs pictures of equal size.
constexpr int kSide = 512;
constexpr std::string_view kBannerPrefix = "/banners/";

// Pastel tints, BGR.
constexpr std::array<std::array<double, 3>, 6> kPastels = {{
    {230, 200, 255},  // pink
    {255, 220, 190},  // sky
    {200, 245, 220},  // mint
    {190, 235, 255},  // peach
    {250, 210, 225},  // lavender
    {200, 250, 250},  // lemon
}};

nlohmann::json failure(std::int64_t code, const char* message) {
    return {{"error_code", code}, {"error_msg", message}};
}

// A missing key and a value that is not a string both give an empty string, so callers have a
// single case to test.
std::string textOf(const nlohmann::json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The body's own template keys: everything but the parents, the mode and the likeness.
nlohmann::json templateKeys(const nlohmann::json& body) {
    // Objects of this JSON type keep their keys sorted, so the dump used for the digests does not
    // depend on the order in which the client sent them.
    nlohmann::json keys = nlohmann::json::object();
    for (const auto& [key, value] : body.items()) {
        if (key != "father_img_url" && key != "mother_img_url" && key != "async" &&
            key != "apperance_slider") {
            keys[key] = value;
        }
    }
    return keys;
}

// Reads byte `at` of a hex digest: for "a1f0…" and 1 it takes "f0" and returns 240. An MD5 digest
// has 32 digits, so `at` must lie in 0 to 15.
int digestByte(const std::string& digest, std::size_t at) {
    return std::stoi(digest.substr(at * 2, 2), nullptr, 16);
}

cv::Mat decode(const std::string& bytes) {
    // The Mat only borrows the string's memory; the const_cast is needed for its constructor, and
    // imdecode just reads. Data in no known format comes back as an empty Mat, which makeBaby
    // tests.
    const cv::Mat raw(1, static_cast<int>(bytes.size()), CV_8U, const_cast<char*>(bytes.data()));
    return cv::imdecode(raw, cv::IMREAD_COLOR);
}

// The square around the largest face (with room for hair and chin), or the centre square.
cv::Mat faceSquare(const cv::Mat& picture, const std::string& bytes) {
    const auto faces = findFaces(bytes);
    cv::Rect square;
    if (faces.empty()) {
        const int side = std::min(picture.cols, picture.rows);
        square = {(picture.cols - side) / 2, (picture.rows - side) / 2, side, side};
    } else {
        const auto largest = *std::max_element(
            faces.begin(), faces.end(),
            [](const FoundFace& a, const FoundFace& b) { return a.width * a.height < b.width * b.height; });
        // The side is capped by the picture, which also keeps the upper limits of the clamps below
        // from going negative. A 200×240 face at (100, 50) in a 1000×800 picture gives side 360
        // and centre (200, 170), so the square starts at (20, 0), the second value clamped from
        // -10.
        const int side = std::min(
            {static_cast<int>(std::max(largest.width, largest.height) * 1.5), picture.cols, picture.rows});
        const int cx = largest.left + largest.width / 2;
        const int cy = largest.top + largest.height / 2;
        square = {std::clamp(cx - side / 2, 0, picture.cols - side),
                  std::clamp(cy - side / 2, 0, picture.rows - side), side, side};
    }
    cv::Mat face;
    cv::resize(picture(square), face, cv::Size(kSide, kSide), 0, 0, cv::INTER_AREA);
    return face;
}

// A mild bulge about the centre: features drawn in toward it read as a rounder, younger face.
cv::Mat rounded(const cv::Mat& picture) {
    cv::Mat mapX(picture.size(), CV_32F);
    cv::Mat mapY(picture.size(), CV_32F);
    const double centre = (kSide - 1) / 2.0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double dx = (x - centre) / centre;
            const double dy = (y - centre) / centre;
            const double r = std::sqrt(dx * dx + dy * dy);
            // remap works backwards: each output pixel fetches its colour from the computed place
            // in the input. At the centre the factor is 0.82, so the middle is enlarged by about
            // 1.2; at half radius it is 0.955, and from radius 1 outwards it is 1, which leaves
            // the corners as they were.
            const double scale = r < 1.0 ? 1.0 - 0.18 * (1.0 - r) * (1.0 - r) : 1.0;
            mapX.at<float>(y, x) = static_cast<float>(centre + dx * scale * centre);
            mapY.at<float>(y, x) = static_cast<float>(centre + dy * scale * centre);
        }
    }
    cv::Mat out;
    cv::remap(picture, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return out;
}

std::string encodeJPEG(const cv::Mat& picture) {
    std::vector<unsigned char> bytes;
    cv::imencode(".jpg", picture, bytes, {cv::IMWRITE_JPEG_QUALITY, 92});
    return {bytes.begin(), bytes.end()};
}

std::optional<std::string> makeBaby(const std::string& fatherBytes,
                                    const std::string& motherBytes,
                                    double weight,
                                    const std::string& tintDigest) {
    const cv::Mat father = decode(fatherBytes);
    const cv::Mat mother = decode(motherBytes);
    if (father.empty() || mother.empty()) {
        return std::nullopt;
    }
    cv::Mat blend;
    // The weights add up to 1, so the blend keeps the parents' overall brightness; weight is the
    // father's share.
    cv::addWeighted(faceSquare(father, fatherBytes), weight, faceSquare(mother, motherBytes), 1.0 - weight,
                    0.0, blend);
    cv::Mat soft;
    // A size of (0, 0) lets OpenCV derive the kernel from the sigma of 3. Mixing back 35 % of the
    // sharp picture keeps eyes and mouth recognisable.
    cv::GaussianBlur(blend, soft, cv::Size(0, 0), 3.0);
    cv::addWeighted(blend, 0.35, soft, 0.65, 0.0, blend);
    blend = rounded(blend);
    // The tint depends on the template keys alone: one template gives one colour, whoever the
    // parents are. A first byte of 200 picks entry 200 % 6 = 2.
    const auto& tint = kPastels[static_cast<std::size_t>(digestByte(tintDigest, 0)) % kPastels.size()];
    // The wash lifts dark areas most: a black pixel under a tint value of 200 becomes 0.22 · 200 +
    // 12 = 56. Sums above 255 saturate rather than wrap.
    cv::Mat wash(blend.size(), blend.type(), cv::Scalar(tint[0], tint[1], tint[2]));
    // Lifted and washed: the pale, warm look of a newborn portrait.
    cv::addWeighted(blend, 0.78, wash, 0.22, 12.0, blend);
    return encodeJPEG(blend);
}

}  // namespace

std::optional<std::string> makeBabyPicture(const std::string& fatherBytes,
                                           const std::string& motherBytes,
                                           double weight,
                                           const nlohmann::json& keys) {
    // OpenCV reports what it cannot read by throwing.
    try {
        // Only the keys' digest is passed on, for the tint. An OpenCV error and an undecodable
        // parent both come out as nullopt, so the caller has one failure to handle.
        return makeBaby(fatherBytes, motherBytes, weight, md5Hex(keys.dump()));
    } catch (const cv::Exception&) {
        return std::nullopt;
    }
}

// Compares text, not numbers: "0.3" and "0.7" are recognised, while "0.30", a JSON number 0.3 or
// an absent slider all give an even blend.
double fatherWeight(const nlohmann::json& body) {
    const std::string slider = textOf(body, "apperance_slider");
    if (slider == "0.3") {
        return 0.3;
    }
    if (slider == "0.7") {
        return 0.7;
    }
    return 0.5;
}

// Two conditions must hold: the URL names a loopback host with a port, and it lies under one of
// the configured endpoints. An endpoint that is not loopback is therefore never accepted, even
// when it is configured.
bool isLocalStoreAddress(const FaceStores& stores, std::string_view url) {
    const bool loopback = url.starts_with("http://127.0.0.1:") || url.starts_with("http://localhost:") ||
                          url.starts_with("http://[::1]:");
    if (!loopback) {
        return false;
    }
    for (const std::string* endpoint : {&stores.s3Endpoint, &stores.ossEndpoint}) {
        if (!endpoint->empty() && url.starts_with(*endpoint + "/")) {
            return true;
        }
    }
    return false;
}

nlohmann::json babyGenerationReply(const FaceStores& stores,
                                   const nlohmann::json& body,
                                   const std::string& baseURL,
                                   MadePictures& pictures) {
    if (!body.is_object()) {
        return failure(kBabyParameterError, "body is not an object");
    }
    const std::string fatherURL = textOf(body, "father_img_url");
    const std::string motherURL = textOf(body, "mother_img_url");
    if (fatherURL.empty() || motherURL.empty()) {
        return failure(kBabyParameterError, "a parent image is missing");
    }
    // Must come before the fetches, since it is what limits which addresses a request can make
    // this process call.
    if (!isLocalStoreAddress(stores, fatherURL) || !isLocalStoreAddress(stores, motherURL)) {
        return failure(kBabyParentUnavailable, "a parent image is not on a known store");
    }
    const auto fatherBytes = fetchURL(fatherURL);
    const auto motherBytes = fetchURL(motherURL);
    if (!fatherBytes || !motherBytes) {
        return failure(kBabyParentUnavailable, "a parent image cannot be fetched");
    }
    const double weight = fatherWeight(body);
    const nlohmann::json keys = templateKeys(body);
    // The name covers all that shapes the picture: the parents' bytes rather than their URLs, the
    // weight and the template keys. The same photos under new URLs thus give the same name, and
    // swapping father and mother gives another.
    const std::string digest = md5Hex(md5Hex(*fatherBytes) + "|" + md5Hex(*motherBytes) + "|" +
                                      std::to_string(weight) + "|" + keys.dump());
    auto jpeg = makeBabyPicture(*fatherBytes, *motherBytes, weight, keys);
    if (!jpeg) {
        return failure(kBabyParentUnavailable, "a parent image does not decode");
    }
    // The bytes are moved into the holder, so jpeg is not to be used after this; the reply needs
    // only the returned path.
    const std::string path = pictures.add(digest + ".jpg", std::move(*jpeg));
    return {{"data", {{"result_url", baseURL + path}}}};
}

std::optional<std::string> bannerPicture(std::string_view path) {
    if (!path.starts_with(kBannerPrefix) || !path.ends_with(".jpg")) {
        return std::nullopt;
    }
    // The prefix ends in a slash and the suffix starts with a dot, so they cannot overlap and the
    // length cannot go below 0. "/banners/abc.jpg" has 16 characters, and 16 - 9 - 4 = 3 leaves
    // "abc".
    const std::string code(path.substr(kBannerPrefix.size(), path.size() - kBannerPrefix.size() - 4));
    // An empty code is refused separately, because all_of is true for an empty range. Slashes and
    // further dots are refused too, so "a/b" gets no banner.
    if (code.empty() || !std::all_of(code.begin(), code.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        })) {
        return std::nullopt;
    }
    const std::string digest = md5Hex(code);
    // Bytes 0 and 1 of the digest choose the gradient's two ends; when both pick the same entry
    // the background is plain.
    const auto& top = kPastels[static_cast<std::size_t>(digestByte(digest, 0)) % kPastels.size()];
    const auto& bottom = kPastels[static_cast<std::size_t>(digestByte(digest, 1)) % kPastels.size()];
    cv::Mat banner(240, 240, CV_8UC3);
    for (int y = 0; y < banner.rows; ++y) {
        const double t = y / static_cast<double>(banner.rows - 1);
        const cv::Vec3b colour(static_cast<uchar>(top[0] * (1 - t) + bottom[0] * t),
                               static_cast<uchar>(top[1] * (1 - t) + bottom[1] * t),
                               static_cast<uchar>(top[2] * (1 - t) + bottom[2] * t));
        banner.row(y).setTo(colour);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // Each circle uses three digest bytes of its own, 2 to 4, 5 to 7 and 8 to 10. A byte of
        // 128 gives the coordinate 128 · 240 / 256 = 120, and radii run from 20 to 69; what passes
        // the edge is clipped.
        const cv::Point centre(digestByte(digest, 2 + i * 3) * banner.cols / 256,
                               digestByte(digest, 3 + i * 3) * banner.rows / 256);
        cv::circle(banner, centre, 20 + digestByte(digest, 4 + i * 3) % 50, cv::Scalar(255, 255, 255),
                   cv::FILLED, cv::LINE_AA);
    }
    cv::GaussianBlur(banner, banner, cv::Size(0, 0), 2.0);
    return encodeJPEG(banner);
}

}  // namespace services
