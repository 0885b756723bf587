/*
 * Uploads a photo to an OSS bucket with a request it signs itself. uploadImage() fixes key,
 * country group and settings on the calling thread, then one global-queue block picks the body,
 * has makePutRequest() build the signed PUT, waits for the reply and turns it into a record or an
 * error. makePutRequest() derives digest and date first, since stringToSign() covers both and
 * authorization() signs that text. The signed values must equal the headers sent, so a change to
 * one needs the same change to the other. The block reads no instance state, which lets uploads
 * overlap.
 */
#include "core/AliOSSUploadHelper.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <future>
#include <memory>

#include "core/Base64Utils.h"
#include "core/DeviceIdentity.h"
#include "core/HMacUtils.h"
#include "core/UploadObjectKey.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/StringTrim.h"
#include "platform/net/URLSession.h"

namespace {

std::string lowerCased(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char
    // parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Header values lose the blanks around them, nothing else.
std::string trimmed(std::string_view text) {
    return std::string(foundation::trimmed(text, " \t"));
}

// Tells makePutRequest() where the bucket goes: a subdomain can be put before a host name, but not
// before an IP address.
bool isAddressOrLocalhost(std::string_view host) {
    if (host == "localhost" || host.find(':') != std::string_view::npos) {
        return true;  // "localhost", or an IPv6 literal
    }
    // Digits and dots alone count as an IPv4 address, without a check of the ranges. The empty
    // test is needed because all_of is true for an empty text.
    return !host.empty() &&
           std::all_of(host.begin(), host.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// Bundles the three arguments of the session's completion so that a single future can carry them
// to the waiting worker.
struct PutOutcome {
    std::optional<Bytes> data;
    std::optional<net::HTTPURLResponse> response;
    std::optional<net::Error> error;
};

}  // namespace

AliOSSUploadHelper& AliOSSUploadHelper::shared() {
    // The instance belongs to the current Environment instead of being a function-local static. It
    // is built with new because the constructor is private, which std::make_unique could not
    // reach.
    return foundation::Environment::current().shared<AliOSSUploadHelper>(
        +[] { return std::unique_ptr<AliOSSUploadHelper>(new AliOSSUploadHelper()); });
}

std::string AliOSSUploadHelper::stringToSign(std::string_view verb,
                                             std::string_view contentMD5,
                                             std::string_view contentType,
                                             std::string_view date,
                                             const Fields& fields,
                                             std::string_view resource) {
    std::vector<std::pair<std::string, std::string>> ossFields;
    for (const auto& [name, value] : fields) {
        // Names are lowered before the prefix test, so "X-OSS-Meta" is signed as "x-oss-meta";
        // fields without the prefix stay out of the text.
        std::string lower = lowerCased(name);
        if (lower.starts_with("x-oss-")) {
            ossFields.emplace_back(std::move(lower), trimmed(value));
        }
    }
    // The signature depends on the order of the lines, so the caller's order must not show
    // through. Being stable, the sort leaves fields of equal name in the order given.
    std::stable_sort(ossFields.begin(), ossFields.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    // The four leading lines are written even when a value is empty: the store rebuilds the text
    // by position, so a missing line would change the signature. Without fields the text is verb,
    // digest, type and date, one per line, then the resource with no line break after it.
    text.append(verb).append("\n");
    text.append(contentMD5).append("\n");
    text.append(contentType).append("\n");
    text.append(date).append("\n");
    for (const auto& [name, value] : ossFields) {
        text.append(name).append(":").append(value).append("\n");
    }
    text.append(resource);
    return text;
}

std::string AliOSSUploadHelper::authorization(std::string_view accessKeyId,
                                              std::string_view accessKeySecret,
                                              std::string_view stringToSign) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(stringToSign.data());
    const auto* key = reinterpret_cast<const std::uint8_t*>(accessKeySecret.data());
    const auto mac = HMacUtils::hmacEncryptForData(std::span(data, stringToSign.size()), HMacUtils::SHA1,
                                                   std::span(key, accessKeySecret.size()));
    // The raw digest is encoded, not its hexadecimal form: the 20 bytes of an HMAC-SHA1 become 28
    // characters ending in one "=".
    return "OSS " + std::string(accessKeyId) + ":" + Base64Utils::encode(mac.value_or(Bytes{}));
}

std::string AliOSSUploadHelper::httpDate(double secondsSince1970) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Rounds down rather than towards zero, so times before 1970 land in the right second: -0.5
    // becomes -1, which prints as "Wed, 31 Dec 1969 23:59:59 GMT".
    const std::time_t seconds = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm parts{};
    // gmtime_r fills a local struct, whereas gmtime would share a static one between workers that
    // upload at the same time.
    gmtime_r(&seconds, &parts);
    // A date with a four-digit year takes 29 characters and the terminator, so it fits.
    char text[40];
    std::snprintf(text, sizeof(text), "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday],
                  parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min,
                  parts.tm_sec);
    return text;
}

std::string AliOSSUploadHelper::contentMD5(std::span<const std::uint8_t> body) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(body.data(), body.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        return {};
    }
    // Only the bytes the digest call reported are encoded: 16 for MD5, which gives 24 characters
    // ending in "==".
    return Base64Utils::encode(std::span<const std::uint8_t>(digest, length));
}

std::optional<net::URLRequest> AliOSSUploadHelper::makePutRequest(std::string_view endpoint,
                                                                  const ObjectStoreSettings::OSSGroup& group,
                                                                  std::string_view key,
                                                                  Bytes body,
                                                                  double secondsSince1970) {
    const auto base = net::URL::parse(endpoint);
    // The rest of the URL is appended as text, so a query or fragment in the endpoint would end up
    // before the object's path. An empty host leaves nothing to put the bucket in front of.
    if (!base || !base->isHTTPFamily() || base->host().empty() || base->query() || base->fragment()) {
        return std::nullopt;
    }
    const std::string port = base->port() ? ":" + std::to_string(*base->port()) : std::string();
    // A colon in the host means an IPv6 literal, which needs its square brackets in a URL so that
    // its colons are not read as the start of a port.
    const bool bracketed = base->host().find(':') != std::string::npos;
    const std::string host = bracketed ? "[" + base->host() + "]" : base->host();
    std::string path = base->path();
    // Trailing slashes go because the join adds its own: "/base/" becomes "/base" and "/" becomes
    // empty, so no double slash gets into the object's path.
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    // With bucket "b", key "k" and base path "/base", an address gives "host:port/base/b/k" and a
    // host name gives "b.host:port/base/k". Port and base path are kept in both forms.
    const std::string text = isAddressOrLocalhost(base->host())
                                 ? base->scheme() + "://" + host + port + path + "/" + group.bucket + "/" +
                                       UploadObjectKey::escapedForPath(key)
                                 : base->scheme() + "://" + group.bucket + "." + host + port + path + "/" +
                                       UploadObjectKey::escapedForPath(key);
    auto url = net::URL::parse(text);
    if (!url) {
        return std::nullopt;
    }

    // Taken while the body is still here; it is moved into the request further down. Digest and
    // date are each computed once and used for both header and signature, because a second reading
    // of either could differ.
    const std::string md5 = contentMD5(body);
    const std::string date = httpDate(secondsSince1970);
    constexpr std::string_view kContentType = "image/jpeg";
    // The signed resource has this form for both addressing styles. It leaves out the endpoint's
    // base path and holds the key unescaped, although the URL carries it escaped.
    const std::string resource = "/" + group.bucket + "/" + std::string(key);

    net::URLRequest request(std::move(*url));
    // The signature authorises this one object on this one store.
    request.setRedirectPolicy(net::URLRequestRedirectPolicy::FollowNone);
    request.setHTTPMethod("PUT");
    request.setValueForHTTPHeaderField(kContentType, "Content-Type");
    request.setValueForHTTPHeaderField(md5, "Content-MD5");
    request.setValueForHTTPHeaderField(date, "Date");
    // The field list is empty because the request sets no "x-oss-" header. Adding one means
    // passing it here as well, or the store computes a different signature.
    request.setValueForHTTPHeaderField(
        authorization(group.accessKeyId, group.accessKeySecret,
                      stringToSign("PUT", md5, kContentType, date, {}, resource)),
        "Authorization");
    request.setHTTPBody(std::move(body));
    return request;
}

void AliOSSUploadHelper::uploadImage(std::optional<gfx::Image> image,
                                     std::optional<std::string> path,
                                     bool isDevisive,
                                     Success success,
                                     Failure failure) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    this->isDevisive = isDevisive;
    // Key, country and settings are read before the block is queued, so a change made while it
    // waits does not affect this upload.
    const std::string key = UploadObjectKey::make(DeviceIdentity::UUIDStr());
    const bool china = ObjectStoreSettings::isChinaCountry(DeviceIdentity::countryCode());
    const auto settings = ObjectStoreSettings::oss();

