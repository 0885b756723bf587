// One screen holding every widget of the UI kit's second part, run in the headless host: the
// widgets that come from interface files next to those built in code, tapped through the window
// and pinned by a golden image.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Common/UI/Widget/CardDividerView.h"
#include "Classes/Common/UI/Widget/CirCleProView.h"
#include "Classes/Common/UI/Widget/ColorLabel.h"
#include "Classes/Common/UI/Widget/CustomNavView.h"
#include "Classes/Common/UI/Widget/DashView.h"
#include "Classes/Common/UI/Widget/GenderSelector.h"
#include "Classes/Common/UI/Widget/HistogramView.h"
#include "Classes/Common/UI/Widget/LoadFailedView.h"
#include "Classes/Common/UI/Widget/PhotoDownloadProgressView.h"
#include "Classes/Common/UI/Widget/ProgressButton.h"
#include "Classes/Common/UI/Widget/RetestTipsView.h"
#include "Classes/Common/UI/Widget/ShadowLayer.h"
#include "Classes/Common/UI/Widget/SliderView.h"
#include "Classes/Common/UI/Widget/TextLoopBanner.h"
#include "Classes/Common/UI/Widget/UIKitInterfaceFiles.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Extensions/ViewExtension.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

using ui::layout::ConstraintMaker;

// The screen: a page with the feature bar on top and the widgets below it. The divider and the
// gender switch are placeholders of the screen's own file that fill themselves when they awake.
class ShowcaseScreen : public ui::View,
                       public CustomNavDelegate,
                       public refreshDelegate,
                       public GenderSelectorDelegate {
public:
    // The one key under which the fixture adds, loads and removes the screen's builder.
    static constexpr const char* kFileName = "UIKitShowcase";

    void clickNavLeft() override { ++backTaps; }
    void refreshData() override { ++refreshes; }
    // Keeps the tags in the order they arrive, so a test can check the sequence of taps as well as
    // their number.
    void genderSelected(int tag) override { genders.push_back(tag); }

    // After the file: the widgets that screens load themselves, and the owner's settings.
    void setUp() {
        // The gradient runs straight down the middle, from the top edge to the bottom one.
        ViewExtension::addGradientBackground(*this, "#3532A1", "#2F2881", {0.5, 0}, {0.5, 1});

        nav = CustomNavView::loadFromNib(this);
        nav->titleLab()->setText("UI Kit");
        nav->setDel(std::static_pointer_cast<ShowcaseScreen>(sharedView()));
        addSubview(nav);
        // Only three sides are pinned, so the bar's height is its own; the first test expects 88.
        nav->makeConstraints([&](ConstraintMaker& make) { make.left().top().right().equalTo(*this); });

        failed = LoadFailedView::loadFromNib();
        // Starts 8 points below the 88-point bar, and must stay clear of the tips view at 168.
        failed->setFrame({0, 96, 375, LoadFailedView::kHeight});
        failed->setDelegate(std::static_pointer_cast<ShowcaseScreen>(sharedView()));
        failed->showFailed();
        addSubview(failed);

        tips = RetestTipsView::loadFromNib();
        tips->setFrame(
            {(375 - RetestTipsView::kWidth) / 2, 168, RetestTipsView::kWidth, RetestTipsView::kHeight});
        addSubview(tips);

        // The selector was created by the builder, so setUp may run only on a screen that came
        // from the file; on a bare screen this pointer would be null.
        genderSelector->setDelegate(std::static_pointer_cast<ShowcaseScreen>(sharedView()));
    }

    // The first three widgets are filled in by setUp and the others by buildShowcase, so all are
    // valid only after both have run.
    std::shared_ptr<CustomNavView> nav;
    std::shared_ptr<LoadFailedView> failed;
    std::shared_ptr<RetestTipsView> tips;
    std::shared_ptr<ProgressButton> progressButton;
    std::shared_ptr<HistogramView> histogram;
    std::shared_ptr<CirCleProView> ring;
    std::shared_ptr<SliderView> slider;
    std::shared_ptr<CardDividerView> divider;
    std::shared_ptr<GenderSelector> genderSelector;
    std::shared_ptr<PhotoDownloadProgressView> download;
    std::shared_ptr<ColorLabel> gradientTitle;
    std::shared_ptr<DashView> dashes;
    std::shared_ptr<TextLoopBanner> banner;
    std::shared_ptr<ui::View> card;

    int backTaps = 0;
    int refreshes = 0;
    std::vector<int> genders;
};

