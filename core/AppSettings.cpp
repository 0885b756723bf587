/*
 * Answers questions about the app's language, texts, version and configuration, mainly from the
 * main bundle's information dictionary. For a text, localizedString() asks languageBundle(), which
 * depends on appLanguageCode() and the supported list, and falls back to a second table whose
 * entries may be Base64. localizedFormat() then fills in the arguments. Nothing mutable is kept
 * here, and missing or mistyped dictionary entries lead to a fixed default or an empty result.
 */
#include "core/AppSettings.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "platform/foundation/Base64.h"
#include "platform/foundation/DeviceInfo.h"

namespace {

constexpr std::int64_t kMissingBuildNumber = 5000;
constexpr const char* kHandleTable = "Handle";

// Maps language codes to the ones used here, for instance old "iw" to "he". The table is built on
// first use and then shared.
const std::map<std::string, std::string, std::less<>>& languageAliases() {
    static const std::map<std::string, std::string, std::less<>> aliases = {
        {"in", "id"}, {"iw", "he"}, {"ji", "yi"},  {"jw", "jv"},
        {"mo", "ro"}, {"nb", "no"}, {"tl", "fil"}, {"yue", "zh"},
    };
    return aliases;
}

std::optional<std::string> infoText(const char* key) {
    const auto& info = foundation::Bundle::main()->infoDictionary();
    auto it = info.find(key);
    // The type is checked because get<std::string>() throws on an entry of another type, such as a
    // number.
    if (it == info.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

bool isBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The whole-text match of ^([A-Za-z0-9+/]{4})*([A-Za-z0-9+/]{4}|[A-Za-z0-9+/]{3}=|[A-Za-z0-9+/]{2}==)$,
// written out so that long texts cost no backtracking: groups of four, the last one possibly padded.
bool looksLikeBase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) {
        return false;
    }
    // The length is at least 4 here, so this cannot wrap around. For 8 characters the loop checks
    // the first 4 and the code below the last 4; "=" fails in the loop, so padding can stand only
    // at the end.
    const std::size_t body = text.size() - 4;
    for (std::size_t i = 0; i < body; ++i) {
        if (!isBase64Character(text[i])) {
            return false;
        }
    }
    const auto last = text.substr(body);
    if (!isBase64Character(last[0]) || !isBase64Character(last[1])) {
        return false;
    }
    // A "=" in third place needs another in fourth: "QQ==" passes and "QQ=Q" does not.
    if (last[2] == '=') {
        return last[3] == '=';
    }
    return isBase64Character(last[2]) && (last[3] == '=' || isBase64Character(last[3]));
}

// Decodes each sequence and checks the resulting code point: C3 A9 gives 3 << 6 | 0x29 = 0xE9,
// which is accepted. Empty input counts as valid.
bool isValidUtf8(const foundation::Bytes& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t c = bytes[i];
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte must lie inside the buffer; without this test a cut-off
        // sequence would be read past its end.
        if (i + extra >= bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                return false;
            }
            cp = cp << 6 | (bytes[i + k] & 0x3F);
        }
        // Each length has a lowest code point, so C0 80, which decodes to 0, is refused as
        // overlong. Surrogates and values above 0x10FFFF are not valid in UTF-8 either.
        const bool overlong =
            (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string replaceEscapedLineBreaks(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            // Skips the "n" as well, so the two characters become one line break. A backslash at
            // the very end is copied unchanged.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

const std::vector<std::string>& appSupportedLanguages() {
    static const std::vector<std::string> languages = {"en", "ja", "zh", "zh-TW", "th",
                                                       "es", "ko", "pt", "ru",    "fr"};
    return languages;
}

std::string appLanguageCode() {
    const auto preferred = foundation::DeviceInfo::current().preferredLanguages();
    if (preferred.empty()) {
        return "en";
    }
    // Keeps the part before the first hyphen, or the whole text if there is none: "nb-NO" becomes
    // "nb", which the alias table turns into "no".
    std::string code = preferred.front().substr(0, preferred.front().find('-'));
    if (auto it = languageAliases().find(code); it != languageAliases().end()) {
        code = it->second;
    }
    return code;
}

std::shared_ptr<foundation::Bundle> languageBundle() {
    auto main = foundation::Bundle::main();
    if (stringArrayContains(appSupportedLanguages(), appLanguageCode())) {
        return main;
    }
    // An unsupported language gets the English resources. If they are missing or do not open, the
    // main bundle serves, so callers have a bundle in either case.
    if (auto path = main->pathForResource("en", "lproj")) {
        if (auto english = foundation::Bundle::open(*path)) {
            return english;
        }
    }
    return main;
}

std::string fillFormat(std::string_view format, std::initializer_list<std::string_view> arguments) {
    std::string out;
    out.reserve(format.size());
    // Only "%@" advances this position; numbered placeholders pick their argument directly. With
    // "a" and "b", "%2$@ of %1$@" gives "b of a".
    auto next = arguments.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '@') {
                // When the arguments have run out, the placeholder is still skipped and leaves
                // nothing in the text.
                if (next != arguments.end()) {
                    out.append(*next);
                    ++next;
                }
                ++i;
                continue;
            }
            // "%<digits>$@": the argument of that number.
            std::size_t end = i + 1;
            while (end < format.size() && format[end] >= '0' && format[end] <= '9') {
                ++end;
            }
            if (end > i + 1 && end + 1 < format.size() && format[end] == '$' && format[end + 1] == '@') {
                std::size_t number = 0;
                // Stops as soon as the number exceeds the argument count, so a long run of digits
                // cannot overflow. With two arguments "%12$@" reaches 12, fails the range test
                // below and is dropped, as is "%0$@".
                for (std::size_t d = i + 1; d < end && number <= arguments.size(); ++d) {
                    number = number * 10 + static_cast<std::size_t>(format[d] - '0');
                }
                if (number >= 1 && number <= arguments.size()) {
                    out.append(*(arguments.begin() + (number - 1)));
                }
                i = end + 1;
                continue;
            }
            if (format[i + 1] == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
        }
        // Ordinary characters arrive here, and so does a "%" that starts no known placeholder:
        // "%d" and a final "%" stay as written.
        out.push_back(format[i]);
    }
    return out;
}

std::string localizedFormat(std::string_view key, std::initializer_list<std::string_view> arguments) {
    return fillFormat(localizedString(key), arguments);
}

std::string localizedString(std::string_view key, std::string_view value, std::string_view table) {
    const auto bundle = languageBundle();
    std::string first = bundle->localizedString(key, value, table);
    // Getting the key back is taken as "not found" and leads to the second table; any other text
    // is returned unchanged.
    if (first != key) {
        return first;
    }
    std::string handled = bundle->localizedString(key, first, kHandleTable);
    if (looksLikeBase64(handled)) {
        if (auto decoded = foundation::base64Decode(handled, foundation::Base64Alphabet::Standard)) {
            // Short words can pass as Base64: "Save" decodes to 49 AB DE, which is not UTF-8, so
            // the text itself is kept. Escaped line breaks are replaced on this branch only, not
            // in texts that do not look like Base64.
            std::string text = isValidUtf8(*decoded) ? foundation::stringFromBytes(*decoded) : handled;
            return replaceEscapedLineBreaks(std::move(text));
        }
    }
    return handled;
}

std::string appBundleName() {
    return infoText("CFBundleName").value_or("unknown");
}

std::int64_t appBuildNumber() {
    const auto text = infoText("CFBundleVersion");
    if (!text || text->empty()) {
        return kMissingBuildNumber;
    }
    std::string_view digits = *text;
    // std::from_chars accepts no leading plus, so it is removed by hand. "+12" gives 12, but "+-5"
    // is refused, as it would otherwise be read as -5.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '-') {
            return kMissingBuildNumber;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
    // The whole text has to be a number that fits: "1.2" stops at the dot and a value beyond 64
    // bits reports an error, so both give the default.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return kMissingBuildNumber;
    }
    return value;
}

