/*
 * Runs LottieAnimationView against a test bundle and a clock that the tests advance by hand. The
 * fixture opens the bundle, collects what completion handlers report and posts app notifications
 * itself; the tests then judge the view by its progress, its playing state and the pixels of
 * renderToImage. ColourProvider acts as the source of pictures and keeps the requests it receives.
 * The pixel positions for moving_square follow from its centre, which goes from (20, 50) to (80,
 * 50) on a 100-point canvas in 2 seconds.
 */
#include "platform/ui/lottie/LottieAnimationView.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Make.h"
#include "platform/ui/lottie/LottieLogger.h"
#include "tests/support/graphics/PixelProbe.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

using gfx::testing::kBlue;
using gfx::testing::kRed;
using gfx::testing::kTransparent;
using gfx::testing::pixelNear;

// One 10 × 10 image layer showing the asset "photo.png" over the whole canvas, for 1 second.
constexpr const char* kPictureAnimation = R"({"v":"5.7.4","fr":30,"ip":0,"op":30,"w":10,"h":10,"ddd":0,
    "assets":[{"id":"image_0","w":10,"h":10,"u":"images/","p":"photo.png","e":0}],
    "layers":[{"ddd":0,"ind":1,"ty":2,"nm":"picture","refId":"image_0","sr":1,"ip":0,"op":30,"st":0,
        "ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"a":{"a":0,"k":[0,0,0]},
              "p":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}}}]})";

// Serves one colour for every asset it knows, and records what it was asked for.
class ColourProvider final : public LottieImageProvider {
public:
    explicit ColourProvider(std::optional<gfx::Color> colour) : colour_(colour) {}
    // The request is recorded before the answer, so a provider without a colour still shows that
    // it was asked. The 4 × 4 picture differs in size from the 10 × 10 asset, which makes
    // stretching visible.
    std::optional<gfx::Image> imageForAsset(const LottieImageAsset& asset) override {
        asked.push_back(asset);
        return colour_ ? gfx::Image::filled(*colour_, {4, 4}) : std::nullopt;
    }
    std::vector<LottieImageAsset> asked;

private:
    std::optional<gfx::Color> colour_;
};

class LottieAnimationViewTest : public uitest::UiTest {
protected:
    std::shared_ptr<foundation::Bundle> bundle =
        foundation::Bundle::open(testsupport::testDataPath("lottie"));
    std::vector<bool> completions;

    // The handler holds a pointer to the fixture and must not run after it is gone. In these tests
    // false means a run that was cut short or never began, true one that reached its end.
    LottiePlayer::Completion record() {
        return [this](bool finished) { completions.push_back(finished); };
    }
    static void post(std::string_view name) { foundation::NotificationCenter::defaultCenter().post(name); }
};

TEST_F(LottieAnimationViewTest, LoadsByNameThroughTheSharedCache) {
    ASSERT_NE(bundle, nullptr);
    auto first = LottieAnimationView::named("moving_square", bundle.get());
    auto second = LottieAnimationView::named("moving_square.json", bundle.get());
    ASSERT_NE(first->animation(), nullptr);
    // Equal pointers: the name with and without .json leads to one shared composition, whose 100 ×
    // 100 size also becomes the view's frame.
    EXPECT_EQ(first->animation(), second->animation());
    EXPECT_EQ(first->frame(), gfx::Rect(0, 0, 100, 100));
    EXPECT_DOUBLE_EQ(first->duration(), 2);

    // A missing animation leaves an empty view that still answers.
    auto missing = LottieAnimationView::named("no_such_animation", bundle.get());
    EXPECT_EQ(missing->animation(), nullptr);
    missing->play(record());
    EXPECT_FALSE(missing->isAnimationPlaying());
    // Playing an empty view still calls the completion, at once and with false, so a caller
    // waiting for the end is not left hanging.
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_FALSE(missing->drawsContent());

    // A damaged document is reported through the shared logger and leaves the view empty too.
    std::vector<std::string> warnings;
    LottieLogger::shared().setHandler([&](std::string_view message) { warnings.emplace_back(message); });
    EXPECT_EQ(LottieAnimationView::named("damaged", bundle.get())->animation(), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("damaged.json"), std::string::npos);
    // The logger is shared and the handler refers to the local vector, so leaving it installed
    // would let later warnings write to a vector that no longer exists.
    LottieLogger::shared().setHandler(nullptr);

    // The app's own loading animation lies in the bundle's animations folder.
    auto loading = LottieAnimationView::named("clear");
    ASSERT_NE(loading->animation(), nullptr);
    EXPECT_EQ(loading->frame().size, (gfx::Size{105, 105}));

    // A path goes through the same cache under the path.
    const auto path = testsupport::testDataPath("lottie/moving_square.json");
    auto byPath = LottieAnimationView::fromFile(path);
    EXPECT_EQ(byPath->animation(), LottieComposition::cached(path.string()));
}

