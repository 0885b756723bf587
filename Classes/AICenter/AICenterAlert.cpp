/*
 * Builds a reminder pop-up in code and carries the user's answer through to the notification
 * permission. buildFile creates the views and connects them by name, bindOutlets stores them as
 * weak references, awakeFromNib styles the text and layoutSubviews keeps the gradient sized.
 * Accepting stores the wish, removes the view and continues in free functions that need only a
 * copy of preID, since the alert may be gone by the time the system replies. Those replies move to
 * the main queue before they change shared state or touch the interface.
 */
#include "Classes/AICenter/AICenterAlert.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "Classes/Facial/Common/AuthTool.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ScreenScale.h"
#include "analytics/AppGlobals.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Permissions.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kButtonHeight = 44;
constexpr double kContentFontSize = 15;
constexpr double kContentLineHeight = 21;

void buildFile(ui::InterfaceFileBuilder& file) {
    auto alert = file.make<AICenterAlert>();
    alert->setFrame(ui::Screen::bounds());
    alert->setBackgroundColor(gfx::Color{0, 0, 0, 0.6});

    auto panel = file.make<ui::View>();
    panel->setClipsToBounds(true);
    panel->layer().setCornerRadius(16);
    alert->addSubview(panel);
    // Only the centre and the sides are fixed here. The height follows from the chain of text,
    // button and panel foot: 32 + text + 28 + 44 + 24, so a text 63 points high gives a panel of
    // 191.
    panel->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*alert);
        make.left().equalTo(*alert).offset(36);
        make.right().equalTo(*alert).offset(-36);
    });
    // Added before the text and the buttons, so it lies beneath them. It stays colourless until
    // layoutSubviews gives it a gradient layer.
    auto gradient = file.make<ui::View>();
    gradient->setUserInteractionEnabled(false);
    panel->addSubview(gradient);
    gradient->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*panel); });

    auto content = file.make<ui::Label>();
    content->setText(localizedString(AICenterAlert::kContentKey));
    content->setTextColor(gfx::colors::white);
    // Zero lifts the line limit: a long translation makes the panel taller instead of being cut
    // off.
    content->setNumberOfLines(0);
    panel->addSubview(content);
    content->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*panel).offset(32);
        make.left().equalTo(*panel).offset(24);
        make.right().equalTo(*panel).offset(-24);
    });

    auto notNow = file.make<ui::Button>();
    notNow->setTitle(localizedString(AICenterAlert::kNotNowKey), ui::ControlState::normal);
    notNow->layer().setBorderWidth(1.5);
    notNow->layer().setBorderColor(ColorExtension::initWithHex("BB47FF"));
    auto remind = file.make<ui::Button>();
    remind->setTitle(localizedString(AICenterAlert::kRemindMeKey), ui::ControlState::normal);
    remind->setBackgroundColor(ColorExtension::initWithHex("4558FF"));
    for (const auto& button : {notNow, remind}) {
        button->setTitleColor(gfx::colors::white, ui::ControlState::normal);
        // Half the fixed height, 22, turns the button's ends into half circles; it has to change
        // together with the height.
        button->layer().setCornerRadius(kButtonHeight / 2);
        if (auto label = button->titleLabel()) {
            label->setFont(WidgetStyle::appFont(16));
            label->setAdjustsFontSizeToFitWidth(true);
        }
        panel->addSubview(button);
    }
    notNow->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content->bottom()).offset(28);
        make.left().equalTo(*panel).offset(20);
        make.height().equalTo(kButtonHeight);
        make.bottom().equalTo(*panel).offset(-24);
    });
    // Equal widths plus the fixed insets decide both buttons' size. On a screen 375 wide the panel
    // is 375 - 72 = 303, which leaves (303 - 20 - 14 - 20) / 2 = 124.5 for each.
    remind->makeConstraints([&](ConstraintMaker& make) {
        make.top().bottom().width().equalTo(*notNow);
        make.left().equalTo(notNow->right()).offset(14);
        make.right().equalTo(*panel).offset(-20);
    });
    notNow->addTarget(alert, &AICenterAlert::notNowClick, ui::ControlEvents::touchUpInside);
    remind->addTarget(alert, &AICenterAlert::remindMeClick, ui::ControlEvents::touchUpInside);

    // These names must match the strings in bindOutlets letter for letter, or the weak reference
    // there stays empty.
    file.connect(alert, "container", std::shared_ptr<ui::View>(panel));
    file.connect(alert, "contentLabel", std::shared_ptr<ui::View>(content));
    file.connect(alert, "gradientView", std::shared_ptr<ui::View>(gradient));
    file.addTopLevelObject(alert);
}

