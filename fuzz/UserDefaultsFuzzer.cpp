// The user-defaults file of a home folder: whatever the file holds, the store reads it without harm,
// answers every typed read, and once it has written itself back a fresh store reads exactly what the
// first one held. A file that is a JSON object is taken as it is.

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "fuzz/support/FuzzSupport.h"
#include "platform/foundation/UserDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto home = fuzzsupport::scratchFolder() / "home";
    std::filesystem::remove_all(home);
    const auto folder = home / "Library" / "Preferences";
    std::filesystem::create_directories(folder);
    const auto file = folder / "fuzz.json";
    const auto text = fuzzsupport::textOf(data, size);
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));

    foundation::UserDefaults first(file);
    const nlohmann::json held = first.dictionaryRepresentation();
    FUZZ_CHECK(held.is_object());
    const auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        FUZZ_CHECK(held == parsed);
    }
    for (const auto& [key, value] : held.items()) {
        (void)first.boolForKey(key);
        (void)first.integerForKey(key);
        (void)first.doubleForKey(key);
        (void)first.stringForKey(key);
        (void)first.dataForKey(key);
        (void)first.dateForKey(key);
        (void)first.arrayForKey(key);
        (void)first.dictionaryForKey(key);
    }

    first.set("fuzz.written", std::string_view("probe"));
    const foundation::UserDefaults second(file);
    FUZZ_CHECK(second.dictionaryRepresentation() == first.dictionaryRepresentation());
    FUZZ_CHECK(second.stringForKey("fuzz.written") == "probe");
    return 0;
}
