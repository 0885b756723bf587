#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ObjectStoreSettings.h"
#include "core/S3ImageInfoModel.h"
#include "core/TransferError.h"
#include "platform/foundation/Bytes.h"
#include "platform/net/URLRequest.h"
#include "platform/sdk/CognitoCredentialsProvider.h"

// Puts a local photo into the Amazon S3 bucket of the settings and reports the stored object.
//
// The object goes under the key of UploadObjectKey with the system's identifier for vendor (upper
// case), as one PUT to "<endpoint>/<bucket>/<key>" with the file's bytes unchanged and the content
// type "image/jpeg", signed with Signature Version 4 for the region of the SDK's default service
// configuration and the credentials of its identity-pool provider (configured once at launch, see
// configureDefaultServiceConfiguration()).
//
// Callers start uploads on the main thread. The file is read, measured and sent off the main thread;
// exactly one of the two callbacks then runs, on the main queue: `success` with the record (the
// file's pixel size, the key, the store's entity tag without the double quotes at its ends, storage
// tag 0), or `failure` when the client is not configured, the pool hands out no credentials, the file
// cannot be read, the transfer fails or the store answers with anything but 2xx. Nothing is retried
// and no state is kept, so several uploads may run at once.
class AWSUploadHelper {
public:
    using Success = std::function<void(const S3ImageInfoModel& model)>;
    using Failure = std::function<void(const TransferError& error)>;

    AWSUploadHelper() = delete;

    static void uploadImage(std::string_view path, Success success, Failure failure);

    // The launch step: an identity-pool credentials provider for the settings' pool and region, and
    // a default service configuration of the same region with that provider. False (and nothing
    // installed) when the settings lack the S3 section.
    static bool configureDefaultServiceConfiguration();

    // The signed PUT as it leaves; none when the endpoint does not make a URL with the key.
    [[nodiscard]] static std::optional<net::URLRequest> makePutRequest(
        std::string_view endpoint,
        std::string_view bucket,
        std::string_view key,
        Bytes body,
        std::string_view region,
        const sdk::AWSCredentials& credentials);

    // Every double quote removed from both ends: "\"abc\"" gives "abc".
    [[nodiscard]] static std::string trimmedETag(std::string_view etag);
};