TEST_F(LottieAnimationViewTest, DrawsTheFrameOfItsProgressAtItsSize) {
    auto view = LottieAnimationView::named("moving_square", bundle.get());
    ASSERT_NE(view->animation(), nullptr);
    // Aspect fit: the 100-point square animation is centred in a 200 × 100 view (x 50 ... 150).
    view->setFrame({0, 0, 200, 100});

    // At the start the centre lies at 50 + 20 = 70. The square reaches from 60 to 80, so 100 is
    // empty, and 20 falls in the margin left of the picture.
    std::optional<gfx::Image> start = view->renderToImage(1);
    ASSERT_TRUE(start);
    EXPECT_TRUE(pixelNear(*start, 70, 50, kRed));
    EXPECT_TRUE(pixelNear(*start, 100, 50, kTransparent));
    EXPECT_TRUE(pixelNear(*start, 20, 50, kTransparent));

    view->setCurrentProgress(0.5);
    std::optional<gfx::Image> middle = view->renderToImage(1);
    ASSERT_TRUE(middle);
    EXPECT_TRUE(pixelNear(*middle, 100, 50, kRed));
    EXPECT_TRUE(pixelNear(*middle, 70, 50, kTransparent));

    // Stretched, the square's centre moves with the view's width: (80, 50) of 100 becomes (160, 50).
    view->setContentMode(ContentMode::scaleToFill);
    view->setCurrentProgress(1);
    // At scale 2 the 200-point view is 400 pixels wide and (160, 50) becomes pixel (320, 100);
    // pixel (200, 100) is the middle, which the square has left.
    std::optional<gfx::Image> end = view->renderToImage(2);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->pixelWidth(), 400);
    EXPECT_TRUE(pixelNear(*end, 320, 100, kRed));
    EXPECT_TRUE(pixelNear(*end, 200, 100, kTransparent));
}

TEST_F(LottieAnimationViewTest, PlaysOnTheClockAndAsksToBeRedrawn) {
    auto view = LottieAnimationView::named("moving_square", bundle.get());
    ASSERT_NE(view->animation(), nullptr);
    view->play(record());
    // Read after play, so that the increase checked below comes from the clock moving and not from
    // starting.
    const auto versionAtStart = view->layer().contentVersion();

    time.advance(1);
    EXPECT_DOUBLE_EQ(view->currentProgress(), 0.5);
    EXPECT_GT(view->layer().contentVersion(), versionAtStart);
    std::optional<gfx::Image> middle = view->renderToImage(1);
    ASSERT_TRUE(middle);
    EXPECT_TRUE(pixelNear(*middle, 50, 50, kRed));

    time.advance(1.5);
    EXPECT_FALSE(view->isAnimationPlaying());
    EXPECT_DOUBLE_EQ(view->currentProgress(), 1);
    EXPECT_EQ(completions, std::vector<bool>{true});

    // A looping view never completes by itself; stopping it does, with false.
    view->setLoopMode(LottieLoopMode::loop);
    view->play(record());
    // 7 seconds are three and a half rounds of 2 seconds, hence progress 0.5.
    time.advance(7);
    EXPECT_TRUE(view->isAnimationPlaying());
    EXPECT_NEAR(view->currentProgress(), 0.5, 1e-9);
    view->stop();
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));
    EXPECT_DOUBLE_EQ(view->currentProgress(), 0);
}

