/*
 * Keeps header fields in a plain vector and searches it from the front, so order and original
 * spelling survive and a lookup takes time in proportion to the number of fields. add() and set()
 * work on the first field whose name matches, while append() skips the search and can leave
 * several fields of one name.
 */
#include "platform/net/HTTPHeaders.h"

#include <algorithm>

namespace net {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

HTTPHeaders::HTTPHeaders(std::initializer_list<Field> fields) {
    for (const auto& [name, value] : fields) {
        // Goes through add(), so a name repeated in the list, in whatever case, ends up as one
        // combined field: "a" and "b" become "a, b".
        add(name, value);
    }
}

std::optional<std::string> HTTPHeaders::value(std::string_view name) const {
    for (const auto& [fieldName, fieldValue] : fields_) {
        if (equalsIgnoringCase(fieldName, name)) {
            return fieldValue;
        }
    }
    return std::nullopt;
}

void HTTPHeaders::set(std::string_view name, std::string_view value) {
    auto first = std::find_if(fields_.begin(), fields_.end(),
                              [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
    if (first == fields_.end()) {
        fields_.emplace_back(std::string(name), std::string(value));
        return;
    }
    // Only the value changes; the field keeps the spelling of its name. Later duplicates are then
    // erased, starting just after this one.
    first->second = std::string(value);
    fields_.erase(std::remove_if(std::next(first), fields_.end(),
                                 [&](const Field& f) { return equalsIgnoringCase(f.first, name); }),
                  fields_.end());
}

void HTTPHeaders::add(std::string_view name, std::string_view value) {
    for (auto& [fieldName, fieldValue] : fields_) {
        if (equalsIgnoringCase(fieldName, name)) {
            fieldValue += ", ";
            fieldValue += value;
            return;
        }
    }
    fields_.emplace_back(std::string(name), std::string(value));
}

void HTTPHeaders::append(std::string_view name, std::string_view value) {
    fields_.emplace_back(std::string(name), std::string(value));
}

void HTTPHeaders::remove(std::string_view name) {
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(),
                                 [&](const Field& f) { return equalsIgnoringCase(f.first, name); }),
                  fields_.end());
}

}  // namespace net
