#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// HTTP header fields in the order they were added, looked up without regard to case as HTTP
// requires ("content-type" finds "Content-Type"). A value type.
class HTTPHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HTTPHeaders() = default;
    HTTPHeaders(std::initializer_list<Field> fields);

    // The value of the first field of that name.
    [[nodiscard]] std::optional<std::string> value(std::string_view name) const;
    [[nodiscard]] bool contains(std::string_view name) const { return value(name).has_value(); }
    // Replaces every field of that name by one field with this value (at the first one's place).
    void set(std::string_view name, std::string_view value);
    // Adds to the field: a field of that name that already exists gets ", value" appended, the way
    // repeated header fields combine in HTTP; otherwise a new field is added at the end.
    void add(std::string_view name, std::string_view value);
    // Adds a separate field even when one of that name exists (response headers as received).
    void append(std::string_view name, std::string_view value);
    void remove(std::string_view name);

    [[nodiscard]] const std::vector<Field>& fields() const { return fields_; }
    [[nodiscard]] bool empty() const { return fields_.empty(); }
    [[nodiscard]] std::size_t size() const { return fields_.size(); }

    bool operator==(const HTTPHeaders&) const = default;

private:
    std::vector<Field> fields_;
};

// ASCII case-insensitive equality, as header names compare.
[[nodiscard]] bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace net
