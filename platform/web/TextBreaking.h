#pragma once

#include <functional>
#include <string_view>

namespace web {

// Cuts the text of an HTML text node into the parts the layout engine places as unbreakable boxes:
// words, and each white-space character on its own.
//
// litehtml breaks lines only between such boxes, and it finds them by white space alone, so text
// in scripts written without spaces (Chinese, Japanese, Thai, Lao, Khmer, Burmese) would stay one
// box as wide as the paragraph. A run of non-space text that holds such characters is therefore
// cut at every line-break opportunity that ICU's line breaker finds: between ideographs and kana
// (never before closing punctuation such as "。" or after opening brackets), and between Thai words
// by its dictionary. Runs of other scripts stay whole words, so Latin text breaks exactly as before.
//
// Parts are views into text, in order; together with the spaces they cover it exactly.
void splitTextForLineBreaking(std::string_view text,
                              const std::function<void(std::string_view word)>& onWord,
                              const std::function<void(std::string_view space)>& onSpace);

// Whether a character belongs to a script written without spaces between words.
[[nodiscard]] bool breaksWithoutSpaces(char32_t c);

}  // namespace web
