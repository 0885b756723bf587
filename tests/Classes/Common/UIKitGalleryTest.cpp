/*
 * Renders one screen full of the kit's widgets and compares the bitmap with a stored golden image.
 * GalleryScreen lays everything out in viewDidLoad at fixed coordinates for a 375 by 812 point
 * screen, and the fixture hosts it in a headless window before the test body starts. The test then
 * raises a toast, moves the host's clock, checks the positions against the safe area and renders.
 * The two loading widgets are shared objects, so the fixture hides them again before it lets the
 * screen go.
 */
#include <memory>
#include <string>

#include "Classes/Common/Helper/ShareHelper.h"
#include "Classes/Common/UI/Widget/AlertView.h"
#include "Classes/Common/UI/Widget/ColorEffectButton.h"
#include "Classes/Common/UI/Widget/HighlightButton.h"
#include "Classes/Common/UI/Widget/HomePageControl.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Common/UI/Widget/LoadingView.h"
#include "Classes/Common/UI/Widget/QAAnimationButton.h"
#include "Classes/Common/UI/Widget/QAAnimationView.h"
#include "Classes/Common/UI/Widget/ScaleEffectButton.h"
#include "Classes/Common/UI/Widget/ShapeButton.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ViewControllerExtension.h"
#include "Extensions/ViewExtension.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Make.h"
#include "platform/ui/Toast.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

// The weight counts only in the fallback: when the named font is found, two calls with the same
// size and different weights give the same font.
gfx::Font font(double size, gfx::Font::Weight weight = gfx::Font::Weight::regular) {
    return gfx::Font::named("GothamRounded-Medium", size).value_or(gfx::Font::system(size, weight));
}

std::shared_ptr<ui::Label> caption(const std::string& text, const gfx::Rect& frame) {
    auto label = ui::make<ui::Label>(frame);
    label->setText(text);
    label->setFont(font(11));
    label->setTextColor(gfx::Color{1, 1, 1, 0.6});
    label->setTextAlignment(gfx::TextAlignment::center);
    return label;
}

// Button must be constructible without arguments, since the frame is set afterwards. The radius is
// half the height, which rounds the ends fully: 22 for the 44-point buttons, 24 for the 48-point
// answer.
template <typename Button>
std::shared_ptr<Button> pillButton(const std::string& title, const gfx::Rect& frame) {
    auto button = ui::make<Button>();
    button->setFrame(frame);
    button->setTitle(title);
    button->setTitleColor(gfx::colors::white);
    button->titleLabel()->setFont(font(15, gfx::Font::Weight::medium));
    ViewExtension::setCornerRadius(*button, frame.height() / 2);
    return button;
}

// One page of every widget of the UI kit, over the app's background: the three effect buttons,
// two answer options, the page marks, a shape button, the loading box and panel, the login toast
// of the share helper and the confirmation alert.
class GalleryScreen : public ui::ViewController {
public:
    // Frames are absolute points. The button row shows the scheme: 16 + 106 = 122, a gap of 12
    // gives 134, and 134 + 106 + 12 gives 252. Moving or resizing a part changes the golden image.
    void viewDidLoad() override {
        ViewControllerExtension::addBackgroundImage(*this);
        const auto& root = view();

        auto title = ui::make<ui::Label>(gfx::Rect{16, 56, 343, 30});
        title->setFont(font(22, gfx::Font::Weight::bold));
        title->setTextColor(gfx::colors::white);
        title->setTextAlignment(gfx::TextAlignment::center);
        LabelExtension::setLocalizableKey(*title, "app_name");
        root->addSubview(title);

        auto color = pillButton<ColorEffectButton>("Color", {16, 104, 106, 44});
        color->setBackgroundColor(gfx::colors::white);
        // Replaces the white title that pillButton sets, which could not be seen on this button's
        // white background.
        color->setTitleColor(ColorExtension::initWithHex("1E1B4B"));
        root->addSubview(color);
        auto scale = pillButton<ScaleEffectButton>("Scale", {134, 104, 106, 44});
        ViewExtension::addThemeGradientBorder(*scale);
        root->addSubview(scale);
        auto highlight = pillButton<HighlightButton>("Highlight", {252, 104, 106, 44});
        highlight->setBackgroundColor(ColorExtension::initWithHex("BB47FF"));
        highlight->enableHighlight();
        root->addSubview(highlight);
        highlightButton = highlight;
        scaleButton = scale;

        auto answer = pillButton<QAAnimationButton>("Trust my intuition", {16, 164, 343, 48});
        answer->setBackgroundColor(gfx::Color{1, 1, 1, 0.14});
        ViewExtension::setXibBorderColor(*answer, gfx::Color{1, 1, 1, 0.35});
        ViewExtension::setXibBorderWidth(*answer, 1);
        root->addSubview(answer);

        auto option = ui::make<QAAnimationView>(gfx::Rect{16, 224, 343, 56});
        option->setBackgroundColor(gfx::colors::white);
        ViewExtension::setCornerRadius(*option, 16);
        // The 32-point badge sits 12 points from the top, left and bottom of the 56-point option,
        // and its radius of 16 makes it a circle. The text starts at 12 + 32 + 12 = 56 and stops
        // 16 points before the right edge.
        auto badge = ui::make<ui::View>(gfx::Rect{12, 12, 32, 32});
        badge->setBackgroundColor(ColorExtension::initWithHex("FFC83D"));
        ViewExtension::setCornerRadius(*badge, 16);
        option->addSubview(badge);
        auto optionText = ui::make<ui::Label>(gfx::Rect{56, 0, 271, 56});
        optionText->setText("Plan every detail ahead");
        optionText->setFont(font(15, gfx::Font::Weight::medium));
        optionText->setTextColor(ColorExtension::initWithHex("1E1B4B"));
        option->addSubview(optionText);
        root->addSubview(option);

        auto pages = ui::make<HomePageControl>(5);
        pages->setSelectedIndex(1);
        pages->setFrame({16, 292, 343, 12});
        root->addSubview(pages);

        auto shape = ui::make<ShapeButton>(gfx::Rect{24, 330, 88, 88});
        shape->setImage(ui::imageNamed("alert_close"), ui::ControlState::normal);
        root->addSubview(shape);
        // The caption is wider than the button but shares its centre: 24 + 44 and 8 + 60 are both
        // 68.
        root->addSubview(caption("ShapeButton", {8, 420, 120, 16}));

        // The loading box and the loading panel each get an area of their own to cover. Both are
        // shared objects that outlive this screen, so they stay shown until TearDown hides them.
        auto boxArea = ui::make<ui::View>(gfx::Rect{128, 316, 120, 120});
        root->addSubview(boxArea);
        LoadingView::shared()->showInView(boxArea);
        auto panelArea = ui::make<ui::View>(gfx::Rect{256, 324, 105, 105});
        root->addSubview(panelArea);
        LoadingIndicator::shared()->showInView(panelArea);

        // An empty strip kept free for the toast, from 440 to 524, above the alert area that
        // starts at 532. It is a member because the test body and TearDown both need it after
        // viewDidLoad has returned.
        toastAnchor = ui::make<ui::View>(gfx::Rect{16, 440, 343, 84});
        root->addSubview(toastAnchor);

        auto alertArea = ui::make<ui::View>(gfx::Rect{0, 532, 375, 246});
        // Clipping keeps whatever the alert draws inside these 246 points, so it cannot spill over
        // the toast strip above.
        alertArea->setClipsToBounds(true);
        root->addSubview(alertArea);
        auto alert = AlertView::loadFromNib();
        alert->setFrame(alertArea->bounds());
        alert->infoL()->setText("Leave this quiz? Your answers so far will be lost.");
        alertArea->addSubview(alert);
    }

