#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/photos/PhotoLibrary.h"

namespace photos {

// One face found in a picture. The box is normalised to the picture (0...1 on both axes) with
// its origin at the lower left, as the image-analysis framework reports it.
struct FaceObservation {
    gfx::Rect boundingBox;
    double confidence = 1;
};

// Asks for the faces of a picture: frontal faces found by OpenCV's Haar cascade
// (haarcascade_frontalface_default.xml) on the grey, equalised picture, with scale factor 1.1,
// 5 neighbours and 24 pixels as the smallest face. A picture whose shorter side is under 360
// pixels is scaled up to 360 first: the cascade misses faces in small thumbnails that it finds
// in the same picture three times larger. The completion runs inside performRequests, on its
// thread. Each thread keeps its own classifier, so detections may run on several threads at once;
// one request is used by one thread at a time.
class DetectFaceRectanglesRequest {
public:
    using CompletionHandler =
        std::function<void(DetectFaceRectanglesRequest& request, const std::optional<PhotosError>& error)>;

    explicit DetectFaceRectanglesRequest(CompletionHandler completion = {})
        : completion_(std::move(completion)) {}

    // None until the request has been performed (and when it failed).
    [[nodiscard]] const std::optional<std::vector<FaceObservation>>& results() const { return results_; }

    // The shorter side a picture is scaled up to before detection.
    static constexpr int kMinimumDetectionSide = 360;

private:
    friend class ImageRequestHandler;
    CompletionHandler completion_;
    std::optional<std::vector<FaceObservation>> results_;
};

// Runs image-analysis requests on one picture. The options map of the framework has no entries
// that this layer reads, so there is none.
class ImageRequestHandler {
public:
    explicit ImageRequestHandler(gfx::Image image) : image_(std::move(image)) {}

    // Performs each request in order and calls its completion. The first failure (the cascade
    // file cannot be loaded, the picture has no pixels) is returned, after the failing request's
    // completion has been told.
    std::optional<PhotosError> performRequests(
        const std::vector<std::shared_ptr<DetectFaceRectanglesRequest>>& requests);

private:
    gfx::Image image_;
};

}  // namespace photos
