#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ObjectStoreSettings.h"
#include "core/S3ImageInfoModel.h"
#include "core/TransferError.h"
#include "platform/foundation/Bytes.h"
#include "platform/graphics/Image.h"
#include "platform/net/URLRequest.h"

// Puts a photo (an in-memory image or a local file) into the Alibaba Cloud OSS bucket of the
// device's country group and reports the stored object.
//
// The group (access key id, secret and bucket) is China's for the country codes "cn" and "CN" and
// the other one for every other code; it is chosen once per upload, so the key, the bucket and the
// storage tag of one upload always agree. The object goes under the key of UploadObjectKey with the
// statistics library's device UUID, as one PUT with the content type "image/jpeg" and the OSS header
// signature (HMAC-SHA1 of the verb, Content-MD5, Content-Type, Date, the canonical "x-oss-" fields
// and "/<bucket>/<key>", under the group's secret, in Base64). The endpoint is the same for every
// group; on a host name the bucket is addressed as its subdomain, on an IP address or "localhost"
// as the first path segment.
//
// Body: an image that encodes as JPEG at quality 0.3 (and decodes again) goes as those bytes, its
// size being the decoded image's size in points; otherwise the file at the path goes unchanged, its
// size being that of the image loaded from it (0 by 0 when it does not load). With neither, the
// upload fails with "no resource image", code -1.
//
// One shared instance, created on first use. Callers start uploads on the main thread; the upload
// occupies one worker of the global queue until the store has answered, and exactly one callback runs
// on the main queue: `success` with the record (size truncated to whole points, the key, the entity
// tag exactly as the store sent it, storage tag 5 for China and 4 otherwise) or `failure`. A 2xx reply
// without an entity tag carries no result and counts as a failure (kNoResult). `isDevisive` holds
// the last caller's value; nothing here reads it.
class AliOSSUploadHelper {
public:
    using Success = std::function<void(const S3ImageInfoModel& model)>;
    using Failure = std::function<void(const TransferError& error)>;
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::int64_t kChinaCloundTag = 5;
    static constexpr std::int64_t kOtherCloundTag = 4;
    static constexpr double kJPEGQuality = 0.3;

    static AliOSSUploadHelper& shared();

    void uploadImage(std::optional<gfx::Image> image,
                     std::optional<std::string> path,
                     bool isDevisive,
                     Success success,
                     Failure failure);

    std::atomic<bool> isDevisive{true};

    // The text the signature covers: verb, Content-MD5, Content-Type and Date, one per line, then
    // every field whose lower-cased name begins with "x-oss-" as "name:value" lines sorted by name,
    // then the resource "/<bucket>/<key>".
    [[nodiscard]] static std::string stringToSign(std::string_view verb,
                                                  std::string_view contentMD5,
                                                  std::string_view contentType,
                                                  std::string_view date,
                                                  const Fields& fields,
                                                  std::string_view resource);
    // "OSS <access key id>:<Base64 of the HMAC-SHA1 of stringToSign under the secret>".
    [[nodiscard]] static std::string authorization(std::string_view accessKeyId,
                                                   std::string_view accessKeySecret,
                                                   std::string_view stringToSign);
    // RFC 1123 in GMT, with English names whatever the locale: "Thu, 01 Jan 2026 00:00:00 GMT".
    [[nodiscard]] static std::string httpDate(double secondsSince1970);
    // The Base64 of the body's MD5 digest.
    [[nodiscard]] static std::string contentMD5(std::span<const std::uint8_t> body);

    // The signed PUT as it leaves; none when the endpoint does not make a URL.
    [[nodiscard]] static std::optional<net::URLRequest> makePutRequest(
        std::string_view endpoint,
        const ObjectStoreSettings::OSSGroup& group,
        std::string_view key,
        Bytes body,
        double secondsSince1970);

private:
    AliOSSUploadHelper() = default;
};
