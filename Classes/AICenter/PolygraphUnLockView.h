#pragma once

#include <memory>

#include "Classes/RewardAd/RewardEnterView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The verdict screen, as the lock overlay sees it.
class PolygraphUnLockDelegate {
public:
    virtual ~PolygraphUnLockDelegate() = default;
    virtual void reloadAfterUnlock() = 0;
};

// The lock over a verdict when no free verdict is left: a message and the watch-a-video button; a
// fully watched video grants "PolygraphResultUnLockOnce" and has the screen reveal the verdict.
// Main thread only.
class PolygraphUnLockView : public ui::View {
public:
    PolygraphUnLockView();

    std::shared_ptr<ui::Label> contentLabel;
    std::shared_ptr<ui::ImageView> contentIV;
    std::weak_ptr<PolygraphUnLockDelegate> delegate;
    double btnTopMargin;
    std::shared_ptr<RewardEnterView> unlockBtn;

    void setup();
    void layoutActionButton();
    void layoutActionButtonCompact();
    void unlockByAd();
    void layoutSubviews() override;

    // The button's top, from the picture's bottom, in the last placement.
    [[nodiscard]] double actionButtonTop() const { return buttonTop_; }

private:
    void placeButton(double top);
    std::optional<gfx::AttributedText> appliedText_;
    double labelTop_ = 0;
    double buttonTop_ = 0;
};
