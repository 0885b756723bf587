#include "core/QuestionNetworkHelper.h"

#include <limits>
#include <mutex>

#include <gtest/gtest.h>

#include "core/Base64Utils.h"
#include "core/DesUtils.h"
#include "platform/foundation/DeviceInfo.h"
#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

using testsupport::SignedServicesTest;

// Serves twice: parsed, it gives the expected device object, and as raw text it is the last part
// of what is signed. Its keys must therefore stay in the sorted, space-free form that
// nlohmann::json writes.
constexpr const char* kBodyJSON =
    R"({"device":{"country":"US","cversion":100,"did":"5D41402A-BC4B-4A76-B971-9D911017C592","lang":"en",)"
    R"("pkgname":"1234567890","platform":2,"zone_id":"UTC+08:00"},"quiz_id":101})";
// kBodyJSON as it travels, enciphered and in web-safe Base64. It depends on the body key, so a
// change in the fixture's settings changes it too.
constexpr const char* kWireBody =
    "DNltyM5RJO4r7ZlrSG74UydHDTw6130rekzxuY0DGF-629NRCL-198HYr2JbAtiSodRIoJ3MPDxsnDfMGuXbzDrELnFjdkm_"
    "g86grzZaECkvc_"
    "tOsF3eW3kGnhTMyUaniGlqBy7jNFVIo6tq_hOASwG4rMdxJ9BSJxsqf-BdbcxhlxFcYWDi_DJL-yLw4U2bGYOf7U-"
    "92yiRZtFKbYcfPXP9IG90lV"
    "Goprzzt7dttpk=";

struct Outcome {
    // Held while the completion stores its results and while the test polls done. After done has
    // been seen under this lock, the other fields can be read without it.
    std::mutex mutex;
    bool done = false;
    std::optional<nlohmann::json> dictionary;
    std::string message;
};

// The reply text of `json` as the quiz service writes it.
std::string enciphered(const std::string& json, const char* key = "QUIZKEY1") {
    // The default key is the one the reply table decodes with; passing a different one makes a
    // reply that can't be read back.
    return Base64Utils::encodeWithWebSafe(*DesUtils::encodePadding5(foundation::bytesFromString(json), key));
}

class QuestionNetworkHelperTest : public SignedServicesTest {
protected:
    // Turns the asynchronous call into one that returns when the completion has run. The
    // completion shares ownership of the outcome, so a late reply never writes to a dead object.
    std::shared_ptr<Outcome> send(QuestionNetworkHelper& helper, const std::string& path) {
        auto outcome = std::make_shared<Outcome>();
        helper.send(path, [outcome](std::optional<nlohmann::json> dictionary, std::string message) {
            std::lock_guard lock(outcome->mutex);
            outcome->dictionary = std::move(dictionary);
            outcome->message = std::move(message);
            outcome->done = true;
        });
        waitFor([&] {
            std::lock_guard lock(outcome->mutex);
            return outcome->done;
        });
        return outcome;
    }
};

TEST_F(QuestionNetworkHelperTest, GoldenRequest) {
    QuestionNetworkHelper helper;
    // Compared as parsed JSON, so this checks names and values; the signed text below also fixes
    // their order.
    EXPECT_EQ(helper.devicesDict, nlohmann::json::parse(kBodyJSON)["device"]);
    helper.body = nlohmann::json{{"device", helper.devicesDict}, {"quiz_id", 101}};

    // The address and the path are separate arguments: the first is where the request goes, the
    // second is what enters the signature. They have to agree, or the service will check a
    // different path from the one signed.
    const auto request = helper.makeRequest("https://quiz.test/api/v1/quiz/fetch", "/api/v1/quiz/fetch");
    EXPECT_EQ(request.url, "https://quiz.test/api/v1/quiz/fetch");
    // The plain JSON is signed, not the enciphered body that is actually sent.
    EXPECT_EQ(request.signedText, std::string("POST\n/api/v1/quiz/fetch\n\n") + kBodyJSON);
    EXPECT_EQ(request.body, kWireBody);
    const NetWorkUtils::HeaderMap headers = {
        {"Content-Type", "application/json"},
        {"X-Signature", "bYfU1Xy5IaYUC-MqiBvzrmJixovlU6pBRJpXdDb7zM0"},
        {"X-Source", "1234567890"},
    };
    // The whole map is compared, so an additional header fails the test just as a missing one
    // does.
    EXPECT_EQ(request.headers, headers);
    EXPECT_EQ(helper.cipherKey(), "QUIZKEY1");
    EXPECT_EQ(helper.host(), "https://quiz.test");
}

