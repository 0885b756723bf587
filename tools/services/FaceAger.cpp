/*
 * Turns a photo and a wanted age into a retouched JPEG and the JSON reply that points at it. A
 * request is checked, its photo is read from memory or a local store, and exactly one face must be
 * found before any pixel changes. The face box is then widened into a region, the region is
 * filtered, and a feathered mask blends the result back. The only state that outlives a call is
 * the picture collection passed in by the caller.
 */
#include "tools/services/FaceAger.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "tools/services/BabyMaker.h"

namespace services {
namespace {

// Exclusive upper bound of the younger filter and also the zero point of the older filter's
// strength, so changing it shifts both.
constexpr int kYoungUntil = 25;
constexpr int kOldFrom = 40;
// Strength stops growing here: 80 and 120 give the same retouching, though under different result
// names.
constexpr int kOldest = 80;

nlohmann::json failure(std::int64_t code, const char* message) {
    return {{"error_code", code}, {"error_msg", message}};
}

cv::Mat decode(const std::string& bytes) {
    // The matrix borrows the string's bytes without copying, and imdecode only reads them, which
    // is why the const_cast is harmless. The string must outlive this header; the decoded picture
    // has its own memory.
    const cv::Mat raw(1, static_cast<int>(bytes.size()), CV_8U, const_cast<char*>(bytes.data()));
    return cv::imdecode(raw, cv::IMREAD_COLOR);
}

// The face box widened a little and raised to take in the hair, inside the picture.
cv::Rect agedRegion(const cv::Mat& picture, const FoundFace& face) {
    // A 100 by 100 face at left 100, top 100 gives left 80, top 40, right 220 and bottom 220, a
    // region of 140 by 180.
    const int left = face.left - face.width / 5;
    const int top = face.top - face.height * 3 / 5;
    const int right = face.left + face.width + face.width / 5;
    const int bottom = face.top + face.height + face.height / 5;
    const cv::Rect wanted(left, top, right - left, bottom - top);
    // The intersection clips the region to the picture and is empty when they do not overlap,
    // which age() tests through the area.
    return wanted & cv::Rect(0, 0, picture.cols, picture.rows);
}

// A soft-edged ellipse filling the region, 0 to 1, so the change fades into the untouched photo.
cv::Mat featheredMask(const cv::Size& size) {
    cv::Mat mask(size, CV_32F, cv::Scalar(0));
    cv::ellipse(mask, cv::Point(size.width / 2, size.height / 2),
                cv::Size(std::max(1, size.width * 2 / 5), std::max(1, size.height * 2 / 5)), 0, 0, 360,
                cv::Scalar(1), cv::FILLED, cv::LINE_AA);
    // With a zero kernel size OpenCV derives the kernel from sigma, so sigma has to stay positive
    // even for tiny regions.
    const double sigma = std::max(1.0, std::min(size.width, size.height) / 10.0);
    cv::GaussianBlur(mask, mask, cv::Size(0, 0), sigma);
    return mask;
}

// Younger: smoothed skin and a lift, stronger the younger the age.
cv::Mat younger(const cv::Mat& region, int age) {
    // Age 20 gives 5 / 15, about 0.33; 10 and below give the full 1.
    const double strength = std::clamp((kYoungUntil - age) / 15.0, 0.0, 1.0);
    cv::Mat soft;
    cv::GaussianBlur(region, soft, cv::Size(0, 0), 2.0 + 2.0 * strength);
    cv::Mat out;
    // The two weights sum to 1 at every strength, so brightness rises only through the last term,
    // by at most 20.
    cv::addWeighted(region, 0.5 - 0.3 * strength, soft, 0.5 + 0.3 * strength, 20.0 * strength, out);
    return out;
}

// Older: washed-out colour, a fixed wrinkle texture, grey hair in the band above the face box and a
// harder contrast, all stronger the older the age.
cv::Mat older(const cv::Mat& region, const cv::Rect& regionInPicture, const FoundFace& face, int age) {
    // Age 40 starts at 15 / 55, about 0.27, so the change is already visible at the threshold.
    const double strength = std::clamp((age - kYoungUntil) / double(kOldest - kYoungUntil), 0.0, 1.0);
    cv::Mat hsv;
    cv::cvtColor(region, hsv, cv::COLOR_BGR2HSV);
    std::vector<cv::Mat> channels;
    cv::split(hsv, channels);
    channels[1].convertTo(channels[1], -1, 1.0 - 0.6 * strength);
    cv::merge(channels, hsv);
    cv::Mat out;
    cv::cvtColor(hsv, out, cv::COLOR_HSV2BGR);

    // Face rows are converted to region rows using the clipped region, so they stay right when the
    // photo's top edge cuts it. With face top 100 and region top 40, the face starts at row 60.
    const int faceTop = face.top - regionInPicture.y;
    const int faceBottom = faceTop + face.height;
    // The hair band reaches a tenth of the face height into the box, to cover the hairline.
    const int hairBottom = faceTop + face.height / 10;
    for (int y = 0; y < out.rows; ++y) {
        for (int x = 0; x < out.cols; ++x) {
            cv::Vec3b& pixel = out.at<cv::Vec3b>(y, x);
            if (y < hairBottom) {
                // Pixels are in BGR order, hence the blue weight first.
                const double luma = 0.114 * pixel[0] + 0.587 * pixel[1] + 0.299 * pixel[2];
                // Black hair is lifted to 150, and anything from luma 210 up reaches 255.
                const double grey = std::min(255.0, luma * 0.5 + 150.0);
                for (int c = 0; c < 3; ++c) {
                    pixel[c] =
                        cv::saturate_cast<uchar>(pixel[c] * (1.0 - 0.8 * strength) + grey * 0.8 * strength);
                }
            } else if (y < faceBottom) {
                // Thin, slightly wavy lines across the face: the same texture for every photo.
                const double wave = std::sin((y + 3.0 * std::sin(x * 2.0 * std::numbers::pi / 37.0)) * 2.0 *
                                             std::numbers::pi / 9.0);
                // The eighth power narrows each crest to a thin line: a wave of 0.5 falls to about
                // 0.004. Crests repeat every 9 rows and sway by 3 rows over 37 columns.
                const double line = std::pow(std::max(0.0, wave), 8.0);
                for (int c = 0; c < 3; ++c) {
                    pixel[c] = cv::saturate_cast<uchar>(pixel[c] * (1.0 - 0.3 * strength * line));
                }
            }
        }
    }
    // The offset pivots the contrast on 128: at full strength 128 * 1.3 - 38.4 is 128 again, while
    // 200 becomes about 222.
    out.convertTo(out, -1, 1.0 + 0.3 * strength, -128.0 * 0.3 * strength);
    return out;
}

std::vector<unsigned char> encodeJPEG(const cv::Mat& picture) {
    std::vector<unsigned char> bytes;
    cv::imencode(".jpg", picture, bytes, {cv::IMWRITE_JPEG_QUALITY, 92});
    return bytes;
}

std::optional<std::string> age(const std::string& photoBytes, const FoundFace& face, int targetAge) {
    cv::Mat picture = decode(photoBytes);
    if (picture.empty()) {
        return std::nullopt;
    }
    const cv::Rect area = agedRegion(picture, face);
    // Ages 25 to 39 and an empty region skip the retouching, but the picture is still encoded
    // again as JPEG below.
    if (area.area() > 0 && (targetAge < kYoungUntil || targetAge >= kOldFrom)) {
        // This is a view into the picture's own pixels, not a copy, so the filters write to
        // separate matrices and the blend starts from a clone.
        const cv::Mat region = picture(area);
        const cv::Mat changed =
            targetAge < kYoungUntil ? younger(region, targetAge) : older(region, area, face, targetAge);
        const cv::Mat mask = featheredMask(area.size());
        cv::Mat blended = region.clone();
        for (int y = 0; y < region.rows; ++y) {
            for (int x = 0; x < region.cols; ++x) {
                const float m = mask.at<float>(y, x);
                const cv::Vec3b& from = region.at<cv::Vec3b>(y, x);
                const cv::Vec3b& to = changed.at<cv::Vec3b>(y, x);
                for (int c = 0; c < 3; ++c) {
                    // The mask value is the share of the filtered pixel: from 100 to 200 with 0.25
                    // gives 125.
                    blended.at<cv::Vec3b>(y, x)[c] =
                        cv::saturate_cast<uchar>(from[c] * (1.0f - m) + to[c] * m);
                }
            }
        }
        // Size and type match, so the copy writes through the temporary view into the picture
        // itself.
        blended.copyTo(picture(area));
    }
    const auto bytes = encodeJPEG(picture);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::optional<std::string> makeAgedPicture(const std::string& photoBytes,
                                           const FoundFace& face,
                                           int targetAge) {
    // OpenCV reports what it cannot read by throwing.
    try {
        return age(photoBytes, face, targetAge);
    } catch (const cv::Exception&) {
        return std::nullopt;
    }
}

std::optional<int> requestedAge(const nlohmann::json& body) {
    const auto it = body.find("target_age");
    if (it == body.end()) {
        return std::nullopt;
    }
    int value = 0;
    if (it->is_number_integer()) {
        value = it->get<int>();
    } else if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Parsing must consume the whole text: "30" passes, while "30x", "+30" and an empty text
        // are refused.
        if (error != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (value < 1 || value > 120) {
        return std::nullopt;
    }
    return value;
}

nlohmann::json faceAgingReply(const FaceStores& stores,
                              const nlohmann::json& body,
                              const std::string& baseURL,
                              MadePictures& pictures) {
    if (!body.is_object()) {
        return failure(kAgingParameterError, "body is not an object");
    }
    const auto url = body.find("image_url");
    const auto targetAge = requestedAge(body);
    if (url == body.end() || !url->is_string() || !targetAge) {
        return failure(kAgingParameterError, "image_url or target_age is missing");
    }
    const std::string& address = url->get_ref<const std::string&>();
    // A picture this stand-in made itself (the baby the time machine hands over) is read from
    // memory; anything else must be on one of the local object stores.
    std::optional<std::string> bytes;
    // Tested before the store check, so a result of an earlier request needs no HTTP request back
    // to this server.
    if (address.starts_with(baseURL + std::string(MadePictures::kPrefix))) {
        // Dropping the base leaves "/results/<name>", the form the lookup expects.
        bytes = pictures.find(std::string_view(address).substr(baseURL.size()));
    } else if (!isLocalStoreAddress(stores, address)) {
        return failure(kAgingPhotoUnavailable, "the image is not on a known store");
    } else {
        bytes = fetchURL(address);
    }
    if (!bytes) {
        return failure(kAgingPhotoUnavailable, "the image cannot be fetched");
    }
    const auto faces = findFaces(*bytes);
    if (faces.empty()) {
        return failure(kAgingNoFace, "no face found");
    }
    if (faces.size() > 1) {
        return failure(kAgingSeveralFaces, "more than one face found");
    }
    auto jpeg = makeAgedPicture(*bytes, faces.front(), *targetAge);
    if (!jpeg) {
        return failure(kAgingPhotoUnavailable, "the image does not decode");
    }
    // Hashing the photo first gives a fixed-length prefix, and the age after the marker gives each
    // age of one photo its own name. Repeating a request replaces the entry under the same name.
    const std::string digest = md5Hex(md5Hex(*bytes) + "|aged|" + std::to_string(*targetAge));
    const std::string path = pictures.add(digest + ".jpg", std::move(*jpeg));
    return {{"data", {{"result_url", baseURL + path}}}};
}

}  // namespace services
