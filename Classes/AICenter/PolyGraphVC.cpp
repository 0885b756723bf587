/*
 * Builds the lie-detector screen in code and switches it between the guide and the hold-to-test
 * panel. viewDidLoad creates both sets of views, then shows one by transparency, depending on
 * whether the game was opened before. The start button fades the guide out and the panel in.
 * `isGuide` records which of the two is current, and the bar's buttons read it to choose their
 * statistics events. A finished test comes back through testViewDidFinishAnalyzing, which pushes
 * the verdict.
 */
#include "Classes/AICenter/PolyGraphVC.h"

#include "Classes/AICenter/PolyGraphHelper.h"
#include "Classes/AICenter/PolygraphResultVC.h"
#include "Classes/AICenter/PolygraphText.h"
#include "Classes/AICenter/PolygraphTipView.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ScreenScale.h"
#include "analytics/PolygraphStatisticHelper.h"
#include "core/AppSettings.h"
#include "platform/graphics/Shadow.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

bool isTallScreen() {
    return ui::Screen::bounds().height() >= ui::Screen::kNotchedScreenHeight;
}

}  // namespace

const std::shared_ptr<CustomNavView>& PolyGraphVC::navView() {
    // Built on first use and kept, so viewDidLoad and the panel, through testNavView, get the same
    // bar. shared_from_this needs an owning shared_ptr, so this cannot be called from a
    // constructor.
    if (!navView_) {
        navView_ = CustomNavView::loadFromNib(this);
        if (auto title = navView_->titleLab()) {
            title->setText(localizedString("Polygraph_Name_Title"));
        }
        navView_->setDel(std::static_pointer_cast<PolyGraphVC>(shared_from_this()));
        navView_->setBackgroundColor(gfx::colors::clear);
        if (auto right = navView_->rightBtn()) {
            right->setImage(ui::imageNamed("polygraph_help"));
        }
    }
    return navView_;
}

std::vector<std::shared_ptr<ui::View>> PolyGraphVC::guideElements() const {
    // These are null until viewDidLoad has made them. startButton is not among them and has to be
    // hidden separately.
    return {polybtnBg, polybtnLabel, polyBottomLabel, polyTitlelLabel, polyTestLittleBg};
}

void PolyGraphVC::viewDidLoad() {
    ViewController::viewDidLoad();
    auto root = view();
    auto self = std::static_pointer_cast<PolyGraphVC>(shared_from_this());
    root->setBackgroundColor(ColorExtension::initWithHex("1A1650"));
    const double width = ui::Screen::bounds().width();
    const double scale = screenWidthScale();

    // The guide's top and the panel share this offset. On a tall screen it is 88, so the title
    // runs from 108 to 178, exactly where the picture below it begins (88 + 90).
    labelHight = isTallScreen() ? 88 : 64;
    testviewHightTop = labelHight;

    polyTestLittleBg = ui::make<ui::ImageView>(ui::imageNamed("polygraph_guide_bg"));
    polyTestLittleBg->setFrame({0, labelHight + 90, width, 300});
    root->addSubview(polyTestLittleBg);
    polyTitlelLabel = ui::make<ui::Label>();
    polyTitlelLabel->setFrame({20, labelHight + 20, width - 40, 70});
    polyTitlelLabel->setNumberOfLines(0);
    gfx::TextStyle titleStyle;
    // Falls back to the system font at the same size when the named font cannot be found.
    titleStyle.font = gfx::Font::named("GothamRounded-Book", 27).value_or(gfx::Font::system(27));
    titleStyle.color = gfx::Color{0.25, 0.91, 0.85, 1};
    gfx::Shadow glow;
    glow.offset = {0, 0};
    glow.blurRadius = 10;
    glow.color = ColorExtension::initWithHex("#0EB7FF");
    titleStyle.shadow = glow;
    gfx::ParagraphStyle titleParagraph;
    titleParagraph.alignment = gfx::TextAlignment::center;
    titleParagraph.minimumLineHeight = 33 * scale;
    polyTitlelLabel->setAttributedText(
        gfx::AttributedText(localizedString("Polygraph_Nav_Are_Lying"), titleStyle, titleParagraph));
    root->addSubview(polyTitlelLabel);
    root->addSubview(navView());
    // The bar must already be a subview of root here, since constraints between two views need a
    // common ancestor.
    navView()->makeConstraints([&](ConstraintMaker& make) { make.left().top().right().equalTo(*root); });

    polyBottomLabel = ui::make<ui::Label>();
    polyBottomLabel->setFrame({56.5, 511, 262.5, 42});
    polyBottomLabel->setNumberOfLines(0);
    polyBottomLabel->setAttributedText(
        polygraphtext::emphasised(localizedString("Polygraph_Nav_Bottom_label"),
                                  localizedString("Polygraph_Nav_Bottom_label_Sub"), 21 * scale, true));
    polyBottomLabel->setHidden(false);
    root->addSubview(polyBottomLabel);

    polybtnBg = ui::make<ui::View>();
    // Centred horizontally: on a width of 375 the left edge is 67.5, leaving the same on the
    // right. The corner radius of 27 is half the height of 54, which makes the ends round.
    polybtnBg->setFrame({width / 2 - 120, 600, 240, 54});
    polybtnBg->setBackgroundColor(ColorExtension::initWithHex("#6A50FF"));
    polybtnBg->layer().setCornerRadius(27);
    root->addSubview(polybtnBg);
    polybtnLabel = ui::make<ui::Label>();
    polybtnLabel->setFrame(polybtnBg->frame());
    polybtnLabel->setTextAlignment(gfx::TextAlignment::center);
    polybtnLabel->setTextColor(gfx::colors::white);
    polybtnLabel->setText(localizedString("Polygraph_Nav_Start"));
    root->addSubview(polybtnLabel);
    // The visible button is the coloured view and the label. This control has no title or picture
    // of its own and lies over them with the same frame to take the tap.
    startButton = ui::make<ui::Button>();
    startButton->setFrame(polybtnBg->frame());
    startButton->addTarget(self, &PolyGraphVC::onClickStartTryBtn, ui::ControlEvents::touchUpInside);
    root->addSubview(startButton);

    testView = ui::make<PolygraphWillStartTestView>();
    // The panel fills what is left below the offset: on a screen 812 high, 812 - 88 = 724.
    testView->setFrame({0, testviewHightTop, width, ui::Screen::bounds().height() - testviewHightTop});
    // Set before setup(), so the panel has its delegate while it builds itself.
    testView->delegate = self;
    testView->setup();
    root->addSubview(testView);

    // Runs on each load of the screen, before either branch, so a new day's allowance is in place
    // whether the guide or the panel is shown.
    PolyGraphHelper::shared().refreshFreeCount();
    auto& statistics = PolygraphStatisticHelper::shared();
    // isFirstOpen stores the visit as it answers, so it is asked once here and the outcome is kept
    // in isGuide.
    if (PolyGraphHelper::shared().isFirstOpen()) {
        isGuide = true;
        for (const auto& element : guideElements()) {
            element->setAlpha(1);
        }
        testView->setAlpha(0);
        statistics.logEvent("f000_lie_guide");
    } else {
        isGuide = false;
        for (const auto& element : guideElements()) {
            element->setAlpha(0);
        }
        // The button is outside guideElements, so clearing their transparency alone would leave it
        // able to take taps.
        startButton->setHidden(true);
        testView->setAlpha(1);
        statistics.logEvent("f000_lie_test");
    }
    // The panel was added after the bar, so the bar has to be raised again to stay above it.
    root->bringSubviewToFront(navView().get());
}

