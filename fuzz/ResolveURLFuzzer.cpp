// Reference resolution as the web view applies it: the input is a base URL and a reference on the
// line after it. A resolved URL always parses as net::URL and is absolute. data: URLs in either part
// are decoded too.

#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/net/URL.h"
#include "platform/web/URLResolver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [base, reference] = fuzzsupport::splitAtLineFeed(fuzzsupport::textOf(data, size));
    (void)web::urlScheme(reference);
    (void)web::isLoadableURL(reference);
    (void)web::withoutFragment(reference);
    (void)web::parseDataURL(base);
    (void)web::parseDataURL(reference);
    const auto resolved = web::resolveURL(base, reference);
    if (!resolved) {
        return 0;
    }
    FUZZ_CHECK(net::URL::parse(*resolved).has_value());
    FUZZ_CHECK(!web::urlScheme(*resolved).empty());
    return 0;
}