    std::shared_ptr<ui::View> toastAnchor;
    std::shared_ptr<HighlightButton> highlightButton;
    std::shared_ptr<ScaleEffectButton> scaleButton;
};

class UIKitGalleryTest : public shelltest::ShellTest {
protected:
    // The screen size is set before the host is created, and the layout relies on it. By the end
    // of SetUp the view has to be loaded, because toastAnchor stays null until viewDidLoad has
    // run.
    void SetUp() override {
        ShellTest::SetUp();
        setScreen(375, 812, 2);
        host = std::make_unique<shell::HeadlessHost>();
        screen = ui::make<GalleryScreen>();
        host->window().setRootViewController(screen);
        host->pump();
    }
    // Hiding comes first, then half a second of host time in which hide animations can run, and
    // the window's content is dropped last. The toast is looked up through its anchor, so the
    // screen must still exist here.
    void TearDown() override {
        LoadingIndicator::shared()->hide();
        LoadingView::shared()->hide();
        ui::Toast::hideAll(*screen->toastAnchor);
        host->advance(0.5);
        host->window().setRootContent(nullptr);
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<GalleryScreen> screen;
};

TEST_F(UIKitGalleryTest, EveryWidgetOfTheKitLooksAsItShould) {
    // The share helper's login toast, a moment after the sheet has gone (faded in).
    ShareHelper::shareDidFinish(std::string(sys::ActivityType::postToTwitter), false, screen->toastAnchor,
                                {});
    // The golden image holds the toast as it looks at this moment, so another delay can change the
    // picture. The assertion after it stops the test early if no toast came up at all.
    host->advance(0.3);
    ASSERT_TRUE(ui::Toast::activeToast(*screen->toastAnchor));
    // Every part stays on the screen.
    const gfx::Rect safe = host->window().bounds().inset(host->window().safeAreaInsets());
    // Checks the direct subviews only, with their bounds converted to window coordinates. Nested
    // views, such as the alert within its area, are not measured on their own.
    for (const auto& view : screen->view()->subviews()) {
        const gfx::Rect r = view->convertRect(view->bounds(), nullptr);
        // A view that covers the whole window, as a background does, can't fit inside the inset
        // safe area and is left out of the check.
        if (r != host->window().bounds()) {
            EXPECT_TRUE(safe.contains(r)) << view->layoutDebugName();
        }
    }
    const auto image = host->renderFromScratch();
    ASSERT_TRUE(image);
    // Pixels are points times the scale of 2 set in SetUp: 375 gives 750 and 812 gives 1624.
    EXPECT_EQ(image->pixelWidth(), 750);
    EXPECT_EQ(image->pixelHeight(), 1624);
    EXPECT_TRUE(shelltest::matchesGolden(image, "ui-kit-375x812@2x"));
}

}  // namespace
