/*
 * Builds the strip's view tree in code, registers it as a named interface file, and switches the
 * loaded strip between its loading and failed looks. buildFile connects views and constraints
 * under string names, bindOutlets receives them under the same names, and awakeFromNib then needs
 * them bound to adapt font and constants to the screen. Both looks go through showStatus and
 * differ in the text and in what happens to the icon's spin. Taps leave the strip either to the
 * weakly held delegate or to the system settings.
 */
#include "Classes/Common/UI/Widget/LoadFailedView.h"

#include <numbers>
#include <string>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Screen.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kPanelHeight = 46;
constexpr double kPanelCornerRadius = 12;
constexpr double kIconSide = 22;
constexpr double kIconRightInset = 16;
// The button is centred on the icon, whose centre lies 16 + 11 = 27 points from the panel's right
// edge, so it spans 5 to 49 points from that edge and leaves 1 point free above and below in the
// 46-point panel.
constexpr double kRefreshButtonSide = 44;
constexpr double kTitleToIcon = 12;

// The file: a clear strip as wide as the screen holding the faint rounded panel, laid out with
// constraints. The panel's width and the title's inset are the design's; the strip scales them
// when it awakes.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto strip = file.make<LoadFailedView>();
    strip->setFrame({0, 0, ui::Screen::size().width, LoadFailedView::kHeight});
    strip->setBackgroundColor(gfx::colors::clear);

    auto panel = file.make<ui::View>();
    panel->setBackgroundColor(gfx::colors::white.withAlpha(0.1));
    panel->layer().setCornerRadius(kPanelCornerRadius);
    strip->addSubview(panel);
    // Declared outside the closure because the constraint made inside it is connected to the strip
    // further down, where awakeFromNib can reach it.
    ui::layout::LayoutConstraint width;
    panel->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*strip);
        make.height().equalTo(kPanelHeight);
        width = make.width().equalTo(LoadFailedView::kDesignPanelWidth);
    });

    auto icon = file.make<ui::ImageView>();
    icon->setImage(ui::imageNamed(LoadFailedView::kRefreshImageName));
    icon->setContentMode(ui::ContentMode::scaleAspectFit);
    panel->addSubview(icon);
    icon->makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(*panel).offset(-kIconRightInset);
        make.centerY().equalTo(*panel);
        make.size().equalTo(gfx::Size{kIconSide, kIconSide});
    });

    auto refresh = file.make<ui::Button>();
    panel->addSubview(refresh);
    refresh->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*icon);
        make.size().equalTo(gfx::Size{kRefreshButtonSide, kRefreshButtonSide});
    });

    auto title = file.make<ui::Label>();
    title->setFont(gfx::Font::system(LoadFailedView::kTitleFontSize));
    title->setTextColor(gfx::colors::white.withAlpha(0.85));
    title->setNumberOfLines(2);
    title->setText(localizedString("Loading_Slogan"));
    panel->addSubview(title);
    ui::layout::LayoutConstraint titleLeft;
    title->makeConstraints([&](ConstraintMaker& make) {
        titleLeft = make.left().equalTo(*panel).offset(LoadFailedView::kDesignTitleLeft);
        make.centerY().equalTo(*panel);
        // Only an upper bound, so a short text keeps its own width. At the design width the icon
        // starts at 366 - 16 - 22 = 328, so the title may run from 24 to 316 before it wraps to
        // its second line.
        make.right().lessThanOrEqualTo(icon->left()).offset(-kTitleToIcon);
    });

    // Over the text, so that a tap on it can open the settings page when the button is on.
    auto jump = file.make<ui::Button>();
    panel->addSubview(jump);
    jump->makeConstraints([&](ConstraintMaker& make) {
        make.left().top().bottom().equalTo(*panel);
        // Stops where the refresh button begins (317 of 366 at the design width), so the two
        // buttons never compete for a tap.
        make.right().equalTo(refresh->left());
    });

    refresh->addTarget(strip, &LoadFailedView::refreshBtnCLick, ui::ControlEvents::touchUpInside);
    jump->addTarget(strip, &LoadFailedView::jumpBtnClick, ui::ControlEvents::touchUpInside);

    // These names must match bindOutlets letter for letter, "refresButton" included, and each
    // object's real type must suit the outlet that receives it, although the views are passed as
    // plain View pointers.
    file.connect(strip, "titleLabel", std::shared_ptr<ui::View>(title));
    file.connect(strip, "refreshIcon", std::shared_ptr<ui::View>(icon));
    file.connect(strip, "refresButton", std::shared_ptr<ui::View>(refresh));
    file.connect(strip, "titleLabelLeft", titleLeft);
    file.connect(strip, "bgWidth", width);
    file.connect(strip, "jumpButton", std::shared_ptr<ui::View>(jump));
    // The only top-level object: the other views hang below it as subviews, and that tree keeps
    // them alive, since the strip's own outlets are weak.
    file.addTopLevelObject(strip);
}

}  // namespace

