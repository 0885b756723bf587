/*
 * Builds the confirmation overlay, puts it on the key window and takes it down again.
 * buildInterfaceFile() creates the view tree and connects it under outlet names, bindOutlets()
 * ties those names to the weak members, and show() loads an instance, fills in texts and actions
 * and adds it to the window. Three paths then lead to removal: either button, which runs its
 * action first, or the time-over notification. Drawing that depends on laid-out sizes is put off
 * by layoutSubviews() to a later main-queue turn.
 */
#include "Classes/BrainTwists/BrainAlert.h"

#include "Classes/BrainTwists/BrainPanelStyle.h"
#include "Classes/BrainTwists/BrainTwistsInterfaceFiles.h"
#include "Classes/BrainTwists/QuestionTimeView.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Extensions/ButtonExtension.h"
#include "Extensions/LabelExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kPanelWidth = 295;
constexpr double kButtonWidth = 116;
constexpr double kButtonHeight = 40;
constexpr double kFontSize = 15;

// Leaves the title and position open: show() sets the title from its key, and buildInterfaceFile()
// adds the constraints.
std::shared_ptr<ui::Button> makeButton(ui::InterfaceFileBuilder& file) {
    auto button = file.make<ui::Button>();
    button->setTitleColor(gfx::Color{1, 1, 1, 1});
    button->titleLabel()->setFont(WidgetStyle::appFont(kFontSize));
    return button;
}

}  // namespace

// A dimmed screen with a centred panel: the title over two buttons side by side.
void BrainAlert::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto alert = file.make<BrainAlert>();
    alert->setBackgroundColor(brainpanel::dimColor());
    auto panel = file.make<ui::View>();
    panel->layer().setCornerRadius(16);
    panel->setClipsToBounds(true);
    auto background = file.make<ui::ImageView>();
    auto title = file.make<ui::Label>();
    // Zero lifts the line limit, so a long title wraps and makes the panel taller instead of being
    // cut off.
    title->setNumberOfLines(0);
    title->setFont(WidgetStyle::appFont(kFontSize));
    title->setTextColor(gfx::Color{1, 1, 1, 1});
    auto left = makeButton(file);
    auto right = makeButton(file);
    alert->addSubview(panel);
    panel->addSubview(background);
    panel->addSubview(title);
    panel->addSubview(left);
    panel->addSubview(right);
    // Just the centre and width are fixed here. The height follows from the chain of title and
    // left button: 34 + title + 30 + 40 + 28, so a title 20 points high gives a panel of 152.
    panel->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*alert);
        make.width().equalTo(kPanelWidth);
    });
    background->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*panel); });
    title->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*panel).offset(34);
        make.left().equalTo(*panel).offset(24);
        make.right().equalTo(*panel).offset(-24);
    });
    left->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(title->bottom()).offset(30);
        make.left().equalTo(*panel).offset(24);
        make.size().equalTo(gfx::Size{kButtonWidth, kButtonHeight});
        // Closes the vertical chain; without this bottom edge nothing would determine the panel's
        // height.
        make.bottom().equalTo(*panel).offset(-28);
    });
    // Follows the left button's top, so it needs no vertical chain of its own. Between the two
    // buttons 295 - 2 * 24 - 2 * 116 = 15 points stay free; wider buttons or insets eat into that
    // gap.
    right->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*left);
        make.right().equalTo(*panel).offset(-24);
        make.size().equalTo(gfx::Size{kButtonWidth, kButtonHeight});
    });
    left->addTarget(alert, &BrainAlert::leftButtonClick, ui::ControlEvents::touchUpInside);
    right->addTarget(alert, &BrainAlert::rightButtonClick, ui::ControlEvents::touchUpInside);
    // These names pair with the ones in bindOutlets(), so a rename has to be made in both places.
    file.connect(alert, "alertView", std::shared_ptr<ui::View>(panel));
    file.connect(alert, "bgImageView", std::shared_ptr<ui::View>(background));
    file.connect(alert, "titleLab", std::shared_ptr<ui::View>(title));
    file.connect(alert, "leftButton", std::shared_ptr<ui::View>(left));
    file.connect(alert, "rightButton", std::shared_ptr<ui::View>(right));
    file.addTopLevelObject(alert);
}

