#include "platform/web/StyleText.h"

#include <cctype>
#include <utility>
#include <vector>

namespace web {

namespace {

constexpr std::string_view kSpaces = " \n\r\t";
constexpr std::size_t npos = std::string::npos;

bool isAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Appends c, keeping "/*" out of the text: a "*" after "/" is written the way the place it stands in
// allows.
void put(std::string& out, char c, std::string_view starAfterSlash) {
    if (c == '*' && !out.empty() && out.back() == '/') {
        out += starAfterSlash;
        return;
    }
    out += c;
}

// Comments out, as CSS reads them; the text that is left holds no "/*".
std::string withoutComments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == npos ? text.size() : end + 2;
            continue;
        }
        if (c == '"' || c == '\'') {
            out += c;
            ++i;
            while (i < text.size() && text[i] != '\n') {
                const char d = text[i];
                if (d == '\\' && i + 1 < text.size()) {
                    out += d;
                    put(out, text[i + 1], "\\2a ");
                    i += 2;
                    continue;
                }
                put(out, d, "\\2a ");
                ++i;
                if (d == c) {
                    break;
                }
            }
            continue;
        }
        if ((c == 'u' || c == 'U') && startsWithNoCase(text, i, "url(") &&
            (i == 0 || (!isAlnum(text[i - 1]) && text[i - 1] != '-' && text[i - 1] != '_'))) {
            std::size_t body = i + 4;
            while (body < text.size() && kSpaces.find(text[body]) != npos) {
                ++body;
            }
            if (body >= text.size() || (text[body] != '"' && text[body] != '\'')) {
                // An unquoted address is one token up to ")": a "/*" in it is part of the address.
                const std::size_t close = std::min(text.find(')', i + 4), text.size() - 1);
                for (; i <= close; ++i) {
                    put(out, text[i], "%2A");
                }
                continue;
            }
        }
        put(out, c, " *");
        ++i;
    }
    return out;
}

// Walks a style sheet the way litehtml's parser does (css::parse_stylesheet and parse_atrule),
// collecting the declaration blocks it would read and disarming the at-rules it must not follow:
// @import (nothing is fetched) and @media nested too deep. Those are renamed in place, one letter,
// so that no brace or delimiter moves and the walk stays litehtml's.
class SheetWalk {
public:
    explicit SheetWalk(std::string& text) : text_(text) {}

    std::vector<std::pair<std::size_t, std::size_t>> blocks;

    void walk(std::size_t begin, std::size_t end, int depth) {
        std::size_t pos = firstNotSpace(begin, end);
        while (pos != npos) {
            while (pos != npos && text_[pos] == '@') {
                const std::size_t start = pos;
                pos = find("{;", pos, end);
                if (pos != npos && text_[pos] == '{') {
                    pos = closeBracket(pos, end);
                }
                atRule(start, pos == npos ? end : pos + 1, depth);
                if (pos != npos) {
                    pos = firstNotSpace(pos + 1, end);
                }
            }
            if (pos == npos) {
                break;
            }
            const std::size_t open = find("{", pos, end);
            const std::size_t close = find("}", pos, end);
            if (open == npos || close == npos) {
                break;
            }
            // A "}" before the "{" makes litehtml read up to the end of the text.
            blocks.emplace_back(open + 1, close > open ? close : end);
            pos = firstNotSpace(close + 1, end);
        }
    }

private:
    void atRule(std::size_t start, std::size_t end, int depth) {
        const std::string_view rule = std::string_view(text_).substr(start, end - start);
        if (rule.starts_with("@import")) {
            text_[start + 6] = 'x';
            return;
        }
        if (!rule.starts_with("@media")) {
            return;
        }
        const std::size_t open = rule.find('{');
        if (open == npos) {
            return;
        }
        if (depth + 1 > kMaxMediaNesting) {
            text_[start + 5] = 'x';
            return;
        }
        const std::size_t close = rule.rfind('}');
        walk(start + open + 1, close == npos || close < open ? end : start + close, depth + 1);
    }

