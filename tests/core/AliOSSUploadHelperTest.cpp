#include "core/AliOSSUploadHelper.h"

#include <memory>
#include <regex>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/graphics/Canvas.h"
#include "tests/support/core/ObjectStoreTestSupport.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/net/LocalHttpServer.h"
#include "tools/objectstore/OSSStandIn.h"

using testsupport::TestBundle;
using testsupport::UploadOutcome;

namespace {

struct Group {
    std::string accessKeyId;
    std::string secret;
    std::string bucket;
};

// Reads the main bundle at the moment of the call, so inside the fixture it sees the settings of
// the bundle currently in use, changes included. get<std::string>() throws when a value is not a
// text, so the group has to be complete.
Group shippedGroup(const char* name) {
    const auto& group = foundation::Bundle::main()->settings()["objectStore"]["oss"][name];
    return {group["accessKeyId"].get<std::string>(), group["accessKeySecret"].get<std::string>(),
            group["bucket"].get<std::string>()};
}

class AliOSSUploadHelperTest : public ::testing::Test {
protected:
    AliOSSUploadHelperTest() {
        useBundle({});
        store = std::make_unique<objectstore::OSSStandIn>(objectstore::OSSStandInConfig::fromMainBundle());
        // The settings' endpoint points at the stand-in from now on.
        useBundle({});
    }

    // The shipped settings with the OSS endpoint at the stand-in (once it runs), changed by `change`.
    void useBundle(const TestBundle::Change& change) {
        // Destroys the old bundle before the new one is constructed. Assigning straight away would
        // run the new constructor first and the old destructor after it.
        bundle.reset();
        bundle = std::make_unique<TestBundle>([&](nlohmann::json& info, nlohmann::json& settings) {
            if (store) {
                settings["objectStore"]["oss"]["endpoint"] = store->baseURL();
            }
            // Runs last, so a case can override even the endpoint set above or remove the whole
            // OSS section. An empty change counts as false and is skipped.
            if (change) {
                change(info, settings);
            }
        });
    }

    std::string writePhoto(const Bytes& bytes, const std::string& name = "photo.jpg") {
        const auto path = home.path() / name;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not
        // compile in a function that returns a string.
        EXPECT_TRUE(foundation::FileManager::writeAtomically(path, bytes));
        return path.string();
    }

    // Uploads through the shared helper and returns once the outcome has arrived. The third
    // argument is fixed to true, so a test that needs false has to call uploadImage itself.
    std::shared_ptr<UploadOutcome> upload(std::optional<gfx::Image> image, std::optional<std::string> path) {
        auto outcome = std::make_shared<UploadOutcome>();
        AliOSSUploadHelper::shared().uploadImage(std::move(image), std::move(path), true, outcome->success(),
                                                 outcome->failure());
        testsupport::waitForOutcome(outcome);
        return outcome;
    }

    testsupport::TempHome home;
    testsupport::ManualClockScope time{testsupport::kPinnedNow};
    testsupport::PinnedDevice device;
    std::unique_ptr<objectstore::OSSStandIn> store;
    std::unique_ptr<TestBundle> bundle;
};

}  // namespace

