/*
 * Reads the announced body length out of the stored header fields.
 */
#include "platform/net/HTTPURLResponse.h"

#include <charconv>

namespace net {

long long HTTPURLResponse::expectedContentLength() const {
    const auto text = headers_.value("Content-Length");
    if (!text) {
        return -1;
    }
    long long length = -1;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), length);
    // The whole text must be one number from 0 up: "12abc" and "12, 12" give -1.
    if (error != std::errc{} || end != text->data() + text->size() || length < 0) {
        return -1;
    }
    return length;
}

}  // namespace net
