/*
 * Builds the exit question's view tree in code, fills in its message and passes the two button
 * taps to a delegate. buildInterfaceFile creates the views and connects them by name, bindOutlets
 * receives them under the same names, and awakeFromNib sets the message. Colours that depend on
 * final sizes are applied later, by a task that each layout pass posts. The outlets are weak, so
 * they are locked and checked before use.
 */
#include "Classes/Question/ExitConfirmAlertView.h"

#include <vector>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kButtonHeight = 44;
constexpr double kOutlineWidth = 1.5;

}  // namespace

ExitConfirmAlertView::~ExitConfirmAlertView() = default;

// A dimmed screen with the panel in its middle: the message over the two capsule buttons.
void ExitConfirmAlertView::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto view = file.make<ExitConfirmAlertView>();
    view->setFrame({0, 0, 375, 812});
    view->setBackgroundColor(gfx::Color{0, 0, 0, 0.6});
    auto panel = file.make<ui::View>();
    // Clipping makes the rounded corners cut the gradient layer that is later placed inside the
    // panel.
    panel->setClipsToBounds(true);
    panel->layer().setCornerRadius(16);
    auto title = file.make<ui::Label>();
    title->setFont(WidgetStyle::appFont(16));
    title->setTextColor(gfx::colors::white);
    title->setNumberOfLines(0);
    auto stay = file.make<ui::Button>();
    stay->setTitle(localizedString(kStayKey), ui::ControlState::normal);
    auto quit = file.make<ui::Button>();
    quit->setTitle(localizedString(kQuitKey), ui::ControlState::normal);
    for (const auto& button : {stay, quit}) {
        button->setTitleColor(gfx::colors::white, ui::ControlState::normal);
        if (auto label = button->titleLabel()) {
            label->setFont(WidgetStyle::appFont(16));
        }
    }
    view->addSubview(panel);
    panel->addSubview(title);
    panel->addSubview(stay);
    panel->addSubview(quit);
    // No height is given: it follows from the chain below, 32 + message + 28 + 44 + 24, so a
    // message 40 high makes a panel of 168. At a width of 375 the panel is 375 - 72 = 303 wide.
    panel->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*view);
        make.left().equalTo(*view).offset(36);
        make.right().equalTo(*view).offset(-36);
    });
    title->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*panel).offset(32);
        make.left().equalTo(*panel).offset(24);
        make.right().equalTo(*panel).offset(-24);
    });
    stay->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(title->bottom()).offset(28);
        make.left().equalTo(*panel).offset(20);
        make.height().equalTo(kButtonHeight);
        make.bottom().equalTo(*panel).offset(-24);
    });
    // Top, bottom and width come from the other button, so the two share the row equally: in a
    // panel 303 wide each gets (303 - 20 - 14 - 20) / 2 = 124.5.
    quit->makeConstraints([&](ConstraintMaker& make) {
        make.top().bottom().width().equalTo(*stay);
        make.left().equalTo(stay->right()).offset(14);
        make.right().equalTo(*panel).offset(-20);
    });
    stay->addTarget(view, &ExitConfirmAlertView::clickCancel, ui::ControlEvents::touchUpInside);
    quit->addTarget(view, &ExitConfirmAlertView::clickQuite, ui::ControlEvents::touchUpInside);
    // These names must match those in bindOutlets, or the members there stay unset.
    file.connect(view, "rootV", std::shared_ptr<ui::View>(panel));
    file.connect(view, "titleL", std::shared_ptr<ui::View>(title));
    file.connect(view, "cancelBtn", std::shared_ptr<ui::View>(stay));
    file.connect(view, "quitBtn", std::shared_ptr<ui::View>(quit));
    file.addTopLevelObject(view);
}

void ExitConfirmAlertView::awakeFromNib() {
    View::awakeFromNib();
    if (auto title = titleL()) {
        questionfile::setLineHeightText(*title, localizedString(kTipsKey), gfx::TextAlignment::center);
    }
}

void ExitConfirmAlertView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("rootV", rootV_);
    binder.outlet("titleL", titleL_);
    binder.outlet("cancelBtn", cancelBtn_);
    binder.outlet("quitBtn", quitBtn_);
}

void ExitConfirmAlertView::layoutSubviews() {
    View::layoutSubviews();
    // The buttons and the panel have their final size only after this pass.
    styling_ = foundation::RunLoop::main().post([this] {
        const std::vector<gfx::Color> colors{ColorExtension::initWithHex("4558FF"),
                                             ColorExtension::initWithHex("BB47FF")};
        if (auto stay = cancelBtn()) {
            ViewExtension::addGradientBorder(*stay, false, colors, 0, kOutlineWidth);
        }
        if (auto quit = quitBtn()) {
            ViewExtension::addGradientBorder(*quit, true, colors, 0, kOutlineWidth);
        }
        auto panel = rootV();
        if (!panel) {
            return;
        }
        // Created on the first styling run only; later runs just refit it. Index 0 puts it beneath
        // the message and the buttons.
        if (!panelGradient_) {
            panelGradient_ = ui::GradientLayer::make();
            panelGradient_->setColors(
                {ColorExtension::initWithHex("3532A1"), ColorExtension::initWithHex("2F2881")});
            // Unit coordinates: the gradient runs straight down, with the first colour at the top
            // edge.
            panelGradient_->setStartPoint({0.5, 0});
            panelGradient_->setEndPoint({0.5, 1});
            panel->layer().insertSublayer(panelGradient_, 0);
        }
        // A sublayer does not follow constraints, so its frame is set by hand. It takes the
        // bounds, not the frame, because it is placed in the panel's own coordinates; the frame
        // would shift it by the panel's 36 point margin.
        panelGradient_->setFrame(panel->bounds());
    });
}

// Without a living delegate the tap does nothing. The locked pointer keeps the delegate alive for
// the length of the call.
void ExitConfirmAlertView::clickCancel(ui::Control&) {
    if (auto d = del()) {
        d->exitConfirmCancel();
    }
}

void ExitConfirmAlertView::clickQuite(ui::Control&) {
    if (auto d = del()) {
        d->exitConfirmQuit();
    }
}