    std::size_t firstNotSpace(std::size_t from, std::size_t end) const {
        for (std::size_t i = from; i < end; ++i) {
            if (kSpaces.find(text_[i]) == npos) {
                return i;
            }
        }
        return npos;
    }

    std::size_t find(std::string_view any, std::size_t from, std::size_t end) const {
        for (std::size_t i = from; i < end; ++i) {
            if (any.find(text_[i]) != npos) {
                return i;
            }
        }
        return npos;
    }

    std::size_t closeBracket(std::size_t from, std::size_t end) const {
        int depth = 0;
        for (std::size_t i = from; i < end; ++i) {
            if (text_[i] == '{') {
                ++depth;
            } else if (text_[i] == '}' && --depth == 0) {
                return i;
            }
        }
        return npos;
    }

    std::string& text_;
};

// Marks the var() calls that stand in a custom property's value, splitting the block into
// declarations as litehtml's style::parse does (at ";" outside quotes, the name up to the first ":").
void markCustomValues(std::string_view text,
                      std::size_t begin,
                      std::size_t end,
                      std::vector<bool>& inCustomValue) {
    const std::string_view block = text.substr(begin, end - begin);
    constexpr std::string_view kDelimiters = ";\"'";
    std::size_t tokenStart = 0;
    std::size_t tokenEnd = block.find_first_of(kDelimiters);
    while (true) {
        while (tokenEnd != npos && block[tokenEnd] != ';') {
            tokenEnd = block.find(block[tokenEnd], tokenEnd + 1);
            if (tokenEnd != npos) {
                tokenEnd = block.find_first_of(kDelimiters, tokenEnd + 1);
            }
        }
        const std::string_view token =
            block.substr(tokenStart, tokenEnd == npos ? npos : tokenEnd - tokenStart);
        if (const std::size_t colon = token.find(':'); colon != npos) {
            std::string_view name = token.substr(0, colon);
            name.remove_prefix(std::min(name.size(), name.find_first_not_of(kSpaces)));
            if (name.starts_with("--")) {
                for (std::size_t at = token.find("var(", colon); at != npos;
                     at = token.find("var(", at + 1)) {
                    inCustomValue[begin + tokenStart + at] = true;
                }
            }
        }
        if (tokenEnd == npos || tokenEnd + 1 >= block.size()) {
            break;
        }
        tokenStart = tokenEnd + 1;
        tokenEnd = block.find_first_of(kDelimiters, tokenStart);
    }
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kSpaces);
    if (first == npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// Writes the var() calls so that no substitution can come back to a var() (see the header).
std::string withSafeVariables(std::string_view text, const std::vector<bool>& inCustomValue) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 4, "var(") != 0) {
            out += text[i++];
            continue;
        }
        const std::size_t close = text.find(')', i + 4);
        if (close == npos) {
            // litehtml substitutes nothing from here on.
            out += text.substr(i);
            break;
        }
        if (inCustomValue[i] || !trimmed(text.substr(i + 4, close - i - 4)).starts_with("--")) {
            out += "var-(";
            i += 4;
            continue;
        }
        out += text.substr(i, close + 1 - i);
        i = close + 1;
        if (i < text.size() && (isAlnum(text[i]) || text[i] == '(')) {
            out += ' ';
        }
    }
    return out;
}

}  // namespace

std::string prepareStyleSheet(std::string_view text) {
    std::string sheet = withoutComments(text);
    SheetWalk walk(sheet);
    walk.walk(0, sheet.size(), 0);
    std::vector<bool> inCustomValue(sheet.size(), false);
    for (const auto& [begin, end] : walk.blocks) {
        markCustomValues(sheet, begin, end, inCustomValue);
    }
    return withSafeVariables(sheet, inCustomValue);
}

std::string prepareStyleAttribute(std::string_view text) {
    const std::string declarations = withoutComments(text);
    std::vector<bool> inCustomValue(declarations.size(), false);
    markCustomValues(declarations, 0, declarations.size(), inCustomValue);
    return withSafeVariables(declarations, inCustomValue);
}

}  // namespace web