void LoadFailedView::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<LoadFailedView> LoadFailedView::loadFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Registration is handed over as a function, not called here; registerInterfaceFile itself
    // does not check for an earlier registration.
    return widgetfile::loadFirst<LoadFailedView>(kInterfaceFileName, registerInterfaceFile);
}

double LoadFailedView::panelWidth() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return WidgetStyle::wideDesignScaled(kDesignPanelWidth);
}

// The part both looks share. Each outlet is locked on its own, so a view that is gone or was never
// bound skips just its own step.
void LoadFailedView::showStatus(const char* key) {
    if (auto jump = jumpButton()) {
        // Both looks turn the settings button off, so an owner that wants it on has to enable it
        // after calling showLoading or showFailed.
        jump->setEnabled(false);
    }
    if (auto icon = refreshIcon()) {
        icon->setHidden(false);
    }
    if (auto refresh = refresButton()) {
        refresh->setHidden(false);
    }
    if (auto title = titleLabel()) {
        title->setText(localizedString(key));
    }
}

void LoadFailedView::showLoading() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    showStatus("Loading_Slogan");
    // Returns early while a spin is attached or running, so a repeated showLoading resets the text
    // without restarting the turn.
    startRotation();
}

void LoadFailedView::showFailed() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    showStatus("LoadFailed_Slogan");
    if (auto icon = refreshIcon()) {
        // isAnimating_ is not touched here; animationDidStop clears it when the strip hears of the
        // stop.
        icon->layer().removeAllAnimations();
    }
}

void LoadFailedView::startRotation() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto icon = refreshIcon();
    // isAnimating turns on when the spin starts, on the next turn of the run loop; until then the
    // attached spin itself says that one is on its way.
    if (!icon || isAnimating_ || icon->layer().animationForKey(kRotationKey)) {
        return;
    }
    auto spin = ui::BasicAnimation::make("transform.rotation.z");
    // From 0 to a full turn: both ends look the same, so each repeat joins the last without a
    // visible jump.
    spin->setFromValue(0.0);
    spin->setToValue(2 * std::numbers::pi);
    spin->setDuration(kRotationDuration);
    spin->setRepeatCount(ui::Animation::kForever);
    // The spin does not detach by itself, so it has to be removed explicitly, as showFailed does.
    spin->setRemovedOnCompletion(false);
    spin->setFillMode(ui::FillMode::forwards);
    // Weakly: the icon's layer keeps the spin, and the spin must not keep the strip.
    spin->setDelegate(std::static_pointer_cast<LoadFailedView>(sharedView()));
    icon->layer().addAnimation(spin, kRotationKey);
}

void LoadFailedView::refreshBtnCLick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Without a living delegate the tap does nothing. The strip keeps its look either way; a
    // delegate that reloads calls showLoading itself.
    if (auto d = delegate()) {
        d->refreshData();
    }
}

void LoadFailedView::jumpBtnClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::string settings(ui::UIApplicationOpenSettingsURLString);
    auto& application = ui::Application::shared();
    if (application.canOpenURL(settings)) {
        application.openURL(settings);
    }
}

void LoadFailedView::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    View::awakeFromNib();
    if (auto title = titleLabel()) {
        // Replaces the system font from buildFile at the same size of 15.
        title->setFont(WidgetStyle::appFont(kTitleFontSize));
    }
    // buildFile set the raw design values, 24 here and 366 for the panel; only the constants are
    // replaced, so the relations between the views stay as built.
    if (titleLabelLeft_) {
        (void)titleLabelLeft_.setConstant(WidgetStyle::wideDesignScaled(kDesignTitleLeft));
    }
    if (bgWidth_) {
        (void)bgWidth_.setConstant(panelWidth());
    }
}

void LoadFailedView::bindOutlets(ui::OutletBinder& binder) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    binder.outlet("titleLabel", titleLabel_);
    binder.outlet("refreshIcon", refreshIcon_);
    binder.outlet("refresButton", refresButton_);
    binder.outlet("titleLabelLeft", titleLabelLeft_);
    binder.outlet("bgWidth", bgWidth_);
    binder.outlet("jumpButton", jumpButton_);
}

void LoadFailedView::animationDidStart(const ui::Animation&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    isAnimating_ = true;
}

// Clears the flag whether the spin ran out or was removed, so that startRotation can add a new
// one.
void LoadFailedView::animationDidStop(const ui::Animation&, bool) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    isAnimating_ = false;
}
