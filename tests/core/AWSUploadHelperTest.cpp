/*
 * Uploads photos through the real signing and transfer code to an S3 store running on this
 * machine, then compares the reported record with the stored bytes. One server serves the whole
 * fixture suite, while each test builds its own settings bundle pointing at that server. The order
 * matters: the bundle comes first, then the default service configuration, then the upload, which
 * reports kNotConfigured if the middle step is left out. Each outcome counts its callbacks, so a
 * test can tell one report from two. The last two tests need no server and call the request
 * builder and the entity tag trimming directly.
 */
#include "core/AWSUploadHelper.h"

#include <memory>
#include <regex>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileManager.h"
#include "platform/net/AWSSigV4.h"
#include "platform/sdk/ServiceManager.h"
#include "tests/support/core/LocalS3Server.h"
#include "tests/support/core/ObjectStoreTestSupport.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/net/LocalHttpServer.h"

using testsupport::LocalS3Server;
using testsupport::TestBundle;
using testsupport::UploadOutcome;

namespace {

// 2026-01-01 20:00:00 UTC: at UTC+8 the key already carries the next day.
constexpr double kNow = 1767297600;

// The settings that ship: the local store accepts their key pair.
struct ShippedSettings {
    std::string bucket;
    std::string accessKey;
    std::string secret;
};

// Also supplies the bucket for the addresses that read objects back, so those follow the settings
// instead of repeating the name.
ShippedSettings shippedSettings() {
    const auto& settings = foundation::Bundle::main()->settings();
    return {settings["objectStore"]["s3"]["bucket"].get<std::string>(),
            settings["sdk"]["identityPool"]["accessKey"].get<std::string>(),
            settings["sdk"]["identityPool"]["secret"].get<std::string>()};
}

class AWSUploadHelperTest : public ::testing::Test {
protected:
    // Runs before a test has installed its own bundle, so the server takes the unchanged key pair.
    // Later changes to a bundle affect the client alone.
    static void SetUpTestSuite() {
        const auto shipped = shippedSettings();
        server = new LocalS3Server(shipped.bucket, shipped.accessKey, shipped.secret);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        // Has to come before useBundle, which asks the server for its endpoint.
        ZENTROVA_REQUIRE_S3_SERVER(*server);
        useBundle({});
    }

    // The shipped settings with the S3 endpoint at the local store, changed further by `change`.
    void useBundle(const TestBundle::Change& change) {
        // Destroys the old bundle before the new one is built. Assignment alone would do it the
        // other way round, and the old one's clean-up would then run after the new one's set-up.
        bundle.reset();
        bundle = std::make_unique<TestBundle>([&](nlohmann::json& info, nlohmann::json& settings) {
            // Set before `change` runs, so a case can still replace the endpoint, as the one with
            // the unused port does.
            settings["objectStore"]["s3"]["endpoint"] = server->endpoint();
            if (change) {
                change(info, settings);
            }
        });
        // Pins the two device facts that go into the object key: the vendor identifier and the
        // time zone that decides its date.
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
            facts.identifierForVendor = "5d41402a-bc4b-4a76-b971-9d911017c592";
            facts.timeZoneOffsetSeconds = 8 * 3600;
        });
    }

    // Writes to the same path on every call, so a second photo replaces the first. A failed write
    // is recorded, but the test goes on.
    std::string writePhoto(const Bytes& jpeg) {
        const auto path = home.path() / "photo.jpg";
        EXPECT_TRUE(foundation::FileManager::writeAtomically(path, jpeg));
        return path.string();
    }

    // Returns after the wait for a callback, so callers can read the counts without settling
    // again.
    std::shared_ptr<UploadOutcome> upload(const std::string& path) {
        auto outcome = std::make_shared<UploadOutcome>();
        AWSUploadHelper::uploadImage(path, outcome->success(), outcome->failure());
        testsupport::waitForOutcome(outcome);
        return outcome;
    }

    // Shared by the tests of the suite and owned by the two suite functions, so a test must not
    // delete it.
    static inline LocalS3Server* server = nullptr;
    testsupport::TempHome home;
    // Already in force when SetUp runs, as members are built before it. The date and the seconds
    // in the key come from this clock.
    testsupport::ManualClockScope time{kNow};
    std::unique_ptr<TestBundle> bundle;
};

}  // namespace

