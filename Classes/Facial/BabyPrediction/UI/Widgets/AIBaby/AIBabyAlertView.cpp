/*
 * Builds a modal alert from a blurred backdrop, a centred panel, a wrapping message and two
 * fixed-size buttons, and passes taps on to a delegate. The constructor assembles the view tree
 * through getters that make each part on first use, so a part is built once and then shared. The
 * static factory fills in the message and delegate, then pins the alert over the parent. Each
 * layout pass refits the panel's gradient, because the panel's height is known only once the
 * message has been measured. A tap runs from the button's action through a member method to the
 * delegate, and the alert stays on screen until someone removes it.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/AIBabyAlertView.h"

#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/AttributedText.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kTextSize = 15;
// These distances and the button height add up to the panel's height: 37 + message + 30 + 41 + 27.
// A message 18 points high therefore gives a panel of 153.
constexpr double kTitleTop = 37;
constexpr double kTitleSide = 21;
constexpr double kTitleToButtons = 30;
constexpr double kButtonsBottom = 27;
constexpr double kButtonSide = 15;
constexpr double kLineSpacing = 5;
// The panel's width less the title's insets: the message wraps at it.
constexpr double kTitleWidth = 2 * AIBabyAlertView::kButtonWidth + 3 * kButtonSide - 2 * kTitleSide;

// Both buttons share this look and differ only in background image and title key. The title is
// localized while the button keeps a fixed width, so a long translation shrinks to fit.
std::shared_ptr<ui::Button> makeButton(const char* backgroundImage, const char* titleKey) {
    auto button = ui::make<ui::Button>();
    button->setBackgroundImage(ui::imageNamed(backgroundImage), ui::ControlState::normal);
    button->setTitle(localizedString(titleKey, ""), ui::ControlState::normal);
    button->setTitleColor(gfx::colors::white, ui::ControlState::normal);
    button->titleLabel()->setFont(babystyle::font(babystyle::kBook, kTextSize));
    button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    return button;
}

}  // namespace

AIBabyAlertView::AIBabyAlertView(const gfx::Rect& frame) : ui::View(frame) {
    // The backdrop goes in first so that the panel lies above it.
    addSubview(effectView());
    addSubview(bgView());
    bgView()->addSubview(titleLab());
    bgView()->addSubview(negtiveB());
    bgView()->addSubview(positiveB());
    effectView()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
    // Only the centre is pinned here. The panel takes its size from its contents: 15 + 143 + 15 +
    // 143 + 15 = 331 across, and the chain from title to button down to the bottom edge for the
    // height.
    bgView()->makeConstraints([&](ConstraintMaker& make) { make.center().equalTo(*this); });
    titleLab()->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*bgView()).offset(kTitleTop);
        make.left().equalTo(*bgView()).offset(kTitleSide);
        make.right().equalTo(*bgView()).offset(-kTitleSide);
    });
    // This button ties the title's bottom to the panel's bottom, which is what makes the panel
    // grow with the message. Dropping either the top or the bottom constraint would leave the
    // height open.
    negtiveB()->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(titleLab()->bottom()).offset(kTitleToButtons);
        make.bottom().equalTo(*bgView()).offset(-kButtonsBottom);
        make.left().equalTo(*bgView()).offset(kButtonSide);
        make.width().equalTo(kButtonWidth);
        make.height().equalTo(kButtonHeight);
    });
    // No top constraint is needed: the same height and bottom distance as the other button put the
    // two on one line.
    positiveB()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(negtiveB()->right()).offset(kButtonSide);
        make.bottom().equalTo(*bgView()).offset(-kButtonsBottom);
        make.right().equalTo(*bgView()).offset(-kButtonSide);
        make.width().equalTo(kButtonWidth);
        make.height().equalTo(kButtonHeight);
    });
}

AIBabyAlertView::AIBabyAlertView(ui::FromInterfaceFile) {
    babystyle::initFromInterfaceFileNotImplemented();
}

// Every call builds another alert, so two calls on the same parent stack two of them. The returned
// pointer is the caller's handle for removing the alert later.
std::shared_ptr<AIBabyAlertView> AIBabyAlertView::show(
    ui::View& parent,
    const std::string& title,
    const std::shared_ptr<AIBabyAlertViewDelegate>& delegate) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto alert = ui::make<AIBabyAlertView>();
    alert->titleLab()->setText(title);
    alert->del = delegate;
    gfx::ParagraphStyle paragraph;
    paragraph.lineSpacing = kLineSpacing;
    alert->titleLab()->setAttributedText(gfx::AttributedText(title, {}, paragraph));
    // The paragraph style above sets only the line spacing, so centring is applied after the
    // attributed text is in place.
    alert->titleLab()->setTextAlignment(gfx::TextAlignment::center);
    // The alert joins the parent before it is constrained, since the edge constraints relate the
    // two views.
    parent.addSubview(alert);
    alert->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(parent); });
    return alert;
}

const std::shared_ptr<ui::Label>& AIBabyAlertView::titleLab() {
    if (!titleLab_) {
        titleLab_ = babystyle::label(babystyle::kBook, kTextSize, gfx::colors::white,
                                     gfx::TextAlignment::center, false);
        // Zero means no limit on lines. Together with the wrapping width of 331 - 2 * 21 = 289 it
        // lets the label report its full wrapped height, which the panel's height depends on.
        titleLab_->setNumberOfLines(0);
        titleLab_->setPreferredMaxLayoutWidth(kTitleWidth);
    }
    return titleLab_;
}

const std::shared_ptr<ui::Button>& AIBabyAlertView::negtiveB() {
    if (!negtiveB_) {
        negtiveB_ = makeButton("grade_btn_border", "ConfirmView_GiveUp");
        // The alert owns its buttons, so their actions may call it directly.
        negtiveB_->addAction([this](ui::Control&) { negtive(); }, ui::ControlEvents::touchUpInside);
    }
    return negtiveB_;
}

const std::shared_ptr<ui::Button>& AIBabyAlertView::positiveB() {
    if (!positiveB_) {
        positiveB_ = makeButton("grade_btn_bg", "BP_Featured_Extension_Alert_Confirm");
        positiveB_->addAction([this](ui::Control&) { positive(); }, ui::ControlEvents::touchUpInside);
    }
    return positiveB_;
}

const std::shared_ptr<ui::ImageView>& AIBabyAlertView::bgView() {
    if (!bgView_) {
        bgView_ = ui::make<ui::ImageView>();
        // The buttons are subviews of this image view, so it has to accept touches for their taps
        // to arrive.
        bgView_->setUserInteractionEnabled(true);
    }
    return bgView_;
}

const std::shared_ptr<ui::VisualEffectView>& AIBabyAlertView::effectView() {
    if (!effectView_) {
        effectView_ =
            ui::make<ui::VisualEffectView>(ui::BlurEffect(ui::BlurEffect::Style::dark), ui::Screen::bounds());
    }
    return effectView_;
}

void AIBabyAlertView::addBackgroundGradient() {
    if (!gradient_) {
        gradient_ = ui::make<ui::GradientLayer>();
        gradient_->setColors({ColorExtension::initWithHex("3532A1"), ColorExtension::initWithHex("2F2881")});
        gradient_->setStartPoint({0, 0});
        gradient_->setEndPoint({0, 1});
        // Index 0 puts the gradient beneath the layers of the message and buttons.
        bgView()->layer().insertSublayer(gradient_, 0);
    }
    // The layer has no constraints of its own, so its frame is copied from the panel on each call.
    gradient_->setFrame(bgView()->bounds());
    ViewExtension::setCornerRadius(*bgView(), kPanelRadius);
}

void AIBabyAlertView::negtive() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The local strong pointer keeps the delegate alive until its callback returns. If the
    // delegate is already gone, the tap does nothing.
    if (auto receiver = del.lock()) {
        receiver->alertNegativeClick();
    }
}

void AIBabyAlertView::positive() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto receiver = del.lock()) {
        receiver->alertPositiveClick();
    }
}

void AIBabyAlertView::layoutSubviews() {
    // The base pass runs first so that the gradient is fitted to the panel's updated bounds.
    ui::View::layoutSubviews();
    addBackgroundGradient();
}
