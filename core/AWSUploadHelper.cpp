/*
 * Uploads one local file to an S3 store. uploadImage() settles the object key on the calling
 * thread, then a global-queue block gathers settings, credentials and bytes, builds the PUT with
 * makePutRequest() and starts it without waiting for the reply. The reply handler fills in the
 * record and reports it. Block and handler share one Outcome, and each exit reports through it and
 * returns, so an upload reports once. configureDefaultServiceConfiguration() has to succeed
 * beforehand, because region and credentials come from the service manager's default
 * configuration.
 */
#include "core/AWSUploadHelper.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/UploadObjectKey.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/net/URLSession.h"
#include "platform/sdk/ServiceManager.h"

namespace {

// Holds the two callbacks so that exactly one of them runs, once, on the main queue.
struct Outcome {
    // Either callback may be empty: the main-queue block tests it before the call, so a caller can
    // leave out a result it does not need.
    AWSUploadHelper::Success success;
    AWSUploadHelper::Failure failure;

    // Moving the callback into the queued block leaves the member in an unspecified state, so an
    // Outcome is good for a single report.
    void succeed(S3ImageInfoModel model) {
        foundation::dispatchToMain([success = std::move(success), model = std::move(model)] {
            if (success) {
                success(model);
            }
        });
    }
    void fail(TransferError error) {
        foundation::dispatchToMain([failure = std::move(failure), error = std::move(error)] {
            if (failure) {
                failure(error);
            }
        });
    }
};

std::string upperCased(std::string text) {
    // The unsigned char parameter matters: std::toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The result is a view into the caller's buffer and must not outlive it; makePutRequest() copies
// it into a string at once.
std::string_view withoutTrailingSlashes(std::string_view text) {
    while (!text.empty() && text.back() == '/') {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string AWSUploadHelper::trimmedETag(std::string_view etag) {
    // Emptiness is tested first in both loops because front() and back() are undefined on an empty
    // view. A tag made of quotes alone is used up here and gives an empty string.
    while (!etag.empty() && etag.front() == '"') {
        etag.remove_prefix(1);
    }
    while (!etag.empty() && etag.back() == '"') {
        etag.remove_suffix(1);
    }
    // Returns an owned copy, since the view may point into a temporary header value, as it does in
    // uploadImage().
    return std::string(etag);
}

bool AWSUploadHelper::configureDefaultServiceConfiguration() {
    const auto settings = ObjectStoreSettings::s3();
    if (!settings) {
        return false;
    }
    auto provider =
        std::make_shared<sdk::CognitoCredentialsProvider>(settings->region, settings->identityPoolId);
    // The region is stored beside the provider because uploadImage() signs with this
    // configuration's region, not with the one in the settings it reads at upload time.
    sdk::ServiceManager::defaultServiceManager().setDefaultServiceConfiguration(
        sdk::ServiceConfiguration{settings->region, std::move(provider)});
    return true;
}

std::optional<net::URLRequest> AWSUploadHelper::makePutRequest(std::string_view endpoint,
                                                               std::string_view bucket,
                                                               std::string_view key,
                                                               Bytes body,
                                                               std::string_view region,
                                                               const sdk::AWSCredentials& credentials) {
    // Path-style addressing: the bucket is the first path segment, so any endpoint (a region's host
    // or a local store on an address) works the same way. The URL never ends in "/".
    const std::string text = std::string(withoutTrailingSlashes(endpoint)) + "/" + std::string(bucket) + "/" +
                             UploadObjectKey::escapedForPath(key);
    auto url = net::URL::parse(text);
    // Bucket and key are appended as text, so an endpoint ending in "?a=b" would pull them into
    // its query instead of the path. A URL with a query or fragment is therefore refused.
    if (!url || !url->isHTTPFamily() || url->query() || url->fragment()) {
        return std::nullopt;
    }
    net::URLRequest request(std::move(*url));
    request.setHTTPMethod("PUT");
    request.setValueForHTTPHeaderField("image/jpeg", "Content-Type");
    request.setHTTPBody(std::move(body));
    // Signature Version 4 ties a signature to region and service, so the region has to be the one
    // the store expects for this bucket.
    net::AWSSigV4Signing signing;
    signing.region = std::string(region);
    signing.service = "s3";
    signing.accessKeyId = credentials.accessKey;
    signing.secretAccessKey = credentials.secretKey;
    // Temporary credentials need their session token sent along with the signature. For an empty
    // token the field stays unset rather than holding a blank one.
    if (!credentials.sessionToken.empty()) {
        signing.sessionToken = credentials.sessionToken;
    }
    request.setAWSSigV4(std::move(signing));
    return request;
}

void AWSUploadHelper::uploadImage(std::string_view path, Success success, Failure failure) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Made once per upload, so the object's URL and the key in the reported record are the same.
    const std::string key =
        UploadObjectKey::make(upperCased(foundation::DeviceInfo::current().identifierForVendor()));
    auto outcome = std::make_shared<Outcome>(Outcome{std::move(success), std::move(failure)});

    // The path is copied into a string because the caller's view may be gone by the time the block
    // runs.
    foundation::DispatchQueue::global().async([outcome, key, path = std::string(path)] {
        const auto settings = ObjectStoreSettings::s3();
        const auto configuration = sdk::ServiceManager::defaultServiceManager().defaultServiceConfiguration();
        if (!settings || !configuration || !configuration->credentialsProvider) {
            outcome->fail({std::string(TransferError::kObjectStoreErrorDomain), TransferError::kNotConfigured,
                           "The S3 client is not configured."});
            return;
        }
        const auto credentials = configuration->credentialsProvider->credentials();
        // This return is also what makes the later std::get of AWSCredentials valid; on an error
        // value it would throw.
        if (const auto* error = std::get_if<sdk::CredentialsError>(&credentials)) {
            outcome->fail({std::string(TransferError::kObjectStoreErrorDomain), TransferError::kNoCredentials,
                           error->message});
            return;
        }
        // Tested before the file is read, so a refused endpoint costs no file access and is
        // reported even when the file is unreadable too.
        if (settings->endpointRefusal) {
            outcome->fail({std::string(TransferError::kObjectStoreErrorDomain), TransferError::kNotConfigured,
                           *settings->endpointRefusal});
            return;
        }
        auto body = foundation::FileManager::readFile(path);
        if (!body) {
            outcome->fail({std::string(TransferError::kObjectStoreErrorDomain),
                           TransferError::kUnreadableFile, "The file to upload cannot be read."});
            return;
        }
        auto request = makePutRequest(settings->endpoint, settings->bucket, key, std::move(*body),
                                      configuration->region, std::get<sdk::AWSCredentials>(credentials));
        if (!request) {
            outcome->fail({std::string(TransferError::kObjectStoreErrorDomain), TransferError::kNotConfigured,
                           "The S3 endpoint is not a valid URL."});
            return;
        }
        // Measured now, while the file is the one that was sent.
        auto model = S3ImageInfoModel::initWithFile(path);
        // The handler owns the measured record and is mutable because key and entity tag are added
        // when the reply arrives, after which the record is moved out.
        auto task = net::URLSession::shared().dataTask(
            std::move(*request), [outcome, key, model = std::move(model)](
                                     std::optional<Bytes> data, std::optional<net::HTTPURLResponse> response,
                                     std::optional<net::Error> error) mutable {
                if (error || !response) {
                    outcome->fail(
                        TransferError::fromNetError(error.value_or(net::Error(net::ErrorCode::unknown))));
                    return;
                }
                const int status = response->statusCode();
                // A 204 passes, while a 304 or 403 goes to fromStoreReply() together with the
                // reply's body.
                if (status < 200 || status > 299) {
                    outcome->fail(TransferError::fromStoreReply(status, data));
                    return;
                }
                model.key = key;
                // A reply without the header still succeeds here, with an empty tag in the record.
                model.etag = trimmedETag(response->valueForHTTPHeaderField("ETag").value_or(""));
                outcome->succeed(std::move(model));
            });
        task->resume();
    });
}