TEST_F(QuestionNetworkHelperTest, QueryOfThePathIsSignedOnTheThirdLine) {
    QuestionNetworkHelper helper;
    helper.body = nlohmann::json{{"device", helper.devicesDict}, {"quiz_id", 101}};
    const auto request =
        helper.makeRequest("https://quiz.test/api/v1/quiz/list?size=999", "/api/v1/quiz/list?size=999");
    EXPECT_EQ(request.url, "https://quiz.test/api/v1/quiz/list?size=999");
    // The path is split at the question mark, which itself is left out: "/api/v1/quiz/list" goes
    // on line two and "size=999" on line three, while the address keeps both together.
    EXPECT_EQ(request.signedText, std::string("POST\n/api/v1/quiz/list\nsize=999\n") + kBodyJSON);
    // The body is the same as in the golden request; only the path and query lines differ, and
    // that is enough to change the signature.
    EXPECT_EQ(request.headers.at("X-Signature"), "CWBOg7IYs8Jl2bx8aVfGrj6MSeHJ0JzT1xoMnshOua8");
}

TEST_F(QuestionNetworkHelperTest, BodyThatIsNotAJSONObjectIsSentEmpty) {
    // No body, an array, a bare string, and an object holding a NaN, which JSON has no way to
    // write.
    const std::optional<nlohmann::json> bodies[] = {
        std::nullopt,
        nlohmann::json::array({1, 2}),
        nlohmann::json("text"),
        nlohmann::json{{"score", std::numeric_limits<double>::quiet_NaN()}},
    };
    for (const auto& body : bodies) {
        QuestionNetworkHelper helper;
        helper.body = body;
        const auto request = helper.makeRequest("https://quiz.test/api/v1/quiz/fetch", "/api/v1/quiz/fetch");
        EXPECT_EQ(request.body, "");
        EXPECT_EQ(request.signedText, "POST\n/api/v1/quiz/fetch\n\n");
        // One signature fits all four cases because the signed text is the same: method, path, an
        // empty query line and nothing after it. The request is still signed and sendable.
        EXPECT_EQ(request.headers.at("X-Signature"), "QTDGCX8YwxrBvQftzhzWwqKHUgo4_uRaaBOGBo9OT1s");
    }
}

TEST_F(QuestionNetworkHelperTest, DeviceDescriptionIsFixedAtCreation) {
    QuestionNetworkHelper before;
    // The device changes between the creation of the two helpers. The first keeps what it read, so
    // a long-lived helper goes on sending the old description.
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.preferredLanguages = {"ja-JP"};
        facts.regionCode.reset();
        facts.timeZoneOffsetSeconds = -28800;
    });
    QuestionNetworkHelper after;
    EXPECT_EQ(before.devicesDict["lang"], "en");
    // Only the language part of "ja-JP" is used.
    EXPECT_EQ(after.devicesDict["lang"], "ja");
    // Without a region code the country is this fixed text, compared letter for letter.
    EXPECT_EQ(after.devicesDict["country"], "unkown");
    EXPECT_EQ(after.devicesDict["zone_id"], "UTC+08:00");
}

