#pragma once

#include <optional>
#include <string>
#include <string_view>

// The baby's gender as the prediction screen offers it; its raw value is the text the templates
// and the events use.
enum class babyGenderType { boy, girl, surprise };

[[nodiscard]] std::string_view rawValue(babyGenderType gender);
// Only the exact raw texts ("Boy", "Girl", "surprise") name a gender.
[[nodiscard]] std::optional<babyGenderType> babyGenderTypeFromRawValue(std::string_view raw);

// The gender the prediction screen chose last (only ever boy or girl), read by the result screen.
// One value per environment. Main thread.
[[nodiscard]] babyGenderType selectedBabyGender();
void setSelectedBabyGender(babyGenderType gender);