    // Holds its own copy of the callback and can be called from any exit of the block. Each exit
    // has to return right after it, or a second report would follow.
    auto fail = [failure](TransferError error) {
        foundation::dispatchToMain([failure, error = std::move(error)] {
            if (failure) {
                failure(error);
            }
        });
    };

    foundation::DispatchQueue::global().async([=, image = std::move(image), path = std::move(path)] {
        if (!settings) {
            fail({std::string(TransferError::kObjectStoreErrorDomain), TransferError::kNotConfigured,
                  "The OSS client is not configured."});
            return;
        }
        // The same flag picks the storage tag at the end, which keeps the tag in step with the
        // bucket.
        const ObjectStoreSettings::OSSGroup& group = china ? settings->china : settings->other;

        std::optional<Bytes> body;
        gfx::Size size;
        if (image) {
            if (auto jpeg = image->encodeJPEG(kJPEGQuality)) {
                // The size is read from the encoded bytes, so the record describes what is sent.
                // If encoding or decoding fails, the body stays empty and the file is tried next.
                if (const auto decoded = gfx::Image::decode(*jpeg)) {
                    size = decoded->size();
                    body = std::move(*jpeg);
                }
            }
        }
        if (!body) {
            if (!path) {
                fail({std::string(TransferError::kNoResourceImageDomain), -1, {}});
                return;
            }
            body = foundation::FileManager::readFile(*path);
            if (!body) {
                fail({std::string(TransferError::kObjectStoreErrorDomain), TransferError::kUnreadableFile,
                      "The file to upload cannot be read."});
                return;
            }
            // A file that cannot be loaded as an image is still uploaded; just its size stays at
            // the default.
            if (const auto loaded = gfx::Image::fromFile(*path)) {
                size = loaded->size();
            }
        }

        // Comes after the choice of the body, so a missing or unreadable photo is reported ahead
        // of a refused endpoint.
        if (settings->endpointRefusal) {
            fail({std::string(TransferError::kObjectStoreErrorDomain), TransferError::kNotConfigured,
                  *settings->endpointRefusal});
            return;
        }
        auto request =
            makePutRequest(settings->endpoint, group, key, std::move(*body), foundation::nowSeconds());
        if (!request) {
            fail({std::string(TransferError::kObjectStoreErrorDomain), TransferError::kNotConfigured,
                  "The OSS endpoint is not a valid URL."});
            return;
        }

        // The put holds this worker until the store has answered; the session completes on its own
        // queue, so the wait cannot block its own completion.
        auto promise = std::make_shared<std::promise<PutOutcome>>();
        // The future is taken before the task starts. The promise sits behind a shared pointer
        // because it cannot be copied, while this block and the completion both hold it.
        auto done = promise->get_future();
        auto task = net::URLSession::shared().dataTask(
            std::move(*request),
            [promise](std::optional<Bytes> data, std::optional<net::HTTPURLResponse> response,
                      std::optional<net::Error> error) {
                promise->set_value(PutOutcome{std::move(data), std::move(response), std::move(error)});
            });
        task->resume();
        // Blocks until the completion has set the value. get() moves the result out and may be
        // called once.
        PutOutcome outcome = done.get();
        task.reset();

        if (outcome.error || !outcome.response) {
            fail(TransferError::fromNetError(outcome.error.value_or(net::Error(net::ErrorCode::unknown))));
            return;
        }
        const int status = outcome.response->statusCode();
        if (status < 200 || status > 299) {
            fail(TransferError::fromStoreReply(status, outcome.data));
            return;
        }
        // The tag is the proof of a stored object here, so its absence is an error even with
        // status 200.
        const auto etag = outcome.response->valueForHTTPHeaderField("ETag");
        if (!etag) {
            fail({std::string(TransferError::kObjectStoreErrorDomain), TransferError::kNoResult,
                  "The store answered without a result."});
            return;
        }
        // Starts from an empty dictionary, so fields not assigned below keep what the model gives
        // for absent entries.
        auto model = S3ImageInfoModel::initWithDict(nlohmann::json::object());
        model.key = key;
        model.etag = *etag;
        // The cast drops the fraction: a width of 100.7 is recorded as 100.
        model.image_width = static_cast<std::int64_t>(size.width);
        model.image_height = static_cast<std::int64_t>(size.height);
        model.clound_tag = china ? kChinaCloundTag : kOtherCloundTag;
        foundation::dispatchToMain([success, model = std::move(model)] {
            if (success) {
                success(model);
            }
        });
    });
}