TEST_F(QuestionNetworkHelperTest, ReplyTable) {
    const auto wire = [](const std::string& text) {
        return std::optional<Bytes>(foundation::bytesFromString(text));
    };
    // Its message appears in a result only where decodeReply falls back on the error, which makes
    // those rows easy to tell apart.
    const net::Error lost(net::ErrorCode::networkConnectionLost);
    const nlohmann::json success = {{"status_result", {{"status_code", "SUCCESS"}}}, {"quiz", {{"id", 1}}}};
    struct Case {
        const char* name;
        std::optional<Bytes> data;
        std::optional<RequestError> error;
        std::optional<nlohmann::json> dictionary;
        std::string message;
    };
    // Three rules decide the message. With a status_result object it is the status_code text, or
    // empty if that is missing or not text. With readable JSON that lacks such an object it is the
    // error's message, if an error was given. When nothing can be deciphered or parsed it is
    // empty, even if there is an error. The dictionary is delivered only for exactly "SUCCESS",
    // and quotes around the reply are dropped first.
    const Case cases[] = {
        {"success", wire(enciphered(success.dump())), std::nullopt, success, ""},
        {"success in quotes", wire("\"" + enciphered(success.dump()) + "\""), std::nullopt, success, ""},
        {"another status", wire(enciphered(R"({"status_result":{"status_code":"QUIZ_NOT_FOUND"}})")),
         std::nullopt, std::nullopt, "QUIZ_NOT_FOUND"},
        {"lower-case success", wire(enciphered(R"({"status_result":{"status_code":"success"}})")),
         std::nullopt, std::nullopt, "success"},
        {"status code missing", wire(enciphered(R"({"status_result":{}})")), std::nullopt, std::nullopt, ""},
        {"status code not text", wire(enciphered(R"({"status_result":{"status_code":0}})")), std::nullopt,
         std::nullopt, ""},
        {"no status_result, with error", wire(enciphered(R"({"quiz":{}})")), RequestError(lost), std::nullopt,
         lost.message()},
        {"no status_result", wire(enciphered(R"({"quiz":{}})")), std::nullopt, std::nullopt, ""},
        {"status_result not an object", wire(enciphered(R"({"status_result":"SUCCESS"})")),
         RequestError(lost), std::nullopt, lost.message()},
        {"empty object", wire(enciphered("{}")), RequestError(lost), std::nullopt, lost.message()},
        {"array", wire(enciphered("[1]")), RequestError(lost), std::nullopt, lost.message()},
        {"not JSON", wire(enciphered("not json")), RequestError(lost), std::nullopt, ""},
        {"other key", wire(enciphered(success.dump(), "OTHERKEY")), std::nullopt, std::nullopt, ""},
        {"not Base64", wire("!!!"), std::nullopt, std::nullopt, ""},
        {"not UTF-8", Bytes{0xFF, 0xFE}, std::nullopt, std::nullopt, ""},
        {"no bytes", std::nullopt, RequestError(lost), std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // decodeReply takes its key as an argument and needs no helper, so the table runs without
        // any traffic.
        const auto reply = QuestionNetworkHelper::decodeReply(c.data, c.error, "QUIZKEY1");
        EXPECT_EQ(reply.dictionary, c.dictionary) << c.name;
        EXPECT_EQ(reply.message, c.message) << c.name;
    }
}

TEST_F(QuestionNetworkHelperTest, QuizFetchIsVerifiedByTheServiceAndDecoded) {
    startStandIn();
    QuestionNetworkHelper helper;
    // The id is sent as text, while the service answers with the number 1201; both forms occur in
    // the real exchange below.
    helper.body = nlohmann::json{{"device", helper.devicesDict}, {"quiz_id", "1201"}};
    const auto outcome = send(helper, "/api/v1/quiz/fetch");
    ASSERT_TRUE(outcome->dictionary) << outcome->message;
    EXPECT_EQ((*outcome->dictionary)["quiz"]["quiz_id"], 1201);
    EXPECT_EQ(outcome->message, "");

    const auto exchange = standIn->exchanges().at(0);
    EXPECT_EQ(exchange.verdict.form, services::Form::Quiz);
    // The service deciphered the body back to exactly the JSON that was set, so key, padding and
    // Base64 agree on both sides.
    EXPECT_EQ(exchange.verdict.bodyJSON, helper.body);
}

TEST_F(QuestionNetworkHelperTest, PathWithQueryAndEmptyBodyAreVerifiedToo) {
    startStandIn();
    QuestionNetworkHelper helper;
    // The body is never set, so this sends a signed request with an empty body and a query.
    const auto outcome = send(helper, "/api/v1/quiz/list?size=999&lang=en");
    // The signature holds; the list itself needs its category and device, which an empty body lacks.
    EXPECT_EQ(standIn->exchanges().at(0).status, 200);
    // The refusal comes in the reply's status_code while the HTTP status stays 200, so the HTTP
    // status alone doesn't show whether a call succeeded.
    EXPECT_EQ(outcome->message, "PARAM_ERROR");
    EXPECT_EQ(standIn->exchanges().at(0).request.rawQuery(), "size=999&lang=en");
    EXPECT_EQ(standIn->exchanges().at(0).verdict.plainBody, "");
}

// Every entry point is the one signed request: each passes the service's checks and reads the reply
// with its own decoder (a refusal carries its status text only in the message-style one).
TEST_F(QuestionNetworkHelperTest, EntryPoints) {
    startStandIn();
    using Done = std::function<void(std::optional<nlohmann::json>, std::optional<std::string>)>;
    using Call =
        std::function<void(QuestionNetworkHelper&, const std::string& url, const std::string& path, Done)>;
    // These two adapters give all entry points one completion shape. A nullopt message means that
    // the entry point has none to give, which is different from an empty one.
    const auto plain = [](Done done) {
        return
            [done](std::optional<nlohmann::json> dictionary) { done(std::move(dictionary), std::nullopt); };
    };
    const auto withMessage = [](Done done) {
        return [done](std::optional<nlohmann::json> dictionary, std::string message) {
            done(std::move(dictionary), std::move(message));
        };
    };
    struct Case {
        const char* name;
        Call call;
        // True where the entry point's own completion takes a message.
        bool message;
    };
    // Only post and postWithResult take the full address; the others are given just the path and
    // must reach the same service through the helper's own host.
    const Case cases[] = {
        {"send", [&](auto& h, auto&, auto& path, Done d) { h.send(path, withMessage(d)); }, true},
        {"post", [&](auto& h, auto& url, auto& path, Done d) { h.post(url, path, withMessage(d)); }, true},
        {"postWithResult",
         [&](auto& h, auto& url, auto& path, Done d) { h.postWithResult(url, path, withMessage(d)); }, true},
        {"postSigned", [&](auto& h, auto&, auto& path, Done d) { h.postSigned(path, plain(d)); }, false},
        {"postForAnswer", [&](auto& h, auto&, auto& path, Done d) { h.postForAnswer(path, plain(d)); },
         false},
        {"requestList", [&](auto& h, auto&, auto& path, Done d) { h.requestList(path, plain(d)); }, false},
        {"requestForSubmit", [&](auto& h, auto&, auto& path, Done d) { h.requestForSubmit(path, plain(d)); },
         false},
        {"requestForSubmit, object form",
         [&](auto& h, auto&, auto& path, Done d) {
             // Naming ObjectCompletion picks the overload that always passes an object and never
             // none.
             h.requestForSubmit(
                 path, QuestionNetworkHelper::ObjectCompletion{[d](const nlohmann::json& dictionary) {
                     // In this form an empty object stands for failure, so it is turned into
                     // nullopt to let the checks below treat all rows alike.
                     d(dictionary.empty() ? std::nullopt : std::optional(dictionary), std::nullopt);
                 }});
         },
         false},
    };
    for (const auto& c : cases) {
        for (const char* quizId : {"1201", "999"}) {
            SCOPED_TRACE(std::string(c.name) + " " + quizId);
            // Without this, exchanges().at(0) below would still be the exchange of the first turn.
            standIn->clearExchanges();
            QuestionNetworkHelper helper;
            helper.body = nlohmann::json{{"device", helper.devicesDict}, {"quiz_id", quizId}};
            auto outcome = std::make_shared<Outcome>();
            const std::string path = "/api/v1/quiz/fetch";
            c.call(helper, helper.host() + path, path,
                   [outcome](std::optional<nlohmann::json> dictionary, std::optional<std::string> message) {
                       std::lock_guard lock(outcome->mutex);
                       outcome->dictionary = std::move(dictionary);
                       // "(none)" keeps a missing message apart from an empty one in the
                       // comparison below.
                       outcome->message = message.value_or("(none)");
                       outcome->done = true;
                   });
            waitFor([&] {
                std::lock_guard lock(outcome->mutex);
                return outcome->done;
            });
            // Holds for the refused quiz too, which shows that its signature and body were
            // accepted and only the lookup failed.
            EXPECT_EQ(standIn->exchanges().at(0).status, 200);
            const bool found = std::string(quizId) == "1201";
            EXPECT_EQ(outcome->dictionary.has_value(), found);
            // For send, 1201 expects "" and 999 expects "QUIZ_NOT_FOUND"; for postSigned both ids
            // expect "(none)".
            EXPECT_EQ(outcome->message, !c.message ? "(none)" : found ? "" : "QUIZ_NOT_FOUND");
        }
    }
}

TEST_F(QuestionNetworkHelperTest, FetchStyleHandlerDeliversNoneOnFailure) {
    startStandIn();
    // Replaces the service's usual answer on this path with a successful HTTP status that carries
    // a failing status_code.
    standIn->script("/api/v1/quiz/answer",
                    {.status = 200, .json = nlohmann::json{{"status_result", {{"status_code", "FAIL"}}}}});
    QuestionNetworkHelper helper;
    helper.body = nlohmann::json{{"answers", {1, 2}}};
    std::mutex mutex;
    bool done = false;
    // Starts as an object, so finding nullopt afterwards proves that the completion replaced it.
    std::optional<nlohmann::json> got = nlohmann::json::object();
    helper.postSigned("/api/v1/quiz/answer", [&](std::optional<nlohmann::json> dictionary) {
        std::lock_guard lock(mutex);
        got = std::move(dictionary);
        done = true;
    });
    waitFor([&] {
        std::lock_guard lock(mutex);
        return done;
    });
    EXPECT_EQ(got, std::nullopt);
}

TEST_F(QuestionNetworkHelperTest, ServiceRefusesOtherKeys) {
    startStandIn([](nlohmann::json&, nlohmann::json& settings) {
        // The two sides now hold different signing keys, so the signature can't match and the
        // service answers 401.
        settings["services"]["keys"]["quiz"]["signingKey"] = "AAAAAAAAAAAAAAAA";
    });
    QuestionNetworkHelper helper;
    helper.body = nlohmann::json{{"quiz_id", 1}};
    const auto outcome = send(helper, "/api/v1/quiz/fetch");
    EXPECT_EQ(outcome->dictionary, std::nullopt);
    // The 401 reply yields no status text, so the caller gets neither a dictionary nor a reason.
    EXPECT_EQ(outcome->message, "");
    EXPECT_EQ(standIn->exchanges().at(0).status, 401);

    useBundle([](nlohmann::json&, nlohmann::json& settings) {
        // Now the body key is the one that differs. The service answers 400 instead of 401, which
        // separates an unreadable body from a wrong signature.
        settings["services"]["keys"]["quiz"]["bodyKey"] = "WRONGKEY";
    });
    standIn->clearExchanges();
    // A new helper is created after the settings change, so nothing it uses can come from the
    // earlier bundle.
    QuestionNetworkHelper other;
    other.body = nlohmann::json{{"quiz_id", 1}};
    send(other, "/api/v1/quiz/fetch");
    EXPECT_EQ(standIn->exchanges().at(0).status, 400);
}

}  // namespace
