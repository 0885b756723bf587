// The stand-in's face ageing: the reply to a photo on a local store, and the picture it makes.

#include "tools/services/FaceAger.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "tests/support/TestEnvironment.h"
#include "tools/services/BabyMaker.h"

using nlohmann::json;

namespace {

// Read in binary so the bytes stay exact. A file that cannot be opened gives an empty string, not
// an error.
std::string readPhoto(const char* name) {
    std::ifstream in(testsupport::testPhotoPath(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sets the photo beside itself, so a picture known to hold one face becomes one that holds two,
// 1024 pixels wide instead of 512. PNG keeps the pixels unchanged.
std::string twoFaces() {
    const cv::Mat one = cv::imread(testsupport::testPhotoPath("astronaut.png").string(), cv::IMREAD_COLOR);
    cv::Mat both;
    cv::hconcat(one, one, both);
    std::vector<unsigned char> bytes;
    cv::imencode(".png", both, bytes);
    return {bytes.begin(), bytes.end()};
}

// Wraps the bytes in a one-row matrix without copying them, so they must stay alive through the
// call. The cast is there because the constructor takes a plain pointer; imdecode only reads.
// Bytes that are no picture give an empty matrix.
cv::Mat decode(const std::string& bytes) {
    const cv::Mat raw(1, static_cast<int>(bytes.size()), CV_8U, const_cast<char*>(bytes.data()));
    return cv::imdecode(raw, cv::IMREAD_COLOR);
}

// A local object store holding a few photos by key.
class PhotoStore {
public:
    // Returns with the port already known, so url() can be used at once. The handler runs on
    // server threads and reads objects_ without a lock, which holds because nothing changes the
    // map after construction.
    explicit PhotoStore(std::map<std::string, std::string> objects) : objects_(std::move(objects)) {
        // The match is everything after /bucket/, so /bucket/face.png looks up the key face.png.
        server_.Get(R"(/bucket/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            const auto it = objects_.find(request.matches[1]);
            if (it == objects_.end()) {
                response.status = 404;
                return;
            }
            response.set_content(it->second, "application/octet-stream");
        });
        // Binding comes before the thread starts: connections can queue from here on, and port_ is
        // set before anyone reads it. The system picks a free port, so tests running side by side
        // do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // stop() makes listen_after_bind return, which lets the join finish. Destroying a thread that
    // is still joinable would end the process.
    ~PhotoStore() {
        server_.stop();
        thread_.join();
    }

    // Only the OSS endpoint is filled in; the other members keep their defaults.
    [[nodiscard]] services::FaceStores stores() const {
        services::FaceStores stores;
        stores.ossEndpoint = endpoint();
        return stores;
    }
    [[nodiscard]] std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }
    [[nodiscard]] std::string url(const std::string& key) const { return endpoint() + "/bucket/" + key; }

private:
    std::map<std::string, std::string> objects_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// As the stand-in's server threads ask: OpenCV leaves thread-local data on a thread that used it,
// which the leak check at exit cannot walk on the main thread.
json reply(const PhotoStore& store, const json& body, services::MadePictures& pictures) {
    // The join comes before answer is read, so the captured references outlive the thread and no
    // lock is needed.
    json answer;
    std::thread([&] {
        answer = services::faceAgingReply(store.stores(), body, "http://self", pictures);
    }).join();
    return answer;
}

// GoogleTest builds a new fixture for each test, so each starts with its own store and its own set
// of made pictures.
class FaceAgerTest : public ::testing::Test {
protected:
    // junk.png is served like the rest but does not decode; gone.png, which a test asks for, is
    // deliberately absent.
    PhotoStore store{{{"face.png", readPhoto("astronaut.png")},
                      {"father.jpg", readPhoto("grace_hopper.jpg")},
                      {"coffee.png", readPhoto("coffee.png")},
                      {"two.png", twoFaces()},
                      {"junk.png", "not a picture"}}};
    // Collects what the replies make. Tests look up a result address here instead of fetching it.
    services::MadePictures pictures;
};

TEST_F(FaceAgerTest, AnswersEachPhotoAsItsFacesAllow) {
    struct Case {
        const char* name;
        json body;
        std::int64_t errorCode;  // 0: a result address
    };
    // The age may be a string of digits or an integer; "6o" ends in a letter. A photo that cannot
    // be had, because the key is missing or the host is not the store, counts as unavailable,
    // while bytes that arrive but are no picture count as having no face.
    const Case cases[] = {
        {"one face", {{"image_url", store.url("face.png")}, {"target_age", "60"}, {"async", 0}}, 0},
        {"age as integer", {{"image_url", store.url("face.png")}, {"target_age", 10}}, 0},
        {"no face", {{"image_url", store.url("coffee.png")}, {"target_age", "60"}}, services::kAgingNoFace},
        {"two faces",
         {{"image_url", store.url("two.png")}, {"target_age", "60"}},
         services::kAgingSeveralFaces},
        {"no address", {{"target_age", "60"}}, services::kAgingParameterError},
        {"unreadable age",
         {{"image_url", store.url("face.png")}, {"target_age", "6o"}},
         services::kAgingParameterError},
        {"no age", {{"image_url", store.url("face.png")}}, services::kAgingParameterError},
        {"not an object", json::array(), services::kAgingParameterError},
        {"missing object",
         {{"image_url", store.url("gone.png")}, {"target_age", "60"}},
         services::kAgingPhotoUnavailable},
        {"foreign host",
         {{"image_url", "http://example.com/bucket/face.png"}, {"target_age", "60"}},
         services::kAgingPhotoUnavailable},
        {"not a picture",
         {{"image_url", store.url("junk.png")}, {"target_age", "60"}},
         services::kAgingNoFace},
    };
    for (const auto& c : cases) {
        const json answer = reply(store, c.body, pictures);
        if (c.errorCode == 0) {
            ASSERT_TRUE(answer.contains("data")) << c.name << ": " << answer.dump();
            const std::string url = answer["data"]["result_url"];
            ASSERT_TRUE(url.starts_with("http://self/results/")) << c.name << ": " << url;
            const auto picture = pictures.find(url.substr(std::string("http://self").size()));
            ASSERT_TRUE(picture) << c.name;
            EXPECT_FALSE(decode(*picture).empty()) << c.name;
        } else {
            // The default of 0 makes a reply without a code fail the comparison instead of
            // throwing.
            EXPECT_EQ(answer.value("error_code", std::int64_t{0}), c.errorCode)
                << c.name << ": " << answer.dump();
            EXPECT_FALSE(answer.contains("data")) << c.name;
        }
    }
}

// All calls share one set of pictures, and still a repeated request gets the same address. The age
// has to be part of what decides the name, or 60 and 80 would overwrite each other.
TEST_F(FaceAgerTest, TheSameRequestNamesTheSamePictureAndEachAgeItsOwn) {
    const auto urlFor = [&](const char* age) {
        return reply(store, {{"image_url", store.url("face.png")}, {"target_age", age}},
                     pictures)["data"]["result_url"]
            .get<std::string>();
    };
    const std::string sixty = urlFor("60");
    EXPECT_EQ(urlFor("60"), sixty);
    EXPECT_NE(urlFor("80"), sixty);
    EXPECT_NE(urlFor("10"), sixty);
}

TEST(FaceAger, ChangesTheFaceAndLeavesTheRestOfThePhoto) {
    // The astronaut's face spans about x 180 to 265 and y 75 to 165 of the 512 × 512 picture.
    const std::string photo = readPhoto("astronaut.png");
    // The box is given by hand, so this test does not depend on face finding: 180 + 85 = 265 and
    // 75 + 90 = 165.
    const services::FoundFace face{.top = 75, .left = 180, .width = 85, .height = 90};
    const cv::Mat original = decode(photo);
    // This box, x 195 to 250 and y 100 to 150, lies wholly inside the face; the corner box, 400 to
    // 500 both ways, is far from it and still within the 512 pixels.
    const cv::Rect faceBox(195, 100, 55, 50);
    const cv::Rect farCorner(400, 400, 100, 100);
    struct Case {
        int age;
        bool changesFace;
    };
    const Case cases[] = {{10, true}, {15, true}, {25, false}, {40, true}, {60, true}, {80, true}};
    // Updated only for ages from 40 up, so the cases must stay in rising order: 40 has to beat 0,
    // 60 has to beat 40, and 80 has to beat 60.
    double previousOld = 0;
    for (const auto& c : cases) {
        std::optional<std::string> aged;
        std::thread([&] { aged = services::makeAgedPicture(photo, face, c.age); }).join();
        ASSERT_TRUE(aged) << c.age;
        const cv::Mat picture = decode(*aged);
        // Checked first because the boxes below must fit the new picture as they fit the original.
        ASSERT_EQ(picture.size(), original.size()) << c.age;
        // The L1 norm adds the absolute differences of all three colour channels, and dividing by
        // the area gives a figure per pixel. A limit of 12.0 therefore means about 4 levels per
        // channel; for this box of 55 × 50 = 2750 pixels it is a sum of 33000.
        const double faceChange = cv::norm(picture(faceBox), original(faceBox), cv::NORM_L1) / faceBox.area();
        const double cornerChange =
            cv::norm(picture(farCorner), original(farCorner), cv::NORM_L1) / farCorner.area();
        // JPEG alone moves a pixel by a few levels.
        EXPECT_LT(cornerChange, 12.0) << c.age;
        if (c.changesFace) {
            // Measured against the corner's change, so the loss from encoding alone cannot pass
            // for ageing.
            EXPECT_GT(faceChange, cornerChange + 10.0) << c.age;
        } else {
            EXPECT_LT(faceChange, 12.0) << c.age;
        }
        if (c.age >= 40) {
            EXPECT_GT(faceChange, previousOld) << "older ages change the face more: " << c.age;
            previousOld = faceChange;
        }
    }
    std::optional<std::string> none;
    std::thread([&] { none = services::makeAgedPicture("not a picture", face, 60); }).join();
    EXPECT_FALSE(none);
}

TEST(FaceAger, ReadsTheRequestedAge) {
    // The whole string has to be a number, so the trailing space in "80 " is refused. 0 and 121
    // are out of range, and 6.5 is refused for not being an integer.
    const std::pair<json, std::optional<int>> cases[] = {
        {{{"target_age", "60"}}, 60},
        {{{"target_age", 15}}, 15},
        {{{"target_age", "80 "}}, std::nullopt},
        {{{"target_age", ""}}, std::nullopt},
        {{{"target_age", "0"}}, std::nullopt},
        {{{"target_age", "121"}}, std::nullopt},
        {{{"target_age", 6.5}}, std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const auto& [body, age] : cases) {
        EXPECT_EQ(services::requestedAge(body), age) << body.dump();
    }
}

}  // namespace

// The baby time machine hands a picture the stand-in made itself, at the stand-in's own address, to
// face ageing: it is read from the made pictures, not fetched; another made path is unavailable.
TEST_F(FaceAgerTest, AgesABabyTheStandInMade) {
    // Made on a thread of its own, as in reply(), and stored in the same pictures that the ageing
    // call is given below. With a separate set, the baby's address would lead nowhere.
    json baby;
    std::thread([&] {
        baby = services::babyGenerationReply(
            store.stores(),
            {{"father_img_url", store.url("father.jpg")}, {"mother_img_url", store.url("face.png")}},
            "http://self", pictures);
    }).join();
    ASSERT_TRUE(baby.contains("data")) << baby.dump();
    const std::string babyURL = baby["data"]["result_url"];

    const json aged = reply(store, {{"image_url", babyURL}, {"target_age", "60"}}, pictures);
    ASSERT_TRUE(aged.contains("data")) << aged.dump();
    const std::string agedURL = aged["data"]["result_url"];
    EXPECT_NE(agedURL, babyURL);
    EXPECT_TRUE(pictures.find(agedURL.substr(std::string("http://self").size())));

    const json gone =
        reply(store, {{"image_url", "http://self/results/none.jpg"}, {"target_age", "60"}}, pictures);
    EXPECT_EQ(gone.value("error_code", std::int64_t{0}), services::kAgingPhotoUnavailable) << gone.dump();
}