TEST_F(AWSUploadHelperTest, UploadsTheFileUnderTheDatedKeyAndReadsItBackByteForByte) {
    ASSERT_TRUE(AWSUploadHelper::configureDefaultServiceConfiguration());
    const Bytes jpeg = testsupport::testJPEG(64, 48);
    const auto outcome = upload(writePhoto(jpeg));

    ASSERT_EQ(outcome->successes, 1) << (outcome->error ? outcome->error->message : "");
    const auto& model = *outcome->model;
    // 20:00 UTC plus 8 hours is 04:00 on 2 January, hence 20260102. The identifier given in lower
    // case appears in upper case, and the clock's seconds are followed by one to ten further
    // digits.
    const std::regex form(
        R"(image/face/20260102/5D41402A-BC4B-4A76-B971-9D911017C592/1767297600\d{1,10}\.jpg)");
    EXPECT_TRUE(std::regex_match(model.key, form)) << model.key;
    // For a plain single PUT the tag is the MD5 of the body, so this also shows that the store
    // received the same bytes.
    EXPECT_EQ(model.etag, testsupport::md5Hex(jpeg)) << "the store's entity tag without its quotes";
    EXPECT_EQ(model.image_width, 64);
    EXPECT_EQ(model.image_height, 48);
    EXPECT_EQ(model.original_path, "");
    EXPECT_EQ(model.clound_tag, 0);

    const auto stored =
        testsupport::fetch(server->endpoint() + "/" + shippedSettings().bucket + "/" + model.key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, jpeg);
}

TEST_F(AWSUploadHelperTest, AWrongSecretIsRejectedByTheStore) {
    useBundle([](nlohmann::json&, nlohmann::json& settings) {
        // The server keeps the secret it was started with, so the two sides compute different
        // signatures.
        settings["sdk"]["identityPool"]["secret"] = "not-the-secret-of-the-store-0000000000000";
    });
    // Still succeeds: configuring does not check the secret, and the mismatch first shows when the
    // store answers.
    ASSERT_TRUE(AWSUploadHelper::configureDefaultServiceConfiguration());
    const auto outcome = upload(writePhoto(testsupport::testJPEG()));

    ASSERT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->error->domain, TransferError::kObjectStoreErrorDomain);
    // The code is the HTTP status and the message is the error code from the store's reply.
    EXPECT_EQ(outcome->error->code, 403);
    EXPECT_EQ(outcome->error->message, "SignatureDoesNotMatch");
}