TEST(AliOSSUploadHelper, SignsTheStringThatAlibabaPublishes) {
    // The worked example of the OSS header signature.
    const AliOSSUploadHelper::Fields fields = {
        {"X-OSS-Meta-Author", "foo@bar.com"}, {"X-OSS-Magic", "abracadabra"}, {"Content-Length", "5"}};
    const std::string toSign =
        AliOSSUploadHelper::stringToSign("PUT", "ODBGOERFMDMzQTczRUY3NUE3NzA5QzdFNUYzMDQxNEM=", "text/html",
                                         "Thu, 17 Nov 2005 18:49:58 GMT", fields, "/oss-example/nelson");
    // Of the extra fields only those starting with "x-oss-" are signed, in lower case and sorted
    // by name. The magic field therefore moves ahead of the author field although it was passed
    // second, and Content-Length does not appear.
    EXPECT_EQ(toSign,
              "PUT\nODBGOERFMDMzQTczRUY3NUE3NzA5QzdFNUYzMDQxNEM=\ntext/html\nThu, 17 Nov 2005 18:49:58 GMT\n"
              "x-oss-magic:abracadabra\nx-oss-meta-author:foo@bar.com\n/oss-example/nelson");
    // The header value is the key id and the signature, joined by a colon. The signature is the
    // Base64 text of an HMAC-SHA1 over the string above, 28 characters for 20 bytes.
    EXPECT_EQ(AliOSSUploadHelper::authorization("44CF9590006BF252F707",
                                                "OtxrzxIsfpFjA7SwPzILwy8Bw21TLhquhboDYROV", toSign),
              "OSS 44CF9590006BF252F707:26NBxoKdsyly4EDv6inkoDft/yA=");

    // The stand-in computes the same text from the request as it arrives.
    httplib::Request request;
    request.method = "PUT";
    request.set_header("Content-MD5", "ODBGOERFMDMzQTczRUY3NUE3NzA5QzdFNUYzMDQxNEM=");
    request.set_header("Content-Type", "text/html");
    request.set_header("Date", "Thu, 17 Nov 2005 18:49:58 GMT");
    request.set_header("X-OSS-Meta-Author", "foo@bar.com");
    request.set_header("X-OSS-Magic", "abracadabra");
    EXPECT_EQ(objectstore::OSSStandIn::stringToSign(request, "/oss-example/nelson"), toSign);
}

TEST(AliOSSUploadHelper, DatesAreRFC1123InGMT) {
    // The fraction is cut off, not rounded: 1767225600.9 still gives second 00.
    EXPECT_EQ(AliOSSUploadHelper::httpDate(1767225600.9), "Thu, 01 Jan 2026 00:00:00 GMT");
    EXPECT_EQ(AliOSSUploadHelper::httpDate(1132253398), "Thu, 17 Nov 2005 18:49:58 GMT");
    // An empty body has a digest too: the Base64 text of the 16 raw MD5 bytes, not of their
    // hexadecimal form.
    EXPECT_EQ(AliOSSUploadHelper::contentMD5({}), "1B2M2Y8AsgTpgAmY7PhCfg==");
}

TEST(AliOSSUploadHelper, BucketIsASubdomainOfAHostNameAndAPathSegmentOfAnAddress) {
    const ObjectStoreSettings::OSSGroup group{"id", "secret", "zentrova-faces-cn"};
    // The empty segment in "d//1.jpg" belongs to the object key and must survive the building of
    // the URL. Collapsing the two slashes would address a different object.
    const auto hosted = AliOSSUploadHelper::makePutRequest("https://oss-cn-hangzhou.aliyuncs.com", group,
                                                           "image/face/d//1.jpg", {1}, 0);
    ASSERT_TRUE(hosted);
    EXPECT_EQ(hosted->url().absoluteString(),
              "https://zentrova-faces-cn.oss-cn-hangzhou.aliyuncs.com/image/face/d//1.jpg");
    // An IP address cannot carry a subdomain, so the bucket becomes the first path segment. The
    // slash at the end of the endpoint must not lead to a doubled one in front of the bucket.
    const auto local = AliOSSUploadHelper::makePutRequest("http://127.0.0.1:18232/", group, "k.jpg", {1}, 0);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->url().absoluteString(), "http://127.0.0.1:18232/zentrova-faces-cn/k.jpg");
    EXPECT_EQ(local->valueForHTTPHeaderField("Content-Type"), "image/jpeg");
    // The date follows from the last argument, 0 seconds since 1970, and not from the clock.
    EXPECT_EQ(local->valueForHTTPHeaderField("Date"), "Thu, 01 Jan 1970 00:00:00 GMT");
    EXPECT_TRUE(local->valueForHTTPHeaderField("Authorization")->starts_with("OSS id:"));
    EXPECT_FALSE(AliOSSUploadHelper::makePutRequest("ftp://127.0.0.1", group, "k", {1}, 0));
}

