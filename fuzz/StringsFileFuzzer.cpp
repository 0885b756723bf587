// String tables of the bundle: a table that parses, written out again as quoted entries, parses to
// the same table; a table with an error has no entries and names a line that exists.

#include <algorithm>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/foundation/StringsFile.h"

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzzsupport::textOf(data, size);
    const auto result = foundation::StringsFile::parse(text);
    if (!result.ok()) {
        FUZZ_CHECK(result.table.empty());
        // UTF-16 input counts lines after conversion, so only an upper bound that holds for both.
        FUZZ_CHECK(result.error->line >= 1 &&
                   result.error->line <=
                       static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
        return 0;
    }
    std::string written = "/* written again */\n";
    for (const auto& [key, value] : result.table) {
        written += quoted(key) + " = " + quoted(value) + ";\n";
    }
    const auto again = foundation::StringsFile::parse(written);
    FUZZ_CHECK(again.ok() && again.table == result.table);
    return 0;
}
