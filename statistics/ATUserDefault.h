#pragma once

#include <string_view>

// Stored times of the statistics library ("time_101", "time_104", "time_105"): seconds since 1970 as
// floating-point numbers in the app's user defaults. Callable from any thread.
class ATUserDefault {
public:
    ATUserDefault() = delete;

    // Stores the current time (the process clock) under `key`.
    static void saveDateWithKey(std::string_view key);
    // The time stored under `key`; 0 when none.
    [[nodiscard]] static double readDateWithKey(std::string_view key);
};