TEST_F(AliOSSUploadHelperTest, TheCountryChoosesCredentialsBucketAndStorageTag) {
    ASSERT_TRUE(store->isListening());
    struct Case {
        std::string countryCode;
        const char* group;
        std::int64_t cloundTag;
    };
    // "CN" and "cn" select the china group, but the mixed "cN" does not, so the comparison is not
    // simply case-insensitive. An empty country code ends up in the other group as well.
    const Case cases[] = {
        {"CN", "china", 5}, {"cn", "china", 5}, {"US", "other", 4}, {"cN", "other", 4}, {"", "other", 4},
    };
    // Width and height differ, so swapping them in the result would be noticed.
    const Bytes jpeg = testsupport::testJPEG(64, 48);
    const std::string path = writePhoto(jpeg);
    for (const auto& c : cases) {
        SCOPED_TRACE("country \"" + c.countryCode + "\"");
        device.setCountryCode(c.countryCode);
        const auto outcome = upload(std::nullopt, path);

        // Has to be an ASSERT: the next line dereferences the model, which a failed upload does
        // not deliver.
        ASSERT_EQ(outcome->successes, 1) << (outcome->error ? outcome->error->message : "");
        const auto& model = *outcome->model;
        // The pinned clock fixes the day folder 20260101 and the seconds 1767225600. The one to
        // ten digits after the seconds are left open, which is why a pattern is used instead of a
        // fixed key.
        const std::regex form(
            R"(image/face/20260101/5D41402A-BC4B-4A76-B971-9D911017C592/1767225600\d{1,10}\.jpg)");
        EXPECT_TRUE(std::regex_match(model.key, form)) << model.key;
        EXPECT_EQ(model.clound_tag, c.cloundTag);
        EXPECT_EQ(model.image_width, 64);
        EXPECT_EQ(model.image_height, 48);
        EXPECT_EQ(model.original_path, "");

        // Looks only in the bucket of the expected group, so an upload that went to the other
        // bucket is not found here even if its key is right.
        const auto stored = store->object(shippedGroup(c.group).bucket, model.key);
        ASSERT_TRUE(stored) << "in the " << c.group << " bucket";
        // A file given by path is sent as it is. Decoding it and encoding it again would change
        // the bytes and break this comparison.
        EXPECT_EQ(Bytes(stored->body.begin(), stored->body.end()), jpeg) << "byte for byte";
        EXPECT_EQ(stored->contentType, "image/jpeg");
        EXPECT_EQ(model.etag, stored->etag) << "passed on as the store sent it, quotes and all";
        EXPECT_TRUE(model.etag.starts_with("\""));
    }
    EXPECT_TRUE(AliOSSUploadHelper::shared().isDevisive);
}

