/*
 * Finds faces by running a cascade classifier over a grey copy of one picture and reports their
 * boxes as fractions of its size. performRequests takes the requests in turn, stores each one's
 * results before calling its completion, and goes on after a failure.
 */
#include "platform/photos/FaceDetection.h"

#include <algorithm>
#include <cmath>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

namespace photos {
namespace {

// One classifier per thread: OpenCV's cascade keeps scratch state while it detects.
cv::CascadeClassifier* threadClassifier() {
    // Loading is tried once per thread and a failure is remembered: later calls on that thread
    // return null without reading the file again.
    thread_local std::unique_ptr<cv::CascadeClassifier> classifier;
    thread_local bool tried = false;
    if (!tried) {
        tried = true;
        auto loaded = std::make_unique<cv::CascadeClassifier>();
        if (loaded->load(ZENTROVA_FACE_CASCADE)) {
            classifier = std::move(loaded);
        }
    }
    return classifier.get();
}

}  // namespace

std::optional<PhotosError> ImageRequestHandler::performRequests(
    const std::vector<std::shared_ptr<DetectFaceRectanglesRequest>>& requests) {
    std::optional<PhotosError> firstError;
    for (const auto& request : requests) {
        if (!request) {
            continue;
        }
        std::optional<PhotosError> error;
        request->results_.reset();
        cv::CascadeClassifier* classifier = threadClassifier();
        const int width = image_.pixelWidth();
        const int height = image_.pixelHeight();
        if (!classifier) {
            error = PhotosError{PhotosError::Code::internalError, "The face classifier could not be loaded."};
        } else if (width <= 0 || height <= 0) {
            error = PhotosError{PhotosError::Code::invalidResource, "The picture has no pixels."};
        } else {
            foundation::Bytes rgba = image_.toRGBA(gfx::AlphaFormat::straight);
            // The matrix borrows the bytes of rgba without copying, so rgba must live until
            // cvtColor has written the grey copy.
            cv::Mat colour(height, width, CV_8UC4, rgba.data());
            cv::Mat grey;
            cv::cvtColor(colour, grey, cv::COLOR_RGBA2GRAY);
            const int shorter = std::min(width, height);
            double scale = 1;
            if (shorter < DetectFaceRectanglesRequest::kMinimumDetectionSide) {
                // A 120 by 200 picture gets a scale of 3 and becomes 360 by 600. The smallest
                // face, 24 pixels, is measured after this, so it covers 8 in the original.
                scale = static_cast<double>(DetectFaceRectanglesRequest::kMinimumDetectionSide) / shorter;
                cv::Mat larger;
                cv::resize(grey, larger,
                           cv::Size(static_cast<int>(std::lround(width * scale)),
                                    static_cast<int>(std::lround(height * scale))),
                           0, 0, cv::INTER_LINEAR);
                grey = larger;
            }
            cv::equalizeHist(grey, grey);
            std::vector<cv::Rect> faces;
            classifier->detectMultiScale(grey, faces, 1.1, 5, 0, cv::Size(24, 24));
            std::vector<FaceObservation> observations;
            // Dividing by the size of the searched picture cancels any enlargement.
            const double w = grey.cols;
            const double h = grey.rows;
            for (const auto& face : faces) {
                // OpenCV counts rows from the top, so the lower edge is flipped: y 100 and height
                // 100 in 400 rows give 1 - 200 / 400 = 0.5.
                observations.push_back(
                    {gfx::Rect(face.x / w, 1 - (face.y + face.height) / h, face.width / w, face.height / h),
                     1.0});
            }
            // Finding no face gives an empty list, unlike the none left by a failure.
            request->results_ = std::move(observations);
        }
        if (request->completion_) {
            request->completion_(*request, error);
        }
        if (error && !firstError) {
            firstError = error;
        }
    }
    return firstError;
}

}  // namespace photos