TEST_F(AWSUploadHelperTest, FailuresBeforeTheStoreReachTheCallerOnce) {
    struct Case {
        const char* name;
        bool configure;
        TestBundle::Change change;
        bool missingFile;
        std::string domain;
        std::int64_t code;
    };
    const std::string objectStore(TransferError::kObjectStoreErrorDomain);
    // The rows stop the upload at successive points: no configuration, no credentials, no file, no
    // connection. The last one reports the URL loading domain, because no store answered.
    const Case cases[] = {
        {"not configured at launch", false, {}, false, objectStore, TransferError::kNotConfigured},
        {"a pool the identity service does not know", true,
         [](nlohmann::json&, nlohmann::json& settings) {
             settings["objectStore"]["s3"]["identityPoolId"] =
                 "us-west-2:11111111-2222-3333-4444-555555555555";
         },
         false, objectStore, TransferError::kNoCredentials},
        {"a file that cannot be read", true, {}, true, objectStore, TransferError::kUnreadableFile},
        {"a store nobody listens on", true,
         [](nlohmann::json&, nlohmann::json& settings) {
             settings["objectStore"]["s3"]["endpoint"] =
                 "http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort());
         },
         false, "NSURLErrorDomain", static_cast<int>(net::ErrorCode::cannotConnectToHost)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The configuration belongs to the process and outlives a bundle. Without this reset the
        // first row would find the one left by an earlier test.
        sdk::ServiceManager::defaultServiceManager().setDefaultServiceConfiguration(std::nullopt);
        useBundle(c.change);
        if (c.configure) {
            ASSERT_TRUE(AWSUploadHelper::configureDefaultServiceConfiguration());
        }
        const std::string path =
            c.missingFile ? (home.path() / "missing.jpg").string() : writePhoto(testsupport::testJPEG());
        const auto outcome = upload(path);
        // Exactly one failure is expected, so reporting the same error twice fails as well.
        ASSERT_EQ(outcome->failures, 1);
        EXPECT_EQ(outcome->error->domain, c.domain);
        EXPECT_EQ(outcome->error->code, c.code);
    }
}

TEST_F(AWSUploadHelperTest, ARecordIsMadeEvenForAFileThatIsNoImage) {
    ASSERT_TRUE(AWSUploadHelper::configureDefaultServiceConfiguration());
    // Plain text bytes that do not decode as an image. The size is then reported as 0 by 0, and
    // the upload goes through with the bytes unchanged.
    const Bytes notAnImage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    const auto outcome = upload(writePhoto(notAnImage));

    ASSERT_EQ(outcome->successes, 1);
    EXPECT_EQ(outcome->model->image_width, 0);
    EXPECT_EQ(outcome->model->image_height, 0);
    EXPECT_EQ(
        testsupport::fetch(server->endpoint() + "/" + shippedSettings().bucket + "/" + outcome->model->key),
        notAnImage);
}

TEST(AWSUploadHelper, ThePutIsSignedForTheRegionWithTheSessionToken) {
    const sdk::AWSCredentials credentials{"AKID", "SECRET", "TOKEN"};
    const Bytes body = {1, 2, 3};
    // The endpoint ends in a slash here, yet the address below has a single one before the bucket.
    // The empty segment inside the key must survive, since dropping it would name another object.
    const auto request =
        AWSUploadHelper::makePutRequest("http://127.0.0.1:4568/", "zentrova-face",
                                        "image/face/20260101//1.jpg", body, "us-west-2", credentials);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url().absoluteString(),
              "http://127.0.0.1:4568/zentrova-face/image/face/20260101//1.jpg");
    EXPECT_EQ(request->httpMethod(), "PUT");
    EXPECT_EQ(request->valueForHTTPHeaderField("Content-Type"), "image/jpeg");
    EXPECT_EQ(request->httpBody(), body);
    ASSERT_TRUE(request->awsSigV4());
    EXPECT_EQ(request->awsSigV4()->region, "us-west-2");
    EXPECT_EQ(request->awsSigV4()->service, "s3");
    EXPECT_EQ(request->awsSigV4()->accessKeyId, "AKID");
    EXPECT_EQ(request->awsSigV4()->sessionToken, "TOKEN");

    // An empty token must become an absent one, so that no blank session token takes part in the
    // signature.
    const auto withoutToken = AWSUploadHelper::makePutRequest(
        "http://127.0.0.1:4568", "b", "k", body, "us-west-2", sdk::AWSCredentials{"AKID", "SECRET", ""});
    ASSERT_TRUE(withoutToken);
    EXPECT_FALSE(withoutToken->awsSigV4()->sessionToken);
    // An endpoint that cannot form an address gives no request at all, so callers have to test the
    // result before using it.
    EXPECT_FALSE(AWSUploadHelper::makePutRequest("not a url", "b", "k", body, "us-west-2", credentials));
}

TEST(AWSUploadHelper, EntityTagsLoseTheQuotesAtTheirEnds) {
    struct Case {
        std::string etag, expected;
    };
    // Every quote at either end goes, not just one pair: two on each side of abc still leave abc.
    // A quote in the middle, as in a"b, stays, and a tag made of quotes alone becomes empty.
    const Case cases[] = {
        {"\"5d41402abc4b2a76b9719d911017c592\"", "5d41402abc4b2a76b9719d911017c592"},
        {"\"\"abc\"\"", "abc"},
        {"a\"b", "a\"b"},
        {"plain", "plain"},
        {"", ""},
        {"\"\"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AWSUploadHelper::trimmedETag(c.etag), c.expected) << c.etag;
    }
}