TEST_F(AliOSSUploadHelperTest, AnImageGoesAsJPEGAtQuality03WithItsSizeInPoints) {
    // 40 by 30 points at scale 2 make a bitmap of 80 by 60 pixels. The upload reports 80 and 60
    // because it measures the encoded JPEG and not the image passed in.
    const auto image = gfx::Image::render({40, 30}, 2, [](gfx::Canvas& canvas) {
        canvas.fill(gfx::Color::rgb(0.2, 0.6, 0.3));
        canvas.fillEllipse({{5, 5}, {30, 20}}, gfx::Color::rgb(0.9, 0.8, 0.1));
    });
    ASSERT_TRUE(image);
    // The same image at the same quality has to encode to the same bytes, since the stored object
    // is compared with this result.
    const auto expected = image->encodeJPEG(AliOSSUploadHelper::kJPEGQuality);
    ASSERT_TRUE(expected);
    // The path is only the fallback: the image wins when it encodes.
    const std::string decoy = writePhoto(testsupport::testJPEG(10, 10));
    const auto outcome = upload(*image, decoy);

    ASSERT_EQ(outcome->successes, 1);
    // A width of 10 here would mean that the decoy file had been sent.
    EXPECT_EQ(outcome->model->image_width, 80) << "the decoded JPEG is at scale 1: points are its pixels";
    EXPECT_EQ(outcome->model->image_height, 60);
    // No country is set in this test; the pinned device's own country leads to the other group.
    const auto stored = store->object(shippedGroup("other").bucket, outcome->model->key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(Bytes(stored->body.begin(), stored->body.end()), *expected);

    // Read back over HTTP as well, as the face service would fetch it.
    const auto fetched =
        testsupport::fetch(store->baseURL() + "/" + shippedGroup("other").bucket + "/" + outcome->model->key);
    EXPECT_EQ(fetched, *expected);
}

TEST_F(AliOSSUploadHelperTest, FailuresReachTheCallerOnceOnTheMainThread) {
    // One row per kind of failure. "change" is applied on top of the fixture's settings,
    // "missingFile" matters only together with "withPath", and an empty "message" means that the
    // text is not compared.
    struct Case {
        const char* name;
        TestBundle::Change change;
        bool withPath;
        bool missingFile;
        bool storeWithoutETag;
        std::string domain;
        std::int64_t code;
        std::string message;
    };
    const std::string objectStore(TransferError::kObjectStoreErrorDomain);
    const Case cases[] = {
        {"neither image nor path", {}, false, false, false, "no resource image", -1, ""},
        {"a path that cannot be read",
         {},
         true,
         true,
         false,
         objectStore,
         TransferError::kUnreadableFile,
         "The file to upload cannot be read."},
        {"a wrong secret",
         [](nlohmann::json&, nlohmann::json& settings) {
             settings["objectStore"]["oss"]["other"]["accessKeySecret"] = "0123456789abcdefghijABCDEFGHIJ";
         },
         true, false, false, objectStore, 403, "SignatureDoesNotMatch"},
        {"an unknown access key",
         [](nlohmann::json&, nlohmann::json& settings) {
             settings["objectStore"]["oss"]["other"]["accessKeyId"] = "LTAI000000000000000000000";
         },
         true, false, false, objectStore, 403, "InvalidAccessKeyId"},
        {"the other group's bucket",
         [](nlohmann::json&, nlohmann::json& settings) {
             // The credentials are still those of the other group and the signature is correct, so
             // the refusal concerns access to the bucket and not the signature.
             settings["objectStore"]["oss"]["other"]["bucket"] =
                 settings["objectStore"]["oss"]["china"]["bucket"];
         },
         true, false, false, objectStore, 403, "AccessDenied"},
        {"a store that answers without a result",
         {},
         true,
         false,
         true,
         objectStore,
         TransferError::kNoResult,
         "The store answered without a result."},
        {"a store nobody listens on",
         [](nlohmann::json&, nlohmann::json& settings) {
             // Replaces the endpoint that useBundle has just set. With no listener on that port
             // the connection itself fails, so the error comes from the network layer and not from
             // a store's reply.
             settings["objectStore"]["oss"]["endpoint"] =
                 "http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort());
         },
         true, false, false, "NSURLErrorDomain", static_cast<int>(net::ErrorCode::cannotConnectToHost), ""},
        {"no OSS settings",
         [](nlohmann::json&, nlohmann::json& settings) { settings["objectStore"].erase("oss"); }, true, false,
         false, objectStore, TransferError::kNotConfigured, "The OSS client is not configured."},
    };
    const std::string photo = writePhoto(testsupport::testJPEG());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the shipped settings, so the change of one row does not
        // reach the next.
        useBundle(c.change);
        store->setAnswersWithoutETag(c.storeWithoutETag);
        std::optional<std::string> path;
        if (c.withPath) {
            path = c.missingFile ? (home.path() / "missing.jpg").string() : photo;
        }
        const auto outcome = upload(std::nullopt, path);
        // Guards the uses of the error below and would also catch a failure reported twice by
        // then.
        ASSERT_EQ(outcome->failures, 1);
        EXPECT_EQ(outcome->error->domain, c.domain);
        EXPECT_EQ(outcome->error->code, c.code);
        if (!c.message.empty()) {
            EXPECT_EQ(outcome->error->message, c.message);
        }
    }
}

TEST_F(AliOSSUploadHelperTest, TheLastCallersIsDevisiveStays) {
    const std::string photo = writePhoto(testsupport::testJPEG());
    auto outcome = std::make_shared<UploadOutcome>();
    AliOSSUploadHelper::shared().uploadImage(std::nullopt, photo, false, outcome->success(),
                                             outcome->failure());
    // Checked before waiting for the upload, so the value must be set during the call itself and
    // not when the reply arrives.
    EXPECT_FALSE(AliOSSUploadHelper::shared().isDevisive) << "stored as the call starts";
    testsupport::waitForOutcome(outcome);
    EXPECT_EQ(outcome->successes, 1);
    // The fixture's upload passes true. Since both calls use the same shared object, the later
    // value replaces the earlier one.
    upload(std::nullopt, photo);
    EXPECT_TRUE(AliOSSUploadHelper::shared().isDevisive);
}
