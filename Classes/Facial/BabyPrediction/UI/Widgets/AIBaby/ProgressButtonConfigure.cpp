/*
 * Sets up a progress button in one call, choosing its type from the unlock ids that
 * RewardADManager's shared instance holds. The token is read once per call, so a button configured
 * before the token arrives keeps its steady type until configure runs again.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/ProgressButtonConfigure.h"

#include <algorithm>

#include "Classes/RewardAd/RewardADManager.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"

namespace ProgressButtonExtension {

bool babyUnlocked() {
    const auto& ids = RewardADManager::shared().unlockIds;
    return std::find(ids.begin(), ids.end(), kBabyUnlockToken) != ids.end();
}

void configure(ProgressButton& button,
               std::string_view normalKey,
               std::string_view animationKey,
               std::weak_ptr<ProgressButtonDelegate> delegate,
               bool isHideProcessChangeLabel,
               std::optional<gfx::Font> font,
               bool isBackflow,
               double normalStep) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    button.setType(babyUnlocked() ? ProgressType::Progress_Request : ProgressType::Progress_Normal);
    button.setNormalString(localizedString(normalKey));
    button.setAnimationString(localizedString(animationKey));
    button.setNormalStep(normalStep);
    button.setIsHideProcessChangeLabel(isHideProcessChangeLabel);
    button.setCustomizeFont(font.value_or(gfx::Font::system(18)));
    button.setIsBackflow(isBackflow);
    button.setDelegate(std::move(delegate));
    // Comes last, so the resting look is applied to a button that already has its type, texts,
    // font and flags.
    button.finishProgress();
}

}  // namespace ProgressButtonExtension
