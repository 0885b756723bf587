/*
 * Builds a navigation bar from code registered as an interface file, and forwards its two button
 * taps to a delegate. buildFile creates the views and connects them by name, bindOutlets stores
 * them in the fields under the same names, and awakeFromNib then fits the spacer to the actual
 * screen. The bar is thus first laid out for a notched screen and corrected afterwards, which
 * works only if the height constraint has been bound before the bar awakes.
 */
#include "Classes/Common/UI/Widget/CustomNavView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Screen.h"

namespace {

using ui::layout::ConstraintMaker;

// The buttons' inset from the bar's sides; the image sits centred in the 44-point touch square.
constexpr double kButtonInset = 4;

// The file: a clear bar as wide as the screen and as high as a notched screen's bar, laid out
// with constraints (spacer on top, the row below it and pinned to the bar's bottom).
void buildFile(ui::InterfaceFileBuilder& file) {
    const double width = ui::Screen::size().width;
    auto bar = file.make<CustomNavView>();
    // Uses the same two constants as the spacer and row constraints, so frame and constraints
    // agree until awakeFromNib changes the spacer.
    bar->setFrame({0, 0, width, CustomNavView::kNotchedTopHeight + CustomNavView::kContentHeight});
    bar->setBackgroundColor(gfx::colors::clear);

    auto top = file.make<ui::View>();
    bar->addSubview(top);
    // Declared outside the closure so that the constraint can be connected as an outlet further
    // down.
    ui::layout::LayoutConstraint topHeight;
    top->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*bar);
        topHeight = make.height().equalTo(CustomNavView::kNotchedTopHeight);
    });

    auto content = file.make<ui::View>();
    bar->addSubview(content);
    content->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(top->bottom());
        make.left().right().equalTo(*bar);
        make.height().equalTo(CustomNavView::kContentHeight);
        // Not required: a bar whose frame is set by hand keeps it, one placed by constraints takes
        // its height from the spacer and the row.
        make.bottom().equalTo(*bar).priorityHigh();
    });

    auto left = file.make<ui::Button>();
    left->setImage(ui::imageNamed(CustomNavView::kBackImageName), ui::ControlState::normal);
    content->addSubview(left);
    left->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*content).offset(kButtonInset);
        make.centerY().equalTo(*content);
        make.size().equalTo(gfx::Size{CustomNavView::kButtonSide, CustomNavView::kButtonSide});
    });

    // Starts without an image or a title, but is laid out and wired like the left one, so a screen
    // only has to give it content.
    auto right = file.make<ui::Button>();
    content->addSubview(right);
    right->makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(*content).offset(-kButtonInset);
        make.centerY().equalTo(*content);
        make.size().equalTo(gfx::Size{CustomNavView::kButtonSide, CustomNavView::kButtonSide});
    });

    auto title = file.make<ui::Label>();
    title->setFont(WidgetStyle::appFont(CustomNavView::kTitleFontSize));
    title->setTextColor(gfx::colors::white);
    title->setTextAlignment(gfx::TextAlignment::center);
    content->addSubview(title);
    // The title stays centred on the row and the inequalities merely cap its width. With 44-point
    // buttons it can't start before 4 + 44 + 4 = 52, so on a bar 375 points wide it gets at most
    // 375 - 104 = 271.
    title->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*content);
        make.left().greaterThanOrEqualTo(left->right()).offset(kButtonInset);
        make.right().lessThanOrEqualTo(right->left()).offset(-kButtonInset);
    });

    // The bar itself is the receiver of both taps, so a screen sets a delegate instead of adding
    // targets to the buttons.
    left->addTarget(bar, &CustomNavView::onClickNavLeft, ui::ControlEvents::touchUpInside);
    right->addTarget(bar, &CustomNavView::onClickNavRight, ui::ControlEvents::touchUpInside);

    // These names are the keys that bindOutlets looks up; rename one only together with its
    // counterpart there.
    file.connect(bar, "topView", std::shared_ptr<ui::View>(top));
    file.connect(bar, "contentView", std::shared_ptr<ui::View>(content));
    file.connect(bar, "titleLab", std::shared_ptr<ui::View>(title));
    file.connect(bar, "leftBtn", std::shared_ptr<ui::View>(left));
    file.connect(bar, "rightBtn", std::shared_ptr<ui::View>(right));
    file.connect(bar, "topViewHeightConstrain", topHeight);
    file.addTopLevelObject(bar);
}

}  // namespace

void CustomNavView::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<CustomNavView> CustomNavView::loadFromNib(ui::Responder* owner) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return widgetfile::loadFirst<CustomNavView>(kInterfaceFileName, registerInterfaceFile, owner);
}

// Picks the spacer height from the screen height alone; a screen exactly at the threshold counts
// as notched.
double CustomNavView::topViewHeight(double screenHeight) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return screenHeight >= ui::Screen::kNotchedScreenHeight ? kNotchedTopHeight : kStatusBarTopHeight;
}

// Asks for the delegate at each tap, and without one the tap does nothing. The right button works
// the same way.
void CustomNavView::onClickNavLeft(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto delegate = del()) {
        delegate->clickNavLeft();
    }
}

void CustomNavView::onClickNavRight(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto delegate = del()) {
        delegate->clickNavRight();
    }
}

void CustomNavView::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    View::awakeFromNib();
    setBackgroundColor(gfx::colors::clear);
    // A bar created directly, without the interface file, has no such constraint and skips this
    // step.
    if (topViewHeightConstrain_) {
        (void)topViewHeightConstrain_.setConstant(topViewHeight(ui::Screen::bounds().height()));
    }
    // Lets content that reaches past the bar's edges stay visible.
    setClipsToBounds(false);
}

// Each name has to match a connect call in buildFile, including the constraint that awakeFromNib
// adjusts.
void CustomNavView::bindOutlets(ui::OutletBinder& binder) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    binder.outlet("topView", topView_);
    binder.outlet("contentView", contentView_);
    binder.outlet("titleLab", titleLab_);
    binder.outlet("leftBtn", leftBtn_);
    binder.outlet("rightBtn", rightBtn_);
    binder.outlet("topViewHeightConstrain", topViewHeightConstrain_);
}