// The go-to-settings alert for a refused permission, over the key window's root screen.
void offerSettings() {
    logOperationEvent("f000_sys_guide", "3");
    const auto window = ui::Window::keyWindow();
    const auto root = window ? window->rootViewController() : nullptr;
    if (!root) {
        return;
    }
    AuthTool::showPermissionAlert(PermissionKind::notification, *root, [](bool choseSettings) {
        logOperationEvent("c000_sys_guide", "3", choseSettings ? "1" : "2");
    });
}

// Takes preID by value and passes copies into both callbacks, because the alert that supplied it
// has already left the screen.
void askForPermission(const std::string& preID) {
    sys::Permissions::shared().requestNotificationAuthorization([preID](bool granted) {
        // The system answers on its own thread; everything it changes happens on main.
        foundation::DispatchQueue::main().async([preID, granted] {
            // The flag is stored before the notification goes out, so an observer that rebuilds
            // its rows at once already reads the new permission.
            setNotificationAuthorized(granted);
            if (granted) {
                foundation::NotificationCenter::defaultCenter().post(AICenterAlert::kUserAllowNotiName);
            }
            logOperationEvent("a000_sys_noti", preID, granted ? "1" : "2");
        });
    });
}

}  // namespace

void AICenterAlert::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<AICenterAlert> AICenterAlert::loadFromNib() {
    return widgetfile::loadFirst<AICenterAlert>(kInterfaceFileName, registerInterfaceFile);
}

void AICenterAlert::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("container", container_) || binder.outlet("contentLabel", contentLabel_) ||
        binder.outlet("gradientView", gradientView_);
}

// Runs once the outlets are bound. The line height can only be set through a paragraph style, so
// the label's plain text is wrapped in an attributed text that takes over its font and colour.
void AICenterAlert::awakeFromNib() {
    ui::View::awakeFromNib();
    auto content = contentLabel();
    if (!content) {
        return;
    }
    // Font and line height grow by the same factor: a scale of 1.2 gives 18 and 25.2. The font has
    // to be set first, because the attributed text below reads it back from the label.
    const double scale = screenWidthScale();
    content->setFont(WidgetStyle::appFont(kContentFontSize * scale));
    gfx::ParagraphStyle paragraph;
    paragraph.alignment = gfx::TextAlignment::center;
    paragraph.minimumLineHeight = kContentLineHeight * scale;
    content->setAttributedText(gfx::AttributedText(
        content->text(), gfx::TextStyle{.font = content->font(), .color = content->textColor()}, paragraph));
}

void AICenterAlert::layoutSubviews() {
    ui::View::layoutSubviews();
    auto host = gradientView();
    auto panel = container();
    if (!host || !panel) {
        return;
    }
    // Created on the first pass with both views present and reused afterwards, so repeated layouts
    // don't stack up layers. The points (0.5, 0) and (0.5, 1) run the colours from top to bottom.
    if (!gradient_) {
        gradient_ = ui::GradientLayer::make();
        gradient_->setColors({ColorExtension::initWithHex("3532A1"), ColorExtension::initWithHex("2F2881")});
        gradient_->setStartPoint({0.5, 0});
        gradient_->setEndPoint({0.5, 1});
        host->layer().insertSublayer(gradient_, 0);
    }
    // The layer has no constraints of its own, so each pass copies the panel's current size. The
    // panel's clipping rounds its corners.
    gradient_->setFrame(panel->bounds());
}

void AICenterAlert::notNowClick(ui::Control&) {
    logOperationEvent("c000_remind_pop", preID, "2");
    removeFromSuperview();
}

void AICenterAlert::remindMeClick(ui::Control&) {
    // Removing the view can drop the last reference to it, and preID is still read after that;
    // this one keeps the object alive to the end of the method.
    const auto keep = shared_from_this();
    // Stored before the permission is asked for, so the wish is already in place when a grant is
    // announced.
    foundation::UserDefaults::standard().set(kAllowedNotiKey, true);
    logOperationEvent("c000_remind_pop", preID, "1");
    removeFromSuperview();
    // The capture copies the string instead of holding the alert, so the reply can arrive long
    // after the pop-up is gone.
    sys::Permissions::shared().getNotificationSettings([preID = preID](sys::AuthorizationStatus status) {
        switch (status) {
            case sys::AuthorizationStatus::notDetermined:
                askForPermission(preID);
                break;
            case sys::AuthorizationStatus::denied:
                // offerSettings looks up the key window and presents on it, so it is sent to the
                // main queue rather than run on the callback's thread.
                foundation::DispatchQueue::main().async(offerSettings);
                break;
            default:
                break;
        }
    });
}