std::string appShortVersion() {
    return infoText("CFBundleShortVersionString").value_or("V1.0_notfound");
}

std::optional<nlohmann::json> infoPlistConfigs() {
    const auto& info = foundation::Bundle::main()->infoDictionary();
    auto it = info.find("configs");
    if (it == info.end() || !it->is_object()) {
        return std::nullopt;
    }
    // Returns a copy, so the caller's value does not depend on the dictionary.
    return *it;
}

bool infoPlistConfigBool(std::string_view key) {
    const auto configs = infoPlistConfigs();
    if (!configs) {
        return false;
    }
    auto it = configs->find(key);
    // Only a real boolean true counts; the number 1 or the string "true" gives false.
    return it != configs->end() && it->is_boolean() && it->get<bool>();
}

bool isTestService() {
    return infoPlistConfigBool("isTestService");
}

bool isShowLog() {
    return infoPlistConfigBool("isShowLog");
}

// Compares whole texts with case, so "zh" does not match "zh-TW".
bool stringArrayContains(const std::vector<std::string>& list, std::string_view text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

bool nsStringArrayContains(const nlohmann::json& list, std::string_view text) {
    if (!list.is_array()) {
        return false;
    }
    return std::any_of(list.begin(), list.end(), [&](const nlohmann::json& entry) {
        // Entries that are not strings are passed over; without the type test get<std::string>()
        // would throw on them.
        return entry.is_string() && entry.get<std::string>() == text;
    });
}
