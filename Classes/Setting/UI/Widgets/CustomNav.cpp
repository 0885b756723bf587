/*
 * Assembles the bar and routes its two buttons to callbacks or to the default way back. Both
 * factories go through build(), which makes the subviews, actions and constraints, and then differ
 * only in how the label gets its text. A tap reaches backClick or otherClick, which read the
 * callbacks at that moment, so a screen can set or replace them after the bar is made.
 */
#include "Classes/Setting/UI/Widgets/CustomNav.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Extensions/ButtonExtension.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ViewControllerExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kTitleFontSize = 18;
// The title leaves this much of the bar's width to the two buttons.
constexpr double kTitleSideRoom = 100;
constexpr double kBackLeft = 16;
constexpr double kBackSide = 31;
constexpr double kOtherRight = -18;
constexpr double kOtherSide = 30;
constexpr double kTouchEnlarge = 10;

}  // namespace

CustomNav::CustomNav(Token) : ui::View(gfx::Rect{0, 0, ui::Screen::size().width, kHeight}) {}

std::shared_ptr<CustomNav> CustomNav::build() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto bar = ui::make<CustomNav>(Token());

    bar->title_ = ui::make<ui::Label>();
    bar->title_->setFont(WidgetStyle::appFont(kTitleFontSize));
    bar->title_->setTextColor(WidgetStyle::hexColor("FFFFFF"));
    bar->title_->setTextAlignment(gfx::TextAlignment::center);
    bar->title_->setAdjustsFontSizeToFitWidth(true);

    bar->backButton_ = ui::make<ui::Button>();
    bar->backButton_->setImage(ui::imageNamed(kBackImageName), ui::ControlState::normal);
    ButtonExtension::setEnlarge(*bar->backButton_, kTouchEnlarge);
    // The bar owns the buttons and the buttons hold their actions, so the actions capture it
    // weakly to avoid a cycle. The pointer locked during a tap keeps the bar alive until backClick
    // returns, even if the pop releases its screen.
    std::weak_ptr<CustomNav> weak = bar;
    bar->backButton_->addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) {
                self->backClick();
            }
        },
        ui::ControlEvents::touchUpInside);

    bar->otherButton_ = ui::make<ui::Button>();
    ButtonExtension::setEnlarge(*bar->otherButton_, kTouchEnlarge);
    bar->otherButton_->addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) {
                self->otherClick();
            }
        },
        ui::ControlEvents::touchUpInside);

    bar->addSubview(bar->title_);
    bar->addSubview(bar->backButton_);
    bar->addSubview(bar->otherButton_);

    // The title's width is fixed from the bar's width now, as the bar is made as wide as the screen.
    const double titleWidth = bar->bounds().width() - kTitleSideRoom;
    // The room of 100 leaves 50 points on each side of the centred title. The back button ends at
    // 16 + 31 = 47 from the left and the other button starts 18 + 30 = 48 from the right, so
    // neither is overlapped; on a 414-point screen the title gets 314. Longer text shrinks to fit.
    // Widening a button or its margin needs this room checked again.
    bar->title_->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*bar);
        make.width().equalTo(titleWidth);
    });
    bar->backButton_->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*bar).offset(kBackLeft);
        make.centerY().equalTo(*bar);
        make.size().equalTo(gfx::Size{kBackSide, kBackSide});
    });
    bar->otherButton_->makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(*bar).offset(kOtherRight);
        make.centerY().equalTo(*bar);
        make.size().equalTo(gfx::Size{kOtherSide, kOtherSide});
    });
    return bar;
}

std::shared_ptr<CustomNav> CustomNav::initWithTitle(std::string_view title) {
    auto bar = build();
    bar->title_->setText(std::string(title));
    return bar;
}

std::shared_ptr<CustomNav> CustomNav::initWithLocalizableKey(std::string_view key) {
    auto bar = build();
    LabelExtension::setLocalizableKey(*bar->title_, key);
    return bar;
}

void CustomNav::backClick() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // A screen that sets backCallBack takes over the whole step: it has to leave by itself, and
    // dismissCallBack is not run.
    if (backCallBack) {
        backCallBack();
        return;
    }
    const auto window = ui::Window::keyWindow();
    const auto top =
        window ? ViewControllerExtension::topViewController(window->rootViewController()) : nullptr;
    // With no key window or no screen found, nothing closes and dismissCallBack is skipped too.
    if (!top) {
        return;
    }
    if (auto* navigation = top->navigationController()) {
        navigation->popViewController(true);
    } else {
        top->dismissViewController(true);
    }
    // This runs as soon as the pop or dismissal has been requested, without waiting for a
    // completion of the animation.
    if (dismissCallBack) {
        dismissCallBack();
    }
}

void CustomNav::otherClick() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The default is an empty function, so the test matters only when a screen has assigned an
    // empty std::function.
    if (otherCallBack) {
        otherCallBack();
    }
}
