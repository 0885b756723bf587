#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The JSON text the statistics service parses: what the platform's standard JSON writer produces
// with default options, written over nlohmann values.
//
// - Compact: no whitespace and no line breaks.
// - Texts are UTF-8 with every character outside ASCII written as itself. Escaped are the quote,
//   the backslash, "/" (as "\/", which the platform writer does and nlohmann::json's dump does not),
//   \b \f \n \r \t, and the other control characters below U+0020 as \u00XX (lower-case hex).
// - Bytes that are not valid UTF-8 never make the writer fail or throw: each maximal ill-formed
//   subsequence becomes U+FFFD, the Unicode recommendation, the same substitution a lenient decoder
//   of the text makes.
// - Objects keep the order of their value: insertion order for nlohmann::ordered_json (the records'
//   own order), key order for nlohmann::json.
// - Integers are written in decimal. A floating-point number with a whole value within ±2^53 is
//   written as an integer ("3", as the platform writer does); others in the shortest form that
//   reads back to the same double.
//
// The writer refuses, with no result, what the platform writer cannot write: a top-level value that
// is neither an array nor an object, NaN or an infinity, and binary values.
//
// Stateless; callable from any thread.
class ATJSONWriter {
public:
    ATJSONWriter() = delete;

    [[nodiscard]] static std::optional<std::string> write(const nlohmann::ordered_json& value);
    [[nodiscard]] static std::optional<std::string> write(const nlohmann::json& value);

    // One text as a JSON string literal, quotes included.
    [[nodiscard]] static std::string quote(std::string_view text);
    // The same literal, appended to `out`.
    static void appendQuoted(std::string& out, std::string_view text);
};

// Writes one flat object of texts and integers straight into `out`: the bytes write() gives for the
// same members in the same order, without building the dictionary first. A record is serialised on
// the caller's thread at every event, and building the dictionary (a node and a key per member,
// each found by a search of the members before it) cost more than the text itself.
//
// The caller names each key once; nothing checks for repeats. Not thread-safe; used on one string.
class ATJSONObjectWriter {
public:
    // Opens the object.
    explicit ATJSONObjectWriter(std::string& out);
    ATJSONObjectWriter(const ATJSONObjectWriter&) = delete;
    ATJSONObjectWriter& operator=(const ATJSONObjectWriter&) = delete;

    void text(std::string_view key, std::string_view value);
    void integer(std::string_view key, std::int64_t value);
    // Closes the object; nothing may be written after it.
    void finish();

private:
    void key(std::string_view name);

    std::string& out_;
    bool first_ = true;
};