TEST_F(LottieAnimationViewTest, FollowsItsBackgroundBehaviour) {
    struct Case {
        LottieBackgroundBehavior behavior;
        std::vector<bool> completionsInBackground;
        double progressInBackground;
        bool playsAfterReturn;
    };
    // Half a second of 2 gives progress 0.25. pause keeps it but ends the run with false, stop
    // also goes back to 0, and pauseAndRestore holds the completion back because the run is still
    // to go on.
    const Case cases[] = {
        {LottieBackgroundBehavior::pause, {false}, 0.25, false},
        {LottieBackgroundBehavior::stop, {false}, 0, false},
        {LottieBackgroundBehavior::pauseAndRestore, {}, 0.25, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behavior));
        completions.clear();
        auto view = LottieAnimationView::named("moving_square", bundle.get());
        view->setBackgroundBehavior(c.behavior);
        view->play(record());
        time.advance(0.5);

        post(foundation::UIApplicationDidEnterBackgroundNotification);
        // Long enough to finish the run if the clock still drove it; the checks below would then
        // see a completion of true.
        time.advance(3);
        EXPECT_FALSE(view->isAnimationPlaying());
        EXPECT_EQ(completions, c.completionsInBackground);
        EXPECT_NEAR(view->currentProgress(), c.progressInBackground, 1e-9);

        post(foundation::UIApplicationWillEnterForegroundNotification);
        EXPECT_EQ(view->isAnimationPlaying(), c.playsAfterReturn);
        if (c.playsAfterReturn) {
            // 0.5 + 1.5 seconds is exactly the length of the animation, so the completion shows
            // that the run went on from 0.25 and did not start over.
            time.advance(1.5);
            EXPECT_EQ(completions, std::vector<bool>{true});
        }
    }
}

TEST_F(LottieAnimationViewTest, DrawsThePicturesOfItsImageProvider) {
    auto animation = LottieComposition::fromData(kPictureAnimation);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->imageAssets().size(), 1u);
    EXPECT_EQ(animation->imageAssets()[0].name, "photo.png");
    EXPECT_EQ(animation->imageAssets()[0].directory, "images/");

    auto blue = std::make_shared<ColourProvider>(gfx::colors::blue);
    auto view = make<LottieAnimationView>(animation, blue);
    ASSERT_EQ(blue->asked.size(), 1u);
    EXPECT_EQ(blue->asked[0].id, "image_0");
    EXPECT_EQ(blue->asked[0].size, (gfx::Size{10, 10}));
    // The provider's 4 × 4 picture is stretched over the 10 × 10 asset.
    std::optional<gfx::Image> drawn = view->renderToImage(1);
    ASSERT_TRUE(drawn);
    // (8, 8) lies outside an unstretched 4 × 4 picture, so blue here proves the stretching.
    EXPECT_TRUE(pixelNear(*drawn, 8, 8, kBlue, 3));

    // A new provider while playing: the run goes on and shows the new picture.
    view->play(record());
    time.advance(0.5);
    view->setImageProvider(std::make_shared<ColourProvider>(gfx::colors::red));
    // Half a second into a 1-second run, the swap must neither restart it nor call the completion.
    EXPECT_TRUE(view->isAnimationPlaying());
    EXPECT_NEAR(view->currentProgress(), 0.5, 0.02);
    EXPECT_TRUE(completions.empty());
    drawn = view->renderToImage(1);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(pixelNear(*drawn, 5, 5, kRed, 3));

    // A provider without the picture leaves the layer empty.
    view->setImageProvider(std::make_shared<ColourProvider>(std::nullopt));
    drawn = view->renderToImage(1);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(pixelNear(*drawn, 5, 5, kTransparent));
}

}  // namespace
}  // namespace ui
