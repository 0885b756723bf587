// The palm service's stand-in: a reading for an uploaded palm, the same for the same picture and
// different for another, with the record structure the app reads; and the codes for bodies it
// cannot read.

#include "tools/services/PalmReading.h"

#include <gtest/gtest.h>

#include "tests/support/net/LocalHttpServer.h"

namespace {

using nlohmann::json;

// Tag 4 selects the store at ossEndpoint. With ossOtherBucket set to "palms", the key a.jpg is
// read from /palms/a.jpg. The spelling clound_tag is the one the service reads.
json upload(const std::string& key) {
    return {{"device", json::object()}, {"image", {{"key", key}, {"clound_tag", 4}}}};
}

TEST(PalmReading, ReadsEachPictureByItsDigest) {
    testsupport::LocalHttpServer store;
    // The bodies are plain text, not images: the reading depends on the bytes alone, and nothing
    // has to decode.
    store.reply("GET", "/palms/a.jpg", 200, "first palm picture", "image/jpeg");
    store.reply("GET", "/palms/b.jpg", 200, "second palm picture", "image/jpeg");
    services::FaceStores stores;
    stores.ossEndpoint = store.baseURL();
    stores.ossOtherBucket = "palms";

    const auto first = services::palmReadingReply(stores, upload("a.jpg"));
    ASSERT_EQ(first["status_result"]["status_code"], "SUCCESS");
    const auto& infos = first["hand_info"];
    ASSERT_EQ(infos.size(), 3U);
    std::vector<std::string> lines;
    for (const auto& info : infos) {
        lines.push_back(info["hand_line"]);
        EXPECT_TRUE(info["score"].is_number());
        EXPECT_GE(info["contents"].size(), 2U);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"heart", "head", "life"}));
    EXPECT_EQ(infos[2]["contents"].size(), 4U) << "the life line carries a fourth text";
    // The same bytes must give an equal reply as a whole. For the other picture only hand_info is
    // compared, since the status is expected to be the same for both.
    EXPECT_EQ(services::palmReadingReply(stores, upload("a.jpg")), first);
    EXPECT_NE(services::palmReadingReply(stores, upload("b.jpg"))["hand_info"], infos);
}

TEST(PalmReading, ABodyWithoutAReadableImageRecordGetsItsCode) {
    services::FaceStores stores;
    stores.ossEndpoint = "http://127.0.0.1:1";
    struct Case {
        json body;
        const char* code;
    };
    // The first three bodies fail before any fetch: not an object, an image that is not a record,
    // and a record without its tag. The last is well formed, so it gets as far as the store, which
    // does not answer.
    const Case cases[] = {
        {json::array(), "PARAM_ERROR"},
        {{{"image", "a.jpg"}}, "PARAM_ERROR"},
        {{{"image", {{"key", "a.jpg"}}}}, "PARAM_ERROR"},
        {upload("a.jpg"), "IMAGE_NOT_FOUND"},
    };
    for (const auto& c : cases) {
        const auto reply = services::palmReadingReply(stores, c.body);
        EXPECT_EQ(reply["status_result"]["status_code"], c.code) << c.body;
        EXPECT_FALSE(reply.contains("hand_info")) << c.body;
    }
}

}  // namespace
