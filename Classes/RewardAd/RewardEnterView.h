#pragma once

#include <functional>
#include <memory>

#include "Classes/RewardAd/RewardEnter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

// The ready-made "unlock once by watching a video" button that feature screens embed under a locked
// result. A tap opens the rewarded-video screen for `enter` over the top controller and hands it the
// two closures. Whether to show the view at all is the embedder's call (RewardADManager's policy).
//
// The contents are built one main-queue turn after creation, so that an embedder can set `enter`,
// the button size and the closures right after making the view. Main thread.
class RewardEnterView : public ui::View {
public:
    static constexpr const char* kButtonImageName = "reward_bg";
    static constexpr const char* kIconImageName = "reward_btn_icon";
    static constexpr const char* kTitleKey = "Unlock_Once_By_Ad";
    static constexpr double kIconSide = 33;
    static constexpr double kIconToTitle = 9;
    static constexpr double kHolderInset = 20;
    static constexpr double kTitleFontSize = 17;

    RewardEnterView();
    explicit RewardEnterView(const gfx::Rect& frame);
    explicit RewardEnterView(ui::FromInterfaceFile);

    void clickWatchAd();

    [[nodiscard]] const std::shared_ptr<ui::Button>& watchButton() const { return watchButton_; }

    std::function<void()> fullWatchBlock;
    std::function<void()> notFullWatchBlock;
    RewardEnter enter = RewardEnter::Unknow;
    float btnW = 345;
    float btnH = 60;

private:
    void scheduleBuild();
    void buildContents();

    // Owned by the view, so a view gone before its turn cancels the build.
    foundation::TaskHandle build_;
    std::shared_ptr<ui::Button> watchButton_;
};
