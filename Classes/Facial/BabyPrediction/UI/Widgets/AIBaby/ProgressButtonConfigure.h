#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "Classes/Common/UI/Widget/ProgressButton.h"
#include "platform/graphics/Font.h"

// How the baby screens set up their progress buttons. The fill's type follows the baby unlock
// token ("unlock_baby_once" in RewardADManager's unlockIds): a request fill that waits for the
// server with the token, a steady fill without it. The token lives with the rewarded ads, a tier
// above the UI kit, so this part of the button lives with the feature that knows the token.
namespace ProgressButtonExtension {

inline constexpr const char* kBabyUnlockToken = "unlock_baby_once";

// Whether the baby unlock token is held now.
[[nodiscard]] bool babyUnlocked();

// The type from the token, the two texts localised from their keys, the step, the percentage flag,
// the font (the 18-point system font when none), the backwards flag and the delegate (weakly);
// then the button's resting look (finishProgress). Main thread only.
void configure(ProgressButton& button,
               std::string_view normalKey,
               std::string_view animationKey,
               std::weak_ptr<ProgressButtonDelegate> delegate,
               bool isHideProcessChangeLabel,
               std::optional<gfx::Font> font,
               bool isBackflow,
               double normalStep);

}  // namespace ProgressButtonExtension
