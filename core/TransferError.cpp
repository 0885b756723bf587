#include "core/TransferError.h"

#include <algorithm>

TransferError TransferError::fromNetError(const net::Error& error) {
    return TransferError{std::string(error.domain()), error.numericCode(), error.message()};
}

TransferError TransferError::fromStoreReply(int status, const std::optional<Bytes>& body) {
    std::string code;
    if (body) {
        const std::string_view text(reinterpret_cast<const char*>(body->data()), body->size());
        const size_t open = text.find("<Code>");
        const size_t close = open == std::string_view::npos ? open : text.find("</Code>", open);
        if (close != std::string_view::npos) {
            code = std::string(text.substr(open + 6, close - open - 6));
        }
    }
    // Store error codes are single words; anything else is not passed on, so that no text of the
    // reply (which may echo the request) reaches a log.
    const bool plain =
        !code.empty() && code.size() <= 64 && std::all_of(code.begin(), code.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        });
    return TransferError{std::string(kObjectStoreErrorDomain), status,
                         plain ? code : "HTTP " + std::to_string(status)};
}
