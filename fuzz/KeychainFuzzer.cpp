// The keychain file of a home folder: whatever it holds, the keychain reads it without harm, and once
// it has written itself back a fresh keychain finds every item the first one found.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/support/FuzzSupport.h"
#include "platform/foundation/Keychain.h"

namespace {

// The (service, account) pairs the file names, read independently of the keychain.
std::vector<std::pair<std::string, std::string>> namedItems(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> names;
    const auto document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object() || !document.contains("items") ||
        !document["items"].is_object()) {
        return names;
    }
    for (const auto& [service, accounts] : document["items"].items()) {
        if (accounts.is_object()) {
            for (const auto& [account, value] : accounts.items()) {
                names.emplace_back(service, account);
            }
        }
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto home = fuzzsupport::scratchFolder() / "home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const auto file = home / "keychain.json";
    const auto text = fuzzsupport::textOf(data, size);
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    // As the keychain itself keeps it, so opening it reports nothing.
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    foundation::Keychain first(file);
    const auto names = namedItems(text);
    std::vector<std::optional<Bytes>> found;
    for (const auto& [service, account] : names) {
        found.push_back(first.get(service, account));
        (void)first.getString(service, account);
    }

    FUZZ_CHECK(first.set("fuzz.service", "fuzz.account", std::string_view("probe")));
    const foundation::Keychain second(file);
    FUZZ_CHECK(second.getString("fuzz.service", "fuzz.account") == "probe");
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].first != "fuzz.service") {
            FUZZ_CHECK(second.get(names[i].first, names[i].second) == found[i]);
        }
    }
    return 0;
}
