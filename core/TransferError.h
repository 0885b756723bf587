#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/net/Error.h"

// The error that the object-store uploads and the file downloads hand their callers: the platform
// error record's domain and code, and a sentence for diagnostics. The sentence never holds a URL, an
// object key or a credential, so it may be logged or shown.
//
// Domains in use:
//   net::Error::kDomain ("NSURLErrorDomain")  transport failures (code: the platform's URL error
//                                              code), and a download that could not be stored
//                                              (cannotWriteToFile, -3003)
//   "no resource image"                        an OSS upload with neither an image nor a path (-1)
//   "url invalid"                              a download URL that does not parse (-1)
//   kObjectStoreErrorDomain                    the store answered with an error (code: the HTTP
//                                              status; message: the store's error code, such as
//                                              "SignatureDoesNotMatch"), or the upload could not start
//                                              (negative codes, see below)
//   kDownloadErrorDomain                       the server answered a download with a status other than
//                                              2xx (code: the status), or the folder is not valid (-1)
// A value type.
struct TransferError {
    static constexpr std::string_view kNoResourceImageDomain = "no resource image";
    static constexpr std::string_view kURLInvalidDomain = "url invalid";
    static constexpr std::string_view kObjectStoreErrorDomain = "ObjectStoreErrorDomain";
    static constexpr std::string_view kDownloadErrorDomain = "DownloadErrorDomain";

    // kObjectStoreErrorDomain codes for uploads that never reached the store.
    static constexpr std::int64_t kNotConfigured = -1;
    static constexpr std::int64_t kNoCredentials = -2;
    static constexpr std::int64_t kUnreadableFile = -3;
    // The store's reply carried neither an error nor a result.
    static constexpr std::int64_t kNoResult = -4;

    std::string domain;
    std::int64_t code = 0;
    std::string message;

    [[nodiscard]] static TransferError fromNetError(const net::Error& error);
    // A store's error reply: kObjectStoreErrorDomain, the status as the code, and the store's error
    // code from its XML body ("<Code>AccessDenied</Code>") as the message, or "HTTP <status>" when the
    // body names none.
    [[nodiscard]] static TransferError fromStoreReply(int status, const std::optional<Bytes>& body);

    bool operator==(const TransferError&) const = default;
};
