#include "tools/services/StandIn.h"

#include <filesystem>
#include <mutex>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "core/NetWorkUtils.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "tests/support/TestEnvironment.h"

namespace {

class StandInTest : public testsupport::AppTest {
protected:
    // The reply of one request sent by the app's executor to the stand-in.
    struct Reply {
        // Stays 0 until a response arrives, so it cannot be mistaken for an HTTP status.
        int status = 0;
        std::string body;
    };

    // Turns the asynchronous POST into a blocking call: the main run loop is driven until the
    // completion has set done, for at most ten seconds. The fixed signature "x" matches no
    // request, so a data service request sent this way is refused at the latest by the signature
    // check.
    Reply post(services::StandIn& standIn, const std::string& target, const std::string& body) {
        std::mutex mutex;
        bool done = false;
        Reply reply;
        NetWorkUtils::POST(
            standIn.baseURL() + target, NetWorkUtils::HeaderMap{{"X-Signature", "x"}}, body,
            NetWorkUtils::RawCompletion([&](const net::HTTPURLResponse& response, std::optional<Bytes> data,
                                            std::optional<RequestError>) {
                // The mutex guards both reply and done, so the waiting side sees a filled reply
                // once it sees done.
                std::lock_guard lock(mutex);
                reply.status = response.statusCode();
                reply.body = data ? foundation::stringFromBytes(*data) : "";
                done = true;
            }));
        EXPECT_TRUE(foundation::RunLoop::main().runUntil(
            [&] {
                std::lock_guard lock(mutex);
                return done;
            },
            10.0));
        return reply;
    }

    // Holds the data service keys alone, because that is the one signed service these tests
    // address.
    services::StandInConfig config() {
        services::StandInConfig config;
        config.storeIdentifier = "1234567890";
        config.keys.dataBodyKey = "DATAKEY1";
        config.keys.dataSigningKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
        config.fixtures = testsupport::testDataPath("services");
        return config;
    }
};

TEST_F(StandInTest, RecordsAndRefusesOverHTTP) {
    services::StandIn standIn(config());
    ASSERT_TRUE(standIn.isListening());
    // An empty body gets as far as the signature check and gives 401, while "%%%" fails earlier,
    // in deciphering, and gives 400.
    EXPECT_EQ(post(standIn, "/ISO1819001?requestTime=1", "").status, 401);
    EXPECT_EQ(post(standIn, "/ISO1819001?requestTime=1", "%%%").status, 400);
    EXPECT_EQ(post(standIn, "/nowhere", "").status, 404);

    // Refused requests are recorded too, in the order they arrived. The recorded target keeps its
    // query, but exchangeCount compares the path, so both data service requests count under
    // "/ISO1819001".
    const auto exchanges = standIn.exchanges();
    ASSERT_EQ(exchanges.size(), 3u);
    EXPECT_EQ(exchanges[0].request.target, "/ISO1819001?requestTime=1");
    EXPECT_EQ(exchanges[0].verdict.reason, "wrong signature");
    EXPECT_EQ(exchanges[1].verdict.reason, "body does not decipher");
    EXPECT_EQ(standIn.exchangeCount("/ISO1819001"), 2u);
    standIn.clearExchanges();
    EXPECT_EQ(standIn.exchangeCount(), 0u);
}

TEST_F(StandInTest, SecondStandInOnATakenPortDoesNotListen) {
    services::StandIn first(config());
    ASSERT_TRUE(first.isListening());
    // The second instance is given the port that the first one holds. Failure to bind shows in
    // isListening and not as an exception.
    services::StandIn second(config(), first.port());
    EXPECT_FALSE(second.isListening());
}

TEST_F(StandInTest, ServesTheAppsTwoWebPagesUnsigned) {
    services::StandIn standIn(config());
    ASSERT_TRUE(standIn.isListening());
    httplib::Client client("127.0.0.1", standIn.port());
    for (const char* path : {"/Zentrova_statement.html", "/Zentrova_privacy.html"}) {
        SCOPED_TRACE(path);
        const auto reply = client.Get(path);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        // rfind with position 0 tests for a prefix, so a charset after the media type is accepted.
        EXPECT_EQ(reply->get_header_value("Content-Type").rfind("text/html", 0), 0u);
        // Each page links to the support mailbox and to the other page.
        EXPECT_NE(reply->body.find("href=\"mailto:"), std::string::npos);
        EXPECT_NE(reply->body.find("href=\"/Zentrova_"), std::string::npos);
    }
    // A similar name under the same prefix is not served, so the pages are matched by their full
    // path.
    const auto other = client.Get("/Zentrova_other.html");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
}

TEST_F(StandInTest, ServesThePicturesItsFixturesNameUnsigned) {
    auto withPictures = config();
    withPictures.pictures = home.path() / "pictures";
    std::filesystem::create_directories(withPictures.pictures);
    const auto png = gfx::Image::filled(gfx::Color(1, 0, 0, 1), {2, 2})->encodePNG();
    ASSERT_TRUE(foundation::FileManager::writeAtomically(withPictures.pictures / "palm.png", *png));
    // This file lies one level above the pictures folder. It has to exist, or the "../secret.png"
    // request below would give 404 merely because nothing was there.
    ASSERT_TRUE(foundation::FileManager::writeAtomically(home.path() / "secret.png", *png));
    services::StandIn standIn(withPictures);
    ASSERT_TRUE(standIn.isListening());

    httplib::Client client("127.0.0.1", standIn.port());
    const auto served = client.Get("/pictures/palm.png");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(served->body, std::string(png->begin(), png->end()));
    // Three cases that must look alike to the client: an absent file, a path that leaves the
    // folder, and an empty name.
    for (const char* missing : {"/pictures/none.png", "/pictures/../secret.png", "/pictures/"}) {
        const auto reply = client.Get(missing);
        ASSERT_TRUE(reply) << missing;
        EXPECT_EQ(reply->status, 404) << missing;
    }
    // Unsigned requests are recorded as exchanges as well.
    EXPECT_EQ(standIn.exchangeCount("/pictures/palm.png"), 1u);
}

// The replacement descends into arrays and nested objects and handles several placeholders in one
// text, as in the first list entry. Numbers and texts without the placeholder come back unchanged.
TEST(StandInOwnAddress, ReplacesThePlaceholderInEveryText) {
    const nlohmann::json fixture = {
        {"icon", "{{standin}}/pictures/a.png"},
        {"list", {"{{standin}}/x and {{standin}}/y", 3, "plain"}},
        {"nested", {{"banner", "{{standin}}"}}},
    };
    const auto replied = services::withOwnAddress(fixture, "http://127.0.0.1:9");
    EXPECT_EQ(replied["icon"], "http://127.0.0.1:9/pictures/a.png");
    EXPECT_EQ(replied["list"][0], "http://127.0.0.1:9/x and http://127.0.0.1:9/y");
    EXPECT_EQ(replied["list"][1], 3);
    EXPECT_EQ(replied["list"][2], "plain");
    EXPECT_EQ(replied["nested"]["banner"], "http://127.0.0.1:9");
}

}  // namespace
