#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Common/Grade/GradeUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The app's own two-page rating alert over the current screen. Page one asks whether the user likes
// the app: "like" closes it and asks for the system review; "dislike" turns to page two (the general
// kind) or closes and hands back to the palm-analysis screen (the hand kind). Page two offers four
// reasons; submit opens the feedback screen with the chosen ones (the fourth, "other", is never in
// the text) and marks that feedback was given; "not now" leaves. Every button reports an event with
// the caller's tab code.
//
// Both pages come from the interface file "IllegalGradeAlert" (loadFromNib(), the file's first
// object); the outlets into it are weak (the alert's tree owns the views), the tag buttons, their
// check boxes and the spacing constraints are kept by the alert. Main thread only.
class IllegalGradeAlert : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "IllegalGradeAlert";
    static constexpr std::size_t kTagCount = 4;
    // The "other" reason, which the feedback text leaves out.
    static constexpr int kOtherTag = 3;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr double kFeedbackDelay = 0.1;
    static constexpr double kCornerRadius = 9;
    static constexpr double kDisabledAlpha = 0.3;

    IllegalGradeAlert();
    explicit IllegalGradeAlert(ui::FromInterfaceFile) : IllegalGradeAlert() {}

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<IllegalGradeAlert> loadFromNib();

    void awakeFromNib() override;
    void layoutSubviews() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    // Over the top-most screen, all four edges equal to its view; nothing without one.
    void show();
    [[nodiscard]] std::string feedbackText() const;
    void openFeedback() const;

    void configBtnClick(ui::Control& sender);
    void cancleBtnClick(ui::Control& sender);
    void selectedBtnClick(ui::Control& sender);
    void submitBtnClick(ui::Control& sender);
    void notNowBtnClick(ui::Control& sender);

    std::array<std::string, kTagCount> tagTitles;
    std::string tap;
    IllegalGradeType type = IllegalGradeType::NoramlIllegalGrade;
    std::weak_ptr<IllegalGradeAlertDelegate> delegate;

    std::vector<ui::layout::LayoutConstraint> selBtnSpace;
    std::vector<std::shared_ptr<ui::ImageView>> selectedIcons;
    std::vector<std::shared_ptr<ui::Button>> selectedBtns;
    std::shared_ptr<ui::GradientLayer> firstGradientLayer;
    std::shared_ptr<ui::GradientLayer> secondGradientLayer;

    [[nodiscard]] std::shared_ptr<ui::View> firstContainer() const { return firstContainer_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> firstSubContainer() const { return firstSubContainer_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> secondContainer() const { return secondContainer_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> secondSubContainer() const { return secondSubContainer_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> feedbackLabel() const { return feedbackLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> submitButton() const { return submitButton_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> likeButton() const { return likeButton_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> dislikeButton() const { return dislikeButton_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> notNowButton() const { return notNowButton_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& btnWidth() const { return btnWidth_; }

private:
    void updateSubmit();

    std::weak_ptr<ui::View> firstContainer_;
    std::weak_ptr<ui::View> firstSubContainer_;
    std::weak_ptr<ui::View> secondContainer_;
    std::weak_ptr<ui::View> secondSubContainer_;
    std::weak_ptr<ui::Label> feedbackLabel_;
    std::weak_ptr<ui::Button> submitButton_;
    std::weak_ptr<ui::Button> likeButton_;
    std::weak_ptr<ui::Button> dislikeButton_;
    std::weak_ptr<ui::Button> notNowButton_;
    ui::layout::LayoutConstraint btnWidth_;
    ui::layout::LayoutConstraint dislikeBtnLeft_;
    ui::layout::LayoutConstraint likeBtnRight_;
    ui::layout::LayoutConstraint sorrySloganLeft_;
    ui::layout::LayoutConstraint sorrySloganRight_;
    ui::layout::LayoutConstraint second_firstView_top_;
    ui::layout::LayoutConstraint selectedBtnHeight_;
};
