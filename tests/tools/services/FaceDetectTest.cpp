// The stand-in's face finding over the Debian test photos, and the face-check reply it builds.

#include "tools/services/FaceDetect.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestEnvironment.h"

namespace {

std::string readPhoto(const char* name) {
    std::ifstream in(testsupport::testPhotoPath(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// As the stand-in's server threads ask. OpenCV leaves thread-local data on a thread that used it,
// which the leak check at exit cannot walk on the main thread.
std::vector<services::FoundFace> findFaces(const std::string& bytes) {
    std::vector<services::FoundFace> faces;
    std::thread([&] { faces = services::findFaces(bytes); }).join();
    return faces;
}

TEST(FaceDetect, FindsTheFacesOfTheTestPhotos) {
    struct Case {
        const char* photo;
        std::size_t faces;
    };
    const Case cases[] = {
        {"astronaut.png", 1}, {"grace_hopper.jpg", 1}, {"coffee.png", 0},
        {"rocket.jpg", 0},    {"chelsea.png", 0},
    };
    for (const auto& c : cases) {
        const auto bytes = readPhoto(c.photo);
        ASSERT_FALSE(bytes.empty()) << c.photo << " is missing: run scripts/bootstrap";
        const auto faces = findFaces(bytes);
        EXPECT_EQ(faces.size(), c.faces) << c.photo;
    }
}

TEST(FaceDetect, TheAstronautsBoxCoversHerFace) {
    // Her face in the 512 × 512 picture spans about x 180 to 265 and y 75 to 165.
    const auto faces = findFaces(readPhoto("astronaut.png"));
    ASSERT_EQ(faces.size(), 1u);
    const auto& face = faces[0];
    EXPECT_LE(face.left, 190);
    EXPECT_GE(face.left + face.width, 255);
    EXPECT_LE(face.top, 85);
    EXPECT_GE(face.top + face.height, 150);
    EXPECT_LT(face.width, 160);
}

TEST(FaceDetect, BytesThatAreNoPictureHoldNoFace) {
    EXPECT_TRUE(findFaces("").empty());
    EXPECT_TRUE(findFaces("GIF89a but not really").empty());
}

}  // namespace
