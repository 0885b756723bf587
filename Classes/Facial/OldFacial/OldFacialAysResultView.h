#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The answer under the comparison: a title and a short text for the age range. Locked, the text and
// the tip under it give way to a blurred plate. Main thread.
class OldFacialAysResultView : public ui::View {
public:
    static constexpr const char* kTitleKey = "OldFacial_Answer_Title";
    static constexpr const char* kTipKey = "OldFacial_Answer_Tip";
    static constexpr const char* kBlurImageName = "old_answer_blur";
    static constexpr double kHeight = 150;

    explicit OldFacialAysResultView(const gfx::Rect& frame = {});

    // The localisation key of the answer text.
    void setAnswerKey(const std::string& key);
    [[nodiscard]] const std::string& answerKey() const { return answerKey_; }
    void setLocked(bool locked);

    bool isLock = true;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> contentLabel;
    std::shared_ptr<ui::ImageView> blurryImageView;
    std::shared_ptr<ui::Label> bottomLabel;

    void layoutSubviews() override;

private:
    std::string answerKey_;
};

// The normal layout's unlock when no rewarded video can be offered: one button that unlocks every
// age at once, so that a user whom the video policy leaves out is never locked out. Main thread.
class OldFacialUnlockButtonView : public ui::View {
public:
    static constexpr const char* kTitleKey = "OldFacial_Unlock_All";
    static constexpr double kHeight = 60;

    explicit OldFacialUnlockButtonView(const gfx::Rect& frame = {});

    std::function<void()> unlockBlock;
    std::shared_ptr<ui::Button> unlockButton;

    void layoutSubviews() override;
};