// The members are weak because the view tree holds the subviews. Each getter locks its reference
// and can return null, which is why the code below checks every outlet before using it.
void BrainAlert::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("alertView", alertView_);
    binder.outlet("bgImageView", bgImageView_);
    binder.outlet("titleLab", titleLab_);
    binder.outlet("leftButton", leftButton_);
    binder.outlet("rightButton", rightButton_);
}

// Reads titleLab(), so the outlets have to be bound before this runs.
void BrainAlert::awakeFromNib() {
    View::awakeFromNib();
    if (auto title = titleLab()) {
        title->setTextAlignment(gfx::TextAlignment::center);
    }
    // The token is this alert's, so the handler never outlives it.
    timeOverToken_ = foundation::NotificationCenter::defaultCenter().addObserver(
        QuestionTimeView::kTimeOverNotification, [this](const foundation::Notification&) { timeOver(); });
}

// Every layout pass queues one drawing turn, so the background image is redrawn at the current
// size after each pass.
void BrainAlert::layoutSubviews() {
    View::layoutSubviews();
    // The queued block holds the alert weakly: one closed before its turn comes is not kept alive
    // just to be drawn.
    std::weak_ptr<BrainAlert> weak = std::static_pointer_cast<BrainAlert>(sharedView());
    foundation::DispatchQueue::main().async([weak] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        if (auto background = self->bgImageView()) {
            brainpanel::drawBackground(*background);
        }
        auto left = self->leftButton();
        auto right = self->rightButton();
        // The gradients are applied as a pair, left outlined and right filled, so both buttons
        // have to exist.
        if (left && right) {
            brainpanel::addButtonGradients(*left, *right);
        }
    });
}

// Returns null, with neither action run or kept, when the content fails to load or there is no key
// window. That check comes before anything is added to the window, so a failed call leaves nothing
// on screen.
std::shared_ptr<BrainAlert> BrainAlert::show(std::string_view titleKey,
                                             std::string_view leftKey,
                                             std::string_view rightKey,
                                             std::function<void()> firstClick,
                                             std::function<void()> secondClick) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto alert = braintwistsfile::loadFirst<BrainAlert>(kInterfaceFileName);
    auto window = ui::Application::shared().keyWindow();
    if (!alert || !window) {
        return nullptr;
    }
    if (auto title = alert->titleLab()) {
        LabelExtension::setLocalizableKey(*title, titleKey);
        LabelExtension::setLineSpacingColor(*title, 5, WidgetStyle::appFont(kFontSize),
                                            gfx::Color{1, 1, 1, 1});
    }
    auto left = alert->leftButton();
    auto right = alert->rightButton();
    if (left) {
        ButtonExtension::setLocalizableKey(*left, leftKey);
    }
    if (right) {
        ButtonExtension::setLocalizableKey(*right, rightKey);
    }
    // Stored before the alert joins the window, so the actions are in place by the time a button
    // can be tapped.
    alert->firstClick = std::move(firstClick);
    alert->secondClick = std::move(secondClick);
    // The long reveal title does not fit its button on the narrowest screen.
    const double width = foundation::DeviceInfo::current().screenWidth();
    // Compares the title already on the button, so this has to follow setLocalizableKey() above.
    // At a width of exactly 320 the font shrinks from 15 to 320 / 414 * 15, about 11.6 points.
    if (right && width == 320 && right->title(ui::ControlState::normal) == localizedString(kShowAnswerKey)) {
        right->titleLabel()->setFont(WidgetStyle::appFont(320.0 / 414.0 * kFontSize));
    }
    // The frame gives the alert its full size at once; the edge constraints below keep it matched
    // to the window afterwards.
    alert->setFrame(window->bounds());
    window->addSubview(alert);
    alert->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*window); });
    return alert;
}

void BrainAlert::leftButtonClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Holds the alert until the method returns. The action or the removal may drop the last other
    // reference, and removeFromSuperview() would otherwise run on a destroyed object.
    auto keep = sharedView();
    if (firstClick) {
        firstClick();
    }
    removeFromSuperview();
}

// Mirrors leftButtonClick(): the action runs while the alert is still on the window, and an empty
// action just closes it.
void BrainAlert::rightButtonClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto keep = sharedView();
    if (secondClick) {
        secondClick();
    }
    removeFromSuperview();
}

void BrainAlert::timeOver() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The running handler belongs to a token that is a member of this alert, so removal without
    // this reference could destroy both in the middle of the call.
    auto keep = sharedView();
    removeFromSuperview();
}