void PolyGraphVC::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    // Layout can happen before viewDidLoad has made the panel. Later passes replace the frame
    // taken from the screen size with one that fits the view's real bounds.
    if (testView) {
        const auto size = view()->bounds().size;
        testView->setFrame({0, testviewHightTop, size.width, size.height - testviewHightTop});
    }
}

void PolyGraphVC::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (testView) {
        // Clears the panel's touch flag each time the screen comes back, for example after a
        // verdict is popped.
        testView->isTouch = false;
    }
}

void PolyGraphVC::onClickStartTryBtn() {
    // Changed at the tap, not when the fades end, so a bar button pressed during the animation is
    // already logged as coming from the test.
    isGuide = false;
    startButton->setHidden(true);
    auto weak = std::weak_ptr<PolyGraphVC>(std::static_pointer_cast<PolyGraphVC>(shared_from_this()));
    ui::View::animate(
        1.0,
        [this] {
            for (const auto& element : guideElements()) {
                element->setAlpha(0);
            }
        },
        [weak](bool) {
            // Started from the first animation's completion, so the two fades do not overlap: one
            // second for the guide to go, then one for the panel to come. The weak pointer means
            // the pending step does not keep the screen alive, and it does nothing once the screen
            // has gone.
            ui::View::animate(1.0, [weak] {
                if (auto screen = weak.lock()) {
                    screen->testView->setAlpha(1);
                }
            });
        });
    auto& statistics = PolygraphStatisticHelper::shared();
    statistics.logEvent("f000_lie_test");
    statistics.logEnterEvent("c000_lie_guide", "1");
}

void PolyGraphVC::clickNavLeft() {
    PolyGraphHelper::shared().popToEntry(*this);
    auto& statistics = PolygraphStatisticHelper::shared();
    if (isGuide) {
        statistics.logEnterEvent("c000_lie_guide", "2");
    } else {
        statistics.logFullEvent("c000_lie_test", "2", "0");
    }
}

void PolyGraphVC::clickNavRight() {
    PolygraphTipView::show();
    auto& statistics = PolygraphStatisticHelper::shared();
    // The action value "3" is the same in both states and the event name tells them apart. For the
    // pop-up event it is the reverse: one name, with "1" from the guide and "2" from the test.
    statistics.logEnterEvent(isGuide ? "c000_lie_guide" : "c000_lie_test", "3");
    statistics.logEnterEvent("f000_lie_pop", isGuide ? "1" : "2");
}

void PolyGraphVC::testViewDidFinishAnalyzing(bool finished,
                                             const std::shared_ptr<PolygraphResultVC>& result) {
    // An unfinished test leaves the panel in place, and `result` is not looked at. A finished one
    // is pushed without animation, so the verdict replaces the panel at once.
    if (!finished) {
        return;
    }
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(result, false);
    }
}
