#pragma once

#include <memory>

#include "Classes/RewardAd/RewardEnterView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The overlay over a locked article: the "lock_bg" picture along its foot and the rewarded-video
// entry above it. A plain view keeps every touch that lands on it, so the page under it cannot be
// scrolled until the detail screen removes it. The entry's foot sits higher while the screen shows a banner
// (relayEntry). Main thread only.
class ArticleAdLockView : public ui::View {
public:
    static constexpr const char* kImageName = "lock_bg";
    static constexpr double kSideInset = 15;

    explicit ArticleAdLockView(const gfx::Rect& frame = {});
    explicit ArticleAdLockView(ui::FromInterfaceFile) : ArticleAdLockView() {}

    // The entry's distance above the overlay's foot: with or without a banner, on a tall screen or not.
    [[nodiscard]] static double entryBottomOffset(bool withBanner);
    void relayEntry(bool withBanner);

    const std::shared_ptr<RewardEnterView> unlockBtn;
    const std::shared_ptr<ui::ImageView> lockImageView;

private:
    ui::layout::LayoutConstraint entryBottom_;
};
