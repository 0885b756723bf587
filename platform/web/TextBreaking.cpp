#include "platform/web/TextBreaking.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

namespace web {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Decodes the UTF-8 character at text[i] and moves i past it; a malformed byte counts as one
// character of its own (U+FFFD), so no input can stall the scan.
char32_t nextCharacter(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 1;
    char32_t c = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0x80) {
        ++i;
        return 0xFFFD;
    }
    if (i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const auto continuation = static_cast<unsigned char>(text[i + k]);
        if ((continuation & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (continuation & 0x3F);
    }
    i += length;
    return c;
}

char32_t characterAt(std::string_view text, std::size_t i) {
    return nextCharacter(text, i);
}

// The character that ends just before byte offset `end` (a boundary ICU reported, so the start of
// a character).
char32_t characterBefore(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    return nextCharacter(text, start);
}

struct BreakIteratorDeleter {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
struct TextDeleter {
    void operator()(UText* text) const { utext_close(text); }
};

// One line-break iterator per thread: opening one loads ICU's rules and dictionaries.
UBreakIterator* lineBreaker() {
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorDeleter> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UBreakIterator, BreakIteratorDeleter> made(
            ubrk_open(UBRK_LINE, "", nullptr, 0, &status));
        if (U_FAILURE(status)) {
            made.reset();
        }
        return made;
    }();
    return iterator.get();
}

void splitRun(std::string_view run, const std::function<void(std::string_view)>& onWord) {
    UBreakIterator* breaker = lineBreaker();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, TextDeleter> text(
        utext_openUTF8(nullptr, run.data(), static_cast<int64_t>(run.size()), &status));
    if (breaker == nullptr || U_FAILURE(status)) {
        onWord(run);
        return;
    }
    ubrk_setUText(breaker, text.get(), &status);
    if (U_FAILURE(status)) {
        onWord(run);
        return;
    }
    // With UTF-8 text, ICU's boundaries are byte offsets. A boundary between two characters of
    // scripts that use spaces (inside "C++" or a Latin word in a Chinese sentence) is not taken:
    // such text breaks at its spaces, as it would anywhere else.
    std::int32_t start = ubrk_first(breaker);
    for (std::int32_t end = ubrk_next(breaker); end != UBRK_DONE; end = ubrk_next(breaker)) {
        const auto at = static_cast<std::size_t>(end);
        if (at < run.size() && !breaksWithoutSpaces(characterBefore(run, at)) &&
            !breaksWithoutSpaces(characterAt(run, at))) {
            continue;
        }
        if (end > start) {
            onWord(run.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
        }
        start = end;
    }
    if (static_cast<std::size_t>(start) < run.size()) {
        onWord(run.substr(static_cast<std::size_t>(start)));
    }
}

}  // namespace

bool breaksWithoutSpaces(char32_t c) {
    return (c >= 0x0E00 && c <= 0x0EFF)        // Thai, Lao
           || (c >= 0x1000 && c <= 0x109F)     // Myanmar
           || (c >= 0x1780 && c <= 0x17FF)     // Khmer
           || (c >= 0x2E80 && c <= 0x2FDF)     // CJK radicals, Kangxi radicals
           || (c >= 0x3000 && c <= 0x30FF)     // CJK punctuation, hiragana, katakana
           || (c >= 0x3100 && c <= 0x31FF)     // bopomofo, kana extensions
           || (c >= 0x3200 && c <= 0x9FFF)     // enclosed CJK, compatibility, extension A, unified ideographs
           || (c >= 0xF900 && c <= 0xFAFF)     // compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)     // CJK compatibility forms
           || (c >= 0xFF00 && c <= 0xFFEF)     // full-width and half-width forms
           || (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographic planes
}

void splitTextForLineBreaking(std::string_view text,
                              const std::function<void(std::string_view word)>& onWord,
                              const std::function<void(std::string_view space)>& onSpace) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (isSpace(text[i])) {
            onSpace(text.substr(i, 1));
            ++i;
            continue;
        }
        const std::size_t start = i;
        bool needsBreaker = false;
        while (i < text.size() && !isSpace(text[i])) {
            needsBreaker = breaksWithoutSpaces(nextCharacter(text, i)) || needsBreaker;
        }
        const std::string_view run = text.substr(start, i - start);
        if (needsBreaker) {
            splitRun(run, onWord);
        } else {
            onWord(run);
        }
    }
}

}  // namespace web
