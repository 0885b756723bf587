#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/Common/UI/Widget/ScaleEffectButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The wide gradient pill of baby similarity: the entry screen's generate button and each result
// card's save button. A tap runs `unlockBlock` (owners capture themselves weakly); without one a
// tap does nothing. The icon slot in front of the title is hidden and collapsed by every owner.
//
// The gradient is laid in at the first layout pass that finds the pill with a size and keeps that
// size (the gradient helper refuses a second layer), so owners give the pill its final size before
// it is first laid out.
// Made only with make(title), which wires the tap; main thread.
class BabyVipButton : public ui::View {
    struct Key {};

public:
    static constexpr const char* kStartHex = "5F71FF";
    static constexpr const char* kEndHex = "B157F6";
    static constexpr double kPillHeight = 60;
    static constexpr double kPillSideInset = 24;
    static constexpr double kContentHeight = 33;
    static constexpr double kIconToTitle = 7;
    static constexpr double kTitleFontSize = 18;

    [[nodiscard]] static std::shared_ptr<BabyVipButton> make(std::string title);
    BabyVipButton(Key, std::string title);

    void unlockClick();
    void layoutSubviews() override;

    // Hides the icon slot and collapses it to 0 × 0 at the content's left, so only the title shows.
    void collapseIcon();

    [[nodiscard]] const std::string& title() const { return title_; }
    [[nodiscard]] const std::shared_ptr<ScaleEffectButton>& unlockButton() const { return unlockButton_; }
    [[nodiscard]] const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }

    std::function<void()> unlockBlock;

private:
    const std::string title_;
    std::shared_ptr<ScaleEffectButton> unlockButton_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> titleLab_;
};