// Builds the content of the screen's interface file from top to bottom with fixed frames. The
// first test requires that the widgets do not overlap, so a changed frame may mean moving its
// neighbours too.
void buildShowcase(ui::InterfaceFileBuilder& file) {
    auto s = file.make<ShowcaseScreen>();
    s->setFrame({0, 0, 375, 812});

    s->progressButton = file.make<ProgressButton>();
    s->progressButton->setFrame({20, 222, 335, 56});
    s->progressButton->setAnimationString("Analysing");
    s->progressButton->setCustomizeFont(WidgetStyle::appFont(18));
    s->progressButton->finishProgress();
    // Comes after finishProgress, which applies the resting look. The button is never started, so
    // no timed fill changes the picture.
    s->progressButton->advance(0.42);

    s->histogram = file.make<HistogramView>();
    s->histogram->setFrame({0, 290, 200, 176});
    // Three titles for the three values of the next call, in the same order.
    s->histogram->setIndexTitles({"Love", "Health", "Wisdom"});
    s->histogram->setValues({0.22, 0.3, 0.16});

    s->ring = file.make<CirCleProView>();
    s->ring->setFrame({200, 290, 175, 176});
    // The shares add up to 1: 0.45 + 0.35 + 0.2.
    s->ring->setValues({{WidgetStyle::hexColor("#4558FF"), 0.45, "Love"},
                        {WidgetStyle::hexColor("#BB47FF"), 0.35, "Health"},
                        {WidgetStyle::hexColor("#FF8FD2"), 0.2, "Wisdom"}});

    s->slider = file.make<SliderView>();
    s->slider->setFrame({0, 470, 375, 80});
    // Puts the marker at 30 + 315 * 0.7 = 250.5, clear of the average mark at 206.4.
    s->slider->setValue(0.7);

    s->divider = file.make<CardDividerView>();
    s->divider->setFrame({16, 556, 343, 12});

    s->genderSelector = file.make<GenderSelector>();
    // At 160 points wide, the halves meet at 80; the taps in the test land at 120 and 40.
    s->genderSelector->setFrame({20, 580, 160, 44});

    s->download = file.make<PhotoDownloadProgressView>();
    s->download->setFrame({200, 583, 38, 38});
    s->download->setProgress(0.65);

    s->gradientTitle = file.make<ColorLabel>();
    s->gradientTitle->setFrame({20, 634, 335, 32});
    s->gradientTitle->setFont(WidgetStyle::appFont(24));
    s->gradientTitle->setText("Your reading is ready");
    s->gradientTitle->setColorList({WidgetStyle::hexColor("#4558FF"), WidgetStyle::hexColor("#FF8FD2")});

    s->dashes = file.make<DashView>();
    s->dashes->setFrame({20, 676, 335, 2});

    // The banner sizes its cells when it is made.
    s->banner = file.make<TextLoopBanner>(gfx::Rect(20, 688, 335, 24));
    // The banner adds a copy of the first text at the end, so these two texts make three cells.
    s->banner->setDataSource({"12,408 palms read today", "Try the face ageing next"});

    s->card = file.make<ui::View>();
    s->card->setFrame({20, 722, 335, 48});
    // Insets the title by 16 points on both sides: 335 - 32 = 303.
    auto cardTitle = file.make<ui::Label>(gfx::Rect(16, 0, 303, 48));
    cardTitle->setFont(WidgetStyle::appFont(16));
    cardTitle->setTextColor(WidgetStyle::hexColor("#2F2881"));
    cardTitle->setText("Share your result");
    s->card->addSubview(cardTitle);
    // The shadow goes under the card's content.
    s->card->layer().insertSublayer(makeShadowLayer(gfx::colors::black, {0, 0, 335, 48}, 12, 8, 0.35, {0, 4}),
                                    0);

    // The list decides the stacking order, later views being on top. The bar, the failure view and
    // the tips are added in setUp and so lie above all of these.
    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{
             s->progressButton, s->histogram, s->ring, s->slider, s->divider, s->genderSelector, s->download,
             s->gradientTitle, s->dashes, s->banner, s->card}) {
        s->addSubview(view);
    }
    // Hands the finished screen to the loader; loadFirst returns this object to the fixture.
    file.addTopLevelObject(s);
}

