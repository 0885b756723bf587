/*
 * Reads both values through one helper that writes a default back before returning it, so the next
 * read finds an integer in the store.
 */
#include "Classes/BrainTwists/HitPointTool.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Only a stored integer counts; a fraction or a text is replaced by the default.
std::int64_t storedOrDefault(const char* key, std::int64_t fallback) {
    auto& defaults = foundation::UserDefaults::standard();
    const auto stored = defaults.objectForKey(key);
    if (stored && stored->is_number_integer()) {
        return stored->get<std::int64_t>();
    }
    defaults.set(key, fallback);
    return fallback;
}

}  // namespace

std::int64_t HitPointTool::powerValue() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return storedOrDefault(kPowerValueKey, kDefaultPower);
}

std::int64_t HitPointTool::remainTime() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // powerValue() may itself store its default here. At 4 points the countdown is still read; 5
    // exceeds kFullAbove and gives 0.
    if (powerValue() > kFullAbove) {
        return 0;
    }
    return storedOrDefault(kRemainTimeKey, kDefaultRemainTime);
}
