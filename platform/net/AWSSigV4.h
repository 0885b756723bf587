#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The pieces of AWS Signature Version 4 that the URL session prepares before libcurl signs a request
// (see AWSSigV4Signing in URLRequest.h). Public so they can be tested on their own. Stateless and
// thread-safe.
namespace net::sigv4 {

// The payload hash of "x-amz-content-sha256": 64 lowercase hexadecimal digits.
[[nodiscard]] std::string sha256Hex(std::span<const std::uint8_t> bytes);

// The query in the order and spelling of the canonical request. libcurl 7.88 signs the query exactly
// as written, while the store computes the canonical form (parameters sorted by name and then
// value, each name and value percent-encoded with upper-case hexadecimal and only letters, digits
// and "-._~" left as they are, "=" after every name). Sending the canonical form itself makes both
// sides sign the same text. "+" is taken as a literal plus sign. None when a "%" is not followed by
// two hexadecimal digits.
[[nodiscard]] std::optional<std::string> canonicalQuery(std::string_view query);

// A region or service name that can go into libcurl's "aws:amz:<region>:<service>" parameter:
// letters, digits and "-", not empty.
[[nodiscard]] bool isPlainName(std::string_view name);

}  // namespace net::sigv4
