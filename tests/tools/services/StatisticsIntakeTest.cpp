#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StandInTestConfig.h"
#include "core/DesUtils.h"
#include "core/NetWorkUtils.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "tests/support/TestEnvironment.h"
#include "tools/services/StandIn.h"

namespace {

// Eight characters, the length of a DES key.
constexpr const char* kUploadKey = "HQ4DN7RW";

// A batch as the statistics library sends it: DES-ECB under the upload key, Base64 in lines of 64
// joined by CR LF.
std::string batchBody(const nlohmann::json& records) {
    const std::string plain = records.dump();
    auto key = DesUtils::keyFromFirstBytes(std::string_view(kUploadKey));
    // ECB takes no initialisation vector, so the key alone is enough for the receiver to decipher
    // the batch.
    auto cipher =
        DesUtils::cryptECB(std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()), *key,
                           DesUtils::Operation::Encrypt, DesUtils::Padding::PKCS7);
    const std::string text = foundation::base64Encode(*cipher);
    std::string body;
    // The separator goes before every line but the first, so the body does not end in CR LF. A
    // text of 132 characters becomes lines of 64, 64 and 4.
    for (std::size_t at = 0; at < text.size(); at += 64) {
        if (at > 0) {
            body += "\r\n";
        }
        body += text.substr(at, 64);
    }
    return body;
}

class StatisticsIntakeTest : public testsupport::AppTest {
protected:
    struct Reply {
        int status = 0;
        std::string body;
    };
    // Blocks until the reply is in, driving the main run loop for up to ten seconds. With a body
    // it posts JSON; with nullopt it sends a bare URLRequest. Both ways share one completion, so
    // the reply is filled in the same manner.
    Reply send(services::StandIn& standIn,
               const std::string& target,
               const std::optional<std::string>& body) {
        std::mutex mutex;
        bool done = false;
        Reply reply;
        auto completion =
            NetWorkUtils::RawCompletion([&](const net::HTTPURLResponse& response, std::optional<Bytes> data,
                                            std::optional<RequestError>) {
                // Status, body and done change under one lock, which the wait condition also
                // takes.
                std::lock_guard lock(mutex);
                reply.status = response.statusCode();
                reply.body = data ? foundation::stringFromBytes(*data) : "";
                done = true;
            });
        if (body) {
            NetWorkUtils::POST(standIn.baseURL() + target,
                               NetWorkUtils::HeaderMap{{"content-Type", "application/json"}}, body,
                               completion);
        } else {
            NetWorkUtils::send(net::URLRequest(*net::URL::parse(standIn.baseURL() + target)), completion);
        }
        EXPECT_TRUE(foundation::RunLoop::main().runUntil(
            [&] {
                std::lock_guard lock(mutex);
                return done;
            },
            10.0));
        return reply;
    }
};

TEST_F(StatisticsIntakeTest, AppendsEveryDecodedRecordAndRefusesWhatDoesNotDecode) {
    auto config = servicestest::testConfig();
    // Must be the key that batchBody enciphers with, or the valid batches would be refused as
    // well.
    config.statisticsUploadKey = kUploadKey;
    config.statisticsLog = home.path() / "uploads.jsonl";
    services::StandIn standIn(config);
    ASSERT_TRUE(standIn.isListening());

    const nlohmann::json first = nlohmann::json::array({{{"op", "a000_ab_request"}, {"oj", "first"}}});
    // Long enough for several Base64 lines.
    nlohmann::json second = nlohmann::json::array();
    for (int i = 0; i < 6; ++i) {
        second.push_back({{"op", "f000_app_start"}, {"oj", "start"}, {"n", i}});
    }
    EXPECT_EQ(send(standIn, "/e/zentrova-ios/key/1767225600", batchBody(first)).status, 200);
    EXPECT_EQ(send(standIn, "/e/zentrova-ios/key/1767225601", batchBody(second)).status, 200);
    // The refused batches come after the accepted ones, so anything they added to the log would
    // change its length and its last line.
    EXPECT_EQ(send(standIn, "/e/zentrova-ios/key/1767225602", "not base64 at all").status, 400);
    EXPECT_EQ(send(standIn, "/e/zentrova-ios/key/1767225603", batchBody({{"op", "x"}})).status, 400)
        << "an object, not an array of objects";

    std::ifstream log(*config.statisticsLog);
    std::vector<nlohmann::json> lines;
    // The log holds one JSON record per line, not one batch per line, so each line parses by
    // itself.
    for (std::string line; std::getline(log, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    // One record from the first batch and six from the second; the two refused batches add none.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines.front(), first.front());
    EXPECT_EQ(lines.back(), second.back());
}

TEST_F(StatisticsIntakeTest, ThePublicIPServiceAnswersTheCallersAddress) {
    services::StandIn standIn(servicestest::testConfig());
    const auto plain = send(standIn, std::string(services::kPublicIPPath), std::nullopt);
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.body, "127.0.0.1");
    services::ScriptedReply scripted;
    // The scripted body replaces the built-in answer and arrives at its full 65 characters.
    scripted.rawBody = std::string(65, '1');
    scripted.times = 1;
    standIn.script(services::kPublicIPPath, scripted);
    EXPECT_EQ(send(standIn, std::string(services::kPublicIPPath), std::nullopt).body.size(), 65u);
}

}  // namespace
