#include "platform/photos/FaceDetection.h"

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

namespace {

using photos::DetectFaceRectanglesRequest;
using photos::ImageRequestHandler;

std::size_t facesIn(const gfx::Image& image) {
    auto request = std::make_shared<DetectFaceRectanglesRequest>();
    EXPECT_FALSE(ImageRequestHandler(image).performRequests({request}));
    return request->results() ? request->results()->size() : 0;
}

// The scan's thumbnails are 120 pixels on the shorter side; the cascade alone misses the face of
// astronaut.png at that size, which is why small pictures are scaled up before detection.
TEST(FaceDetection, FindsTheFacesOfTheTestPhotosAtFullAndThumbnailSize) {
    struct Case {
        const char* photo;
        std::size_t faces;
    };
    const Case cases[] = {
        {"astronaut.png", 1}, {"grace_hopper.jpg", 1}, {"coffee.png", 0},
        {"rocket.jpg", 0},    {"chelsea.png", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        const auto image = gfx::Image::fromFile(testsupport::testPhotoPath(c.photo), 1.0);
        ASSERT_TRUE(image);
        EXPECT_EQ(facesIn(*image), c.faces);
        const double shorter = std::min(image->pixelWidth(), image->pixelHeight());
        const auto thumbnail = image->resized({std::round(image->pixelWidth() * 120 / shorter),
                                               std::round(image->pixelHeight() * 120 / shorter)});
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(facesIn(*thumbnail), c.faces);
    }
}

TEST(FaceDetection, ReportsBoxesNormalisedFromTheLowerLeftAndCallsTheCompletion) {
    const auto image = gfx::Image::fromFile(testsupport::testPhotoPath("astronaut.png"), 1.0);
    ASSERT_TRUE(image);
    int calls = 0;
    auto request = std::make_shared<DetectFaceRectanglesRequest>(
        [&](DetectFaceRectanglesRequest& r, const std::optional<photos::PhotosError>& error) {
            ++calls;
            EXPECT_FALSE(error);
            EXPECT_TRUE(r.results());
        });
    EXPECT_FALSE(ImageRequestHandler(*image).performRequests({request}));
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(request->results()->size(), 1u);
    const gfx::Rect box = request->results()->front().boundingBox;
    // The astronaut's face sits in the upper half of the picture, left of the middle.
    EXPECT_GT(box.origin.y, 0.5);
    EXPECT_LT(box.origin.x + box.size.width / 2, 0.5);
    EXPECT_LE(box.origin.y + box.size.height, 1.0);
}

}  // namespace