// Builds a fresh screen for each test and puts it in a headless window. The registry is shared by
// the whole process, so the screen's builder is removed again at the end.
class UIKitScreenTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Must come before any widget is made, because some sizes follow the screen's width: the
        // banner's 12-point line height becomes 12 * 375 / 414, about 10.87.
        setScreen(375, 812, 1);
        // Registration precedes loading, since the screen contains widgets that fill themselves
        // from interface files when they awake, and setUp loads further ones.
        registerUIKitInterfaceFiles();
        ui::InterfaceFileRegistry::shared().add(ShowcaseScreen::kFileName, buildShowcase);
        screen = ui::InterfaceFile::loadFirst<ShowcaseScreen>(ShowcaseScreen::kFileName);
        // Stops here when loading fails, so the next line never uses a null screen; GoogleTest
        // then skips the test body.
        ASSERT_TRUE(screen);
        screen->setUp();
        host = std::make_unique<shell::HeadlessHost>();
        // The screen is fully set up before it enters the window.
        host->setRootView(screen);
    }
    void TearDown() override { ui::InterfaceFileRegistry::shared().remove(ShowcaseScreen::kFileName); }

    std::shared_ptr<ShowcaseScreen> screen;
    std::unique_ptr<shell::HeadlessHost> host;
};

TEST_F(UIKitScreenTest, EveryWidgetFitsOnTheScreenAndAnswersTaps) {
    // The part of the window left after the safe area insets, in window coordinates.
    const gfx::Rect safe = host->window().bounds().inset(host->window().safeAreaInsets());
    EXPECT_EQ(screen->nav->frame(), (gfx::Rect{0, 0, 375, 88}));
    const std::vector<std::pair<const char*, ui::View*>> widgets = {
        {"failed", screen->failed.get()},
        {"tips", screen->tips.get()},
        {"progress", screen->progressButton.get()},
        {"histogram", screen->histogram.get()},
        {"ring", screen->ring.get()},
        {"slider", screen->slider.get()},
        {"divider", screen->divider.get()},
        {"gender", screen->genderSelector.get()},
        {"download", screen->download.get()},
        {"gradient", screen->gradientTitle.get()},
        {"dashes", screen->dashes.get()},
        {"banner", screen->banner.get()},
        {"card", screen->card.get()},
    };
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        // A null target view means window coordinates, so widgets can be compared with each other
        // and with the safe area wherever they sit in the view tree.
        const gfx::Rect r = widgets[i].second->convertRect(widgets[i].second->bounds(), nullptr);
        EXPECT_TRUE(safe.contains(r)) << widgets[i].first;
        EXPECT_GE(r.minY(), screen->nav->frame().maxY()) << widgets[i].first;
        // Looks only at earlier widgets, so each pair is tested once: 13 widgets make 78 pairs.
        // The histogram and the ring share the edge at x = 200, which must not count as an
        // overlap.
        for (std::size_t j = 0; j < i; ++j) {
            const gfx::Rect other = widgets[j].second->convertRect(widgets[j].second->bounds(), nullptr);
            EXPECT_FALSE(r.intersects(other)) << widgets[i].first << " overlaps " << widgets[j].first;
        }
    }

    // Real taps through the window reach the buttons the files wired.
    ASSERT_TRUE(host->tap(*screen->nav->leftBtn()));
    EXPECT_EQ(screen->backTaps, 1);
    ASSERT_TRUE(host->tap(*screen->failed->refresButton()));
    EXPECT_EQ(screen->refreshes, 1);
    const ui::View& selector = *screen->genderSelector;
    // Three quarters across is x = 120, in the girl's half; the next tap, at x = 40, hits the
    // boy's. The y of 22 is the middle of the 44-point height.
    ASSERT_TRUE(host->tap(selector, gfx::Point{selector.bounds().width() * 0.75, 22}));
    ASSERT_TRUE(host->tap(selector, gfx::Point{selector.bounds().width() * 0.25, 22}));
    // Compares the whole list, so a tap reported twice or to the wrong half fails as well.
    EXPECT_EQ(screen->genders, (std::vector<int>{GenderSelector::kGirlTag, GenderSelector::kBoyTag}));
}

TEST_F(UIKitScreenTest, TheScreenLooksAsItShould) {
    // Past the banner's delayed start, well before its first roll.
    host->advance(0.5);
    const auto image = host->renderFromScratch(1);
    ASSERT_TRUE(image);
    // At scale 1 a point is a pixel. The golden image is tied to this size, which is part of its
    // name.
    EXPECT_EQ(image->pixelWidth(), 375);
    EXPECT_TRUE(shelltest::matchesGolden(image, "uikit-screen-375x812"));
}

}  // namespace
