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

TEST(FaceDetect, ABodyWithoutAReadableImageRecordGetsItsCode) {
    using nlohmann::json;
    services::FaceStores stores;
    stores.ossEndpoint = "http://127.0.0.1:1";
    struct Case {
        json body;
        const char* code;
    };
    const Case cases[] = {
        {json::array(), "PARAM_ERROR"},
        {{{"device", json::object()}}, "PARAM_ERROR"},
        {{{"image", {{"key", "a.jpg"}}}}, "PARAM_ERROR"},
        {{{"image", {{"key", "a.jpg"}, {"clound_tag", "4"}}}}, "PARAM_ERROR"},
        // A tag no store has, and a store that does not answer.
        {{{"image", {{"key", "a.jpg"}, {"clound_tag", 7}}}}, "IMAGE_NOT_FOUND"},
        {{{"image", {{"key", "a.jpg"}, {"clound_tag", 4}}}}, "IMAGE_NOT_FOUND"},
    };
    for (const auto& c : cases) {
        const auto reply = services::faceDetectReply(stores, c.body);
        EXPECT_EQ(reply["status_result"]["status_code"], c.code) << c.body;
        EXPECT_FALSE(reply.contains("face_info")) << c.body;
    }
}

}  // namespace
