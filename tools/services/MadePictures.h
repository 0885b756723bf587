#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// The pictures the stand-in made (generated babies, aged faces), served back at
// "/results/<name>" until the stand-in stops. Kept in memory by name; a name is the digest of the
// inputs that made the picture, so the same request always names the same bytes. Thread-safe.
class MadePictures {
public:
    static constexpr std::string_view kPrefix = "/results/";

    // Keeps the bytes under `name` ("<digest>.jpg") and answers the path that serves them.
    std::string add(const std::string& name, std::string bytes);
    // The bytes a request path names; none for any other path.
    [[nodiscard]] std::optional<std::string> find(std::string_view path) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> pictures_;
};

}  // namespace services
