#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The quiz cache files in the documents folder: the whole decoded reply of the last successful
// request, pretty-printed. Stateless; any thread.
namespace quizcache {

// The documents folder followed by `name`.
[[nodiscard]] std::string pathOf(std::string_view name);

// Replaces the file with the reply, atomically: a reader on another thread meets the old file or the
// new one, never half of one. A reply that cannot be written as JSON, or a failed write, goes to
// the diagnostic log and is otherwise ignored.
void store(const std::string& path, const nlohmann::json& reply);

}  // namespace quizcache
