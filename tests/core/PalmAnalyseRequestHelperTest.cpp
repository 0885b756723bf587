#include "core/PalmAnalyseRequestHelper.h"

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

using testsupport::SignedServicesTest;

// Keys are in alphabetical order without spaces, as nlohmann::json writes them. This text is what
// gets signed, so the order matters.
constexpr const char* kBodyJSON =
    R"({"device":{"country":"US","cversion":100,"did":"5D41402A-BC4B-4A76-B971-9D911017C592","lang":"en",)"
    R"("pkgname":"1234567890","platform":2,"zone":"UTC+08:00"},"image":"image/face/2026-01-01/abc.jpg"})";
// The same body after enciphering, in the Base64 alphabet that uses - and _ in place of + and /. A
// change to the key or to a single character of the JSON changes it.
constexpr const char* kWireBody =
    "4l8L2kpoMN38cijjEirSa_7y5J8u--9pnxeZeN2THbKlJ4tVkYlWBlNadT-"
    "8BUJ2o5FonnsqP0qdLHwygpDmw3VaxJ8mKXsd1rfcDX2BJPVevvgd"
    "juctJldP37rDXtr54fzSqJhlghGR0lsxcEByL_xjGLYzTnVm_xEHpY74CxKMFs2iMxCRh6Sh6YMcLWNwvEM4h6_Yrydf6T_rJK9KnN-"
    "OLDIg4ISN"
    "nLgv1SUsnPONOE39CMFbf5PJAlBt4_Z88t1N-Lo6QmA=";

class PalmAnalyseRequestHelperTest : public SignedServicesTest {};

TEST_F(PalmAnalyseRequestHelperTest, GoldenRequestUnderThePalmHostAndKeys) {
    PalmAnalyseRequestHelper helper;
    // The palm device object names its time zone "zone", where the quiz one uses "zone_id".
    EXPECT_FALSE(helper.devicesDict.contains("zone_id"));
    helper.body = nlohmann::json{{"device", helper.devicesDict}, {"image", "image/face/2026-01-01/abc.jpg"}};
    EXPECT_EQ(helper.host(), "https://palm.test");
    EXPECT_EQ(helper.cipherKey(), "PALMKEYS");

    const auto request =
        helper.makeRequest("https://palm.test/api/v1/hand/identity", "/api/v1/hand/identity");
    // The signed lines are method, path, query and plain body. With no query the third line is
    // empty, which gives the two newlines in a row.
    EXPECT_EQ(request.signedText, std::string("POST\n/api/v1/hand/identity\n\n") + kBodyJSON);
    EXPECT_EQ(request.body, kWireBody);
    EXPECT_EQ(request.headers.at("X-Signature"), "geZTWOLpH7_unDc4Q2ha6LYlE7ZLCkXg4KVUNCTijhs");
    EXPECT_EQ(request.headers.at("X-Source"), "1234567890");
}

TEST_F(PalmAnalyseRequestHelperTest, ReadingIsVerifiedAndHandedToTheMainQueue) {
    startStandIn();
    PalmAnalyseRequestHelper helper;
    helper.body = nlohmann::json{{"device", helper.devicesDict}, {"image", "image/face/2026-01-01/abc.jpg"}};
    // Plain variables are enough here because the completion runs on the main thread, the one that
    // waits.
    bool done = false;
    bool onMain = false;
    std::optional<nlohmann::json> reading;
    helper.send("/api/v1/hand/identity", [&](std::optional<nlohmann::json> dictionary, std::string) {
        onMain = foundation::RunLoop::isMainThread();
        reading = std::move(dictionary);
        done = true;
    });
    waitFor([&] { return done; });
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(reading);
    EXPECT_EQ((*reading)["hand"]["score"], 88);
    // Proves that the service recognised the request as a palm one rather than a quiz one.
    EXPECT_EQ(standIn->exchanges().at(0).verdict.form, services::Form::Palm);
}

TEST_F(PalmAnalyseRequestHelperTest, UnparsableAddressFailsOnTheMainQueueWithoutTraffic) {
    PalmAnalyseRequestHelper helper;
    bool done = false;
    std::string message = "unset";
    helper.post("not a url", "/api/v1/hand/identity", [&](std::optional<nlohmann::json>, std::string text) {
        message = std::move(text);
        done = true;
    });
    // The failure is queued, not delivered inside post, so callers see the same order of events as
    // with a real reply.
    EXPECT_FALSE(done);
    waitFor([&] { return done; });
    // The starting value "unset" shows that the completion did deliver an empty message.
    EXPECT_EQ(message, "");
}

}  // namespace
