// URL texts: one that parses keeps its text, parses again to the same parts, and has a request
// target; percent-encoding any text gives one that decodes back to it.

#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/net/URL.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzzsupport::textOf(data, size);
    if (const auto url = net::URL::parse(text)) {
        FUZZ_CHECK(url->absoluteString() == text);
        const auto again = net::URL::parse(url->absoluteString());
        FUZZ_CHECK(again && again->scheme() == url->scheme() && again->host() == url->host() &&
                   again->port() == url->port() && again->path() == url->path() &&
                   again->query() == url->query() && again->fragment() == url->fragment() &&
                   again->user() == url->user() && again->password() == url->password());
        FUZZ_CHECK(!url->scheme().empty());
        for (const char c : url->scheme()) {
            FUZZ_CHECK(!(c >= 'A' && c <= 'Z'));
        }
        (void)url->effectivePort();
        const std::string target = url->requestTarget();
        FUZZ_CHECK(!target.empty() && (target[0] == '/' || url->path().size() > 0));
    }
    (void)net::percentDecode(text);
    for (const auto set : {net::URLCharacterSet::Unreserved, net::URLCharacterSet::Path,
                           net::URLCharacterSet::Query, net::URLCharacterSet::Host}) {
        FUZZ_CHECK(net::percentDecode(net::percentEncode(text, set)) == std::string(text));
    }
    return 0;
}
