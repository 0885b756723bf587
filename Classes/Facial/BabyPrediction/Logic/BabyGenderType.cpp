/*
 * Converts the gender choice to and from its raw text and holds the last choice in an object
 * shared through the current environment. The reverse conversion compares against rawValue, so the
 * texts are written down once.
 */
#include "Classes/Facial/BabyPrediction/Logic/BabyGenderType.h"

#include <memory>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

namespace {

struct SelectedBabyGender {
    // The answer of selectedBabyGender until a first choice is set.
    babyGenderType value = babyGenderType::boy;
};

SelectedBabyGender& selected() {
    return foundation::Environment::current().shared<SelectedBabyGender>(
        +[] { return std::make_unique<SelectedBabyGender>(); });
}

}  // namespace

std::string_view rawValue(babyGenderType gender) {
    switch (gender) {
        case babyGenderType::boy:
            return "Boy";
        case babyGenderType::girl:
            return "Girl";
        case babyGenderType::surprise:
            return "surprise";
    }
    return "";
}

std::optional<babyGenderType> babyGenderTypeFromRawValue(std::string_view raw) {
    // A new enumerator must join this list as well, or its text would give nullopt.
    for (auto gender : {babyGenderType::boy, babyGenderType::girl, babyGenderType::surprise}) {
        if (rawValue(gender) == raw) {
            return gender;
        }
    }
    return std::nullopt;
}

babyGenderType selectedBabyGender() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return selected().value;
}

void setSelectedBabyGender(babyGenderType gender) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    selected().value = gender;
}
