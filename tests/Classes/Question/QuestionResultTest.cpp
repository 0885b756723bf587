// The result pictures and the views that show them, against the stand-in's quizzes in the headless
// host on the manual clock: the render and its callback, the result bubble with its tip, like and
// unlock, the lock overlay with the drawn rewarded ad, the full-screen viewer's zoom and drag, and
// the failure row.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Question/QuestionBubble.h"
#include "Classes/Question/QuestionGradeHooks.h"
#include "Classes/Question/QuestionResultCell.h"
#include "Classes/Question/QuestionResultDetailView.h"
#include "Classes/Question/QuestionResultFailedView.h"
#include "Classes/Question/QuestionToImageView.h"
#include "Classes/RewardAd/ADShowViewController.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Extensions/ColorExtension.h"
#include "QuizViewsTestSupport.h"
#include "analytics/QuestionStaticsHelper.h"
#include "core/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/Toast.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

using nlohmann::json;
using quiztest::QuizViewsTest;

// Width of the test screen in points; the renders, rows and viewer below are measured against it.
constexpr double kW = 375;
// The banner keeps a proportion of 828 to 408, so at 375 points wide it is about 184.78 high.
constexpr double kBannerH = kW * 408 / 828;

// One delegate for the bubble, the viewer and the failure row. Calls are noted as words in the
// order they come, so a test can compare the whole sequence. The bubble's like is kept apart in
// isLiked and never appears in told.
class Host : public QuestionResultViewDelegate,
             public QuesResultDetailDelegate,
             public QuesResultFaidedDelegate {
public:
    void saveResultImageToAlbum() override { told.push_back("save"); }
    void shareResultImage() override { told.push_back("share"); }
    void openResultDetail() override { told.push_back("detail"); }
    void setIsLiked(bool liked) override { isLiked = liked; }
    void detailSaveImage(ui::View&) override { told.push_back("detailSave"); }
    void detailLike() override { told.push_back("detailLike"); }
    void detailShareImage() override { told.push_back("detailShare"); }
    void detailRemove() override { told.push_back("remove"); }
    void retryResultRequest() override { told.push_back("retry"); }

    std::vector<std::string> told;
    bool isLiked = false;
};

class QuestionResultTest : public QuizViewsTest {
protected:
    struct Render {
        int calls = 0;
        std::optional<gfx::Image> image;
    };

    // Renders a result as the table does and waits for the callback.
    std::shared_ptr<Render> render(const std::shared_ptr<QuestionAnswerModel>& answer, bool showMask) {
        // The callback and the test share this record through a shared pointer, so a callback that
        // comes after the wait still writes to a live object.
        auto got = std::make_shared<Render>();
        QuestionToImageView::renderResult(answer,
                                          [got](std::optional<gfx::Image> image) {
                                              ++got->calls;
                                              got->image = std::move(image);
                                          },
                                          showMask, {0, 0, kW, 812});
        waitFor([&] { return got->calls > 0; });
        // Waiting goes on after the first call, so a second one would show up in calls.
        settle();
        return got;
    }
    std::shared_ptr<QuestionAnswerModel> result(const json& results, std::size_t index = 0) {
        return QuestionAnswerModel::initWithDict(results[index]);
    }
    // Loads a row from its file and lays it out at y 80, an offset that the window frame check
    // relies on. Call take() first, since the running quiz decides whether the row comes up
    // locked. The row stays on the screen until a test removes it.
    std::shared_ptr<QuestionResultCell> resultRow() {
        auto cell = questionfile::loadFirst<QuestionResultCell>("QuestionResultCell");
        EXPECT_TRUE(cell);
        cell->setFrame({0, 80, kW, 500});
        screen->view()->addSubview(cell);
        host->pump();
        return cell;
    }
    static std::shared_ptr<QuestionDataManager> manager() { return QuestionDataManager::shared(); }
    // The banner as the quiz list keeps it once loaded.
    static std::shared_ptr<gfx::Image> storedBanner() {
        return std::make_shared<gfx::Image>(*ui::imageNamed("quiz_banner_1201"));
    }
    // Usage events of these views in the store, in order.
    std::vector<std::string> quizEvents() {
        // Pending work has to finish first, or events still on their way to the store would be
        // missed.
        testsupport::runUntilIdle();
        std::vector<std::string> out;
        for (const auto& record : storedRecords()) {
            const auto op = record.value("op", "");
            // rfind with position 0 matches only at the start of the string, so this is a prefix
            // test. A record without an op yields an empty string and is skipped.
            if (op.rfind("c000_test", 0) == 0) {
                out.push_back(op);
            }
        }
        return out;
    }

    std::shared_ptr<Host> table = std::make_shared<Host>();
};

// ---- the render

TEST_F(QuestionResultTest, ARenderIsAsTallAsItsTextAtTheScreenScale) {
    startStandInWithResources();
    const auto results = take("1201");
    auto longResult = result(results);
    std::string text;
    // Repeats the text until it passes 1500 bytes, enough to make the render taller than the 812
    // point screen. The added space lets the loop end even if the description were empty.
    while (text.size() < 1500) {
        text += longResult->descript + " ";
    }
    longResult->descript = text;
    for (const auto& answer : {result(results), longResult}) {
        auto view = QuestionToImageView::makeRender(answer, nullptr, true, {0, 0, kW, 812});
        ASSERT_TRUE(view);
        EXPECT_DOUBLE_EQ(view->bannerH().constant(), kBannerH);
        EXPECT_GT(view->contentH().constant(), 0);
        const double rootH = view->rootH().constant();
        // The root height is the sum of the four parts and 80 points of fixed spacing. With a
        // title of 30, a content of 100 and a bottom of 60 it would be 184.78 + 30 + 100 + 60 + 80
        // = 454.78.
        EXPECT_DOUBLE_EQ(rootH, kBannerH + view->titleH().constant() + view->contentH().constant() +
                                    view->bottomH().constant() + 80);
        const auto got = render(answer, true);
        EXPECT_EQ(got->calls, 1);
        ASSERT_TRUE(got->image);
        EXPECT_EQ(got->image->pixelWidth(), kW * 3);
        // Three pixels per point, rounded up so that a fraction of a pixel is not cut off: 454.78
        // points would give 1364.35, hence 1365 pixels. The width is a whole 1125.
        EXPECT_EQ(got->image->pixelHeight(), static_cast<int>(std::ceil(rootH * 3)));
        if (answer == longResult) {
            EXPECT_GT(rootH, 812);
        }
    }
}

TEST_F(QuestionResultTest, ARenderCallsBackOnceWhereverItsBannerComesFrom) {
    startStandInWithResources();
    const auto results = take("1201");
    // arrange changes the running quiz just before the render is made; downloads tells whether the
    // banner view should then be asking for an address.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool downloads;
    };
    const Case cases[] = {
        {"the stand-in's banner", [] {}, true},
        {"a banner that fails", [] { manager()->quizModel->overviewImg = "http://127.0.0.1:9/banner.png"; },
         true},
        {"the list's stored banner", [] { manager()->quizModel->localOvrviewImg = storedBanner(); }, false},
        {"no running quiz", [] { manager()->quizModel = nullptr; }, false},
    };
    for (const auto& c : cases) {
        // Takes the quiz again for each case, because the one before may have changed its banner
        // or removed it altogether.
        take("1201");
        c.arrange();
        auto calls = std::make_shared<int>(0);
        // A call with an image counts 1 and one without counts 100, so the expected total of 1
        // rules out both a repeated call and a missing image.
        auto view = QuestionToImageView::makeRender(
            result(results), [calls](std::optional<gfx::Image> image) { *calls += image ? 1 : 100; }, true,
            {0, 0, kW, 812});
        ASSERT_TRUE(view);
        // The address is read before the wait, while a download would still be pending. Where none
        // is expected it is read again afterwards, to catch a request that starts late.
        EXPECT_EQ(ui::imageURL(*view->bannerV()).has_value(), c.downloads) << c.what;
        waitFor([&] { return *calls > 0; });
        settle();
        EXPECT_EQ(*calls, 1) << c.what;
        if (!c.downloads) {
            EXPECT_FALSE(ui::imageURL(*view->bannerV()).has_value()) << c.what;
        }
    }
}

TEST_F(QuestionResultTest, TheClosingLineNamesTheAppInYellow) {
    take("1201");
    // With the list's banner in place the render needs no download for it.
    manager()->quizModel->localOvrviewImg = storedBanner();
    auto view = QuestionToImageView::makeRender(result(take("1201")), nullptr, true, {0, 0, kW, 812});
    ASSERT_TRUE(view);
    const auto line = view->appIntroduceL()->attributedText();
    EXPECT_EQ(line.text(), "Discover more about yourself with Zentrova");
    const auto yellow = ColorExtension::initWithHex("FFD535");
    // The app's name starts at offset 34 of this line. It must be yellow there while the style at
    // offset 0 stays white.
    EXPECT_EQ(line.styleAt(line.text().find("Zentrova")).color, yellow);
    EXPECT_EQ(line.styleAt(0).color, gfx::Color(1, 1, 1, 1));

    // A translation that leaves the app's name out colours the whole line.
    std::filesystem::remove(bundle->path() / "en.lproj");
    std::filesystem::create_directory(bundle->path() / "en.lproj");
    // The temporary stream closes at the end of this statement, so the strings are on disk before
    // the bundle is reset.
    std::ofstream(bundle->path() / "en.lproj" / "Localizable.strings")
        << "\"Question_Test_Result_Share_Tips\" = \"Find yourself %d%% faster\";\n"
           "\"First_Alert_BundleName\" = \"Zentrova\";\n";
    // Points the main bundle at the same path afresh, so that the next render reads the new
    // strings.
    foundation::Bundle::resetMainForTesting(bundle->path());
    auto other = QuestionToImageView::makeRender(result(take("1201")), nullptr, true, {0, 0, kW, 812});
    const auto whole = other->appIntroduceL()->attributedText();
    // The doubled percent sign shrinks to one, while %d stays as written because the name does not
    // fit it.
    EXPECT_EQ(whole.text(), "Find yourself %d% faster");
    // With no name to find, the first and the last character are both yellow, which stands for the
    // whole line.
    EXPECT_EQ(whole.styleAt(0).color, yellow);
    EXPECT_EQ(whole.styleAt(whole.text().size() - 1).color, yellow);
    settle();
}

TEST_F(QuestionResultTest, TheTwoRendersDifferOnlyUnderTheMask) {
    const auto results = take("1201");
    manager()->quizModel->localOvrviewImg = storedBanner();
    // This render is made just to learn where the overlay lies. The settle below lets it finish
    // before the two renders to be compared.
    auto view = QuestionToImageView::makeRender(result(results), nullptr, true, {0, 0, kW, 812});
    const auto maskFrame = view->imageAlphaMaskView()->frame();
    settle();
    const auto masked = render(result(results), true);
    const auto plain = render(result(results), false);
    ASSERT_TRUE(masked->image && plain->image);
    const auto a = masked->image->toRGBA();
    const auto b = plain->image->toRGBA();
    ASSERT_EQ(a.size(), b.size());
    const int width = masked->image->pixelWidth();
    std::size_t insideDiffers = 0;
    std::size_t outsideDiffers = 0;
    // Four bytes make a pixel, and the bound i + 3 keeps the reads below inside the buffer.
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        // Compares red, green and blue; a difference in alpha alone is not counted.
        if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) {
            continue;
        }
        // Turns the byte offset into points: i / 4 is the pixel, its remainder by the width the
        // column and its quotient the row, each divided by the scale of 3. At 1125 pixels wide,
        // offset 4504 is pixel 1126, so column 1, row 1, or about (0.33, 0.33).
        const double x = static_cast<double>((i / 4) % width) / 3;
        const double y = static_cast<double>((i / 4) / width) / 3;
        // A pixel's edge may straddle the overlay's border.
        if (gfx::Rect{maskFrame.x() - 1, maskFrame.y() - 1, maskFrame.width() + 2, maskFrame.height() + 2}
                .contains({x, y})) {
            ++insideDiffers;
        } else {
            ++outsideDiffers;
        }
    }
    // Some difference has to exist inside the overlay, or the test would also pass if showMask did
    // nothing.
    EXPECT_GT(insideDiffers, 0u);
    EXPECT_EQ(outsideDiffers, 0u);
}

TEST_F(QuestionResultTest, TheOrdinaryQuizsResultLooksAsItShould) {
    startStandInWithResources();
    const auto results = take("1201");
    const auto got = render(result(results), true);
    // The stored picture covers what the size checks above cannot see, such as colours, fonts and
    // the placing of the parts.
    EXPECT_TRUE(shelltest::matchesGolden(got->image, "ordinary_quiz_result"));
}

// ---- the result bubble

TEST_F(QuestionResultTest, TheBubbleOutlineHasItsTailAtTheTopLeft) {
    const auto path = QuestionBubble::path(200, 100);
    std::vector<gfx::Point> corners;
    for (const auto& element : path.elements()) {
        // Keeps the end points of straight pieces and skips curves, so the list holds the places
        // where the edges meet the rounded corners.
        if (element.verb == gfx::Path::Verb::moveTo || element.verb == gfx::Path::Verb::lineTo) {
            corners.push_back(element.points[0]);
        }
    }
    // The outline starts at the tip of the tail and ends at (6, 8), where the tail joins the body.
    // The body therefore runs from x 6 to 200, and its rounding of 10 puts the other points at 200
    // - 10 = 190, 100 - 10 = 90 and 6 + 10 = 16.
    EXPECT_EQ(corners.front(), (gfx::Point{0, 0}));
    EXPECT_EQ(corners.back(), (gfx::Point{6, 8}));
    EXPECT_NE(std::find(corners.begin(), corners.end(), gfx::Point{190, 0}), corners.end());
    EXPECT_NE(std::find(corners.begin(), corners.end(), gfx::Point{200, 90}), corners.end());
    EXPECT_NE(std::find(corners.begin(), corners.end(), gfx::Point{16, 100}), corners.end());
    struct Probe {
        gfx::Point point;
        bool inside;
    };
    // The first probe lies in the tail, whose slanted edge is at x 0.375 for y 0.5, and (3, 50)
    // lies left of the body. The last three sit in cut corners: (199.5, 0.5) is about 13.4 from
    // the corner's centre (190, 10), more than the radius of 10.
    const Probe probes[] = {{{1, 0.5}, true},      {{100, 50}, true},      {{3, 50}, false},
                            {{199.5, 0.5}, false}, {{199.5, 99.5}, false}, {{6.5, 99.5}, false}};
    for (const auto& p : probes) {
        EXPECT_EQ(path.contains(p.point), p.inside) << p.point.x << "," << p.point.y;
    }
}

TEST_F(QuestionResultTest, ThePictureKeepsItsAspectAtTheBubblesWidth) {
    take("1201");
    auto cell = resultRow();
    auto view = cell->resultV();
    ASSERT_TRUE(view && view->bannerH());
    // Twice as tall as wide, so at the bubble's picture width of 375 - 93 = 282 the height has to
    // become 564.
    const auto tall = gfx::Image::filled({1, 0, 0, 1}, {100, 200}, 3);
    cell->results = QuestionResultImages{tall, tall};
    cell->reloadResult();
    EXPECT_DOUBLE_EQ(view->bannerH().constant(), (kW - 93) * 2);
    // No picture leaves the height as it was.
    view->setResultImage(std::nullopt);
    EXPECT_DOUBLE_EQ(view->bannerH().constant(), (kW - 93) * 2);
    host->pump();
    EXPECT_DOUBLE_EQ(view->contentIv()->frame().width(), kW - 93);
    // The row sits at y 80 and the picture 8 points below its top, so the window frame starts at
    // 88. The viewer's tests open from a frame with the same x of 45 and width of 282.
    const auto inWindow = cell->imageFrameInWindow();
    EXPECT_DOUBLE_EQ(inWindow.x(), 45);
    EXPECT_DOUBLE_EQ(inWindow.y(), 80 + 8);
    // The bubble is masked one turn later, on laid-out bounds.
    ASSERT_TRUE(view->container()->layer().mask());
}

TEST_F(QuestionResultTest, OnATabletThePictureFillsItsView) {
    take("1201");
    struct Case {
        const char* model;
        ui::ContentMode mode;
    };
    for (const auto& c :
         {Case{"iPhone", ui::ContentMode::scaleAspectFill}, Case{"iPad", ui::ContentMode::scaleToFill}}) {
        // The device facts change before the row is loaded, and each model gets a row of its own,
        // so the mode is chosen under the right model.
        foundation::DeviceInfo::current().update(
            [&](foundation::DeviceFacts& facts) { facts.model = c.model; });
        EXPECT_EQ(resultRow()->resultV()->contentIv()->contentMode(), c.mode) << c.model;
    }
}

TEST_F(QuestionResultTest, TheTipShowsOncePerInstallationAndNeverOnALockedResult) {
    auto& defaults = foundation::UserDefaults::standard();
    take("1203");
    // Quiz 1203 gives a locked result. It must neither show the tip nor use up the single showing,
    // so the stored flag stays false, and unlocking does not bring the tip in later either.
    auto locked = resultRow()->resultV();
    EXPECT_FALSE(locked->aniView());
    EXPECT_FALSE(defaults.boolForKey(QuestionResultView::USE_DEFAULT_SHOW_TEST_RESULT_TIPS));
    locked->onUnlockSuccess();
    EXPECT_FALSE(locked->aniView());

    take("1201");
    auto first = resultRow()->resultV();
    ASSERT_TRUE(first->aniView());
    EXPECT_EQ(first->aniView()->superview(), first->container().get());
    EXPECT_TRUE(first->aniView()->isAnimationPlaying());
    // The flag is set as soon as the tip is shown, not when it is dismissed, so leaving the result
    // without a tap also counts as its one showing.
    EXPECT_TRUE(defaults.boolForKey(QuestionResultView::USE_DEFAULT_SHOW_TEST_RESULT_TIPS));
    first->setDelegate(table);
    // One tap does two things: it takes the tip off the bubble and still opens the detail. The
    // view keeps its pointer to the tip, so the next check looks at the parent and not at the
    // pointer.
    ASSERT_TRUE(host->tap(*first->contentIv()));
    EXPECT_FALSE(first->aniView()->superview());
    EXPECT_EQ(table->told, (std::vector<std::string>{"detail"}));

    // A new row for the same quiz finds the flag set and creates no tip.
    auto second = resultRow()->resultV();
    EXPECT_FALSE(second->aniView());
    settle(4);  // the locked result's toast
}

TEST_F(QuestionResultTest, WithoutItsAnimationTheTipWaitsForALaterResult) {
    // Takes the animation out of the bundle before the row is loaded.
    std::filesystem::remove(bundle->path() / "animations");
    foundation::Bundle::resetMainForTesting(bundle->path());
    take("1201");
    auto view = resultRow()->resultV();
    EXPECT_FALSE(view->aniView());
    // The flag must stay false when the tip could not be shown, or this installation would never
    // get to see it.
    EXPECT_FALSE(foundation::UserDefaults::standard().boolForKey(
        QuestionResultView::USE_DEFAULT_SHOW_TEST_RESULT_TIPS));
}

TEST_F(QuestionResultTest, ALikeIsForGoodAndTheButtonsReachTheHost) {
    std::vector<std::string> rating;
    auto& grade = QuestionGradeHooks::shared();
    grade.uploadRateLikeClick = [&](const std::string& tab) {
        rating.push_back("c000_rate_like_cli " + tab);
    };
    // Agrees only when asked with immediately false. The system rating event expected below
    // therefore also shows that the bubble asks in that way.
    grade.canShowSystemGrade = [&](bool immediately) { return !immediately; };
    grade.uploadSystemRateEvent = [&](const std::string& enter, const std::string& tab) {
        rating.push_back("f000_rate_sys " + enter + " " + tab);
    };
    take("1201");
    // This id is expected back in the tab field of the stored save event.
    QuestionStaticsHelper::shared().questionID = "1201";

    // Without a host nothing is asked and nothing is logged; the like still sticks.
    auto lone = resultRow()->resultV();
    for (const auto& button : {lone->saveButton(), lone->likeButton(), lone->shareButton()}) {
        ASSERT_TRUE(host->tap(*button));
    }
    // The like state belongs to the button itself, so it changes without a delegate, while the
    // rating hooks and the usage event need one.
    EXPECT_TRUE(lone->likeButton()->isSelected());
    EXPECT_TRUE(rating.empty());
    EXPECT_TRUE(quizEvents().empty());

    auto view = resultRow()->resultV();
    view->setDelegate(table);
    for (const auto& button : {view->saveButton(), view->likeButton(), view->shareButton()}) {
        ASSERT_TRUE(host->tap(*button));
    }
    EXPECT_FALSE(view->likeButton()->isUserInteractionEnabled());  // inert once liked
    EXPECT_TRUE(view->likeButton()->isSelected());
    // The like reaches the delegate as setIsLiked, which is why told lists just the save and the
    // share.
    EXPECT_TRUE(table->isLiked);
    EXPECT_EQ(table->told, (std::vector<std::string>{"save", "share"}));
    // Order matters here: the like click is reported first, then the system rating with enter 1
    // and tab 3.
    EXPECT_EQ(rating, (std::vector<std::string>{"c000_rate_like_cli 3", "f000_rate_sys 1 3"}));
    // Of the three taps only the save writes an event with the c000_test prefix.
    EXPECT_EQ(quizEvents(), (std::vector<std::string>{"c000_test_save"}));
    const auto saved = storedEvents("c000_test_save");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(analyticstest::fieldsOf(saved.front()).tab, "1201");
}

// ---- the lock

TEST_F(QuestionResultTest, AResultThatIsNotLockedLoadsNoLock) {
    take("1201");
    auto cell = resultRow();
    // The overlay view exists for an unlocked result as well, but stays hidden, with neither its
    // content nor its unlock button built.
    auto lock = cell->resultV()->unlockV();
    EXPECT_TRUE(lock->isHidden());
    EXPECT_FALSE(lock->lockContent());
    EXPECT_FALSE(lock->hasUnlockBtn());
}

TEST_F(QuestionResultTest, TheRenderBehindTheLockIsFittedAndOpaque) {
    take("1203");
    auto cell = resultRow();
    auto lock = cell->resultV()->unlockV();
    EXPECT_FALSE(lock->isHidden());
    EXPECT_TRUE(lock->lockContent());
    // The second pass gives the overlay a picture one point taller, 21 after 20, to show that a
    // reload replaces the image. Just the second picture of the pair changes, so the height also
    // tells that this is the one behind the lock.
    for (int pass = 0; pass < 2; ++pass) {
        cell->results = QuestionResultImages{gfx::Image::filled({1, 0, 0, 1}, {10, 20}),
                                             gfx::Image::filled({0, 1, 0, 1}, {10, 20.0 + pass})};
        cell->reloadResult();
        ASSERT_TRUE(lock->imgv());
        // The first subview is drawn lowest, so the lock's own content stays above the picture
        // after each reload.
        EXPECT_EQ(lock->subviews().front(), lock->imgv());
        EXPECT_EQ(lock->imgv()->contentMode(), ui::ContentMode::scaleAspectFit);
        EXPECT_DOUBLE_EQ(lock->imgv()->alpha(), 1);
        EXPECT_EQ(lock->imgv()->image()->size().height, 20 + pass);
    }
    const auto& entry = lock->unlockBtn();
    EXPECT_EQ(entry->enter, RewardEnter::Question);
    EXPECT_EQ(entry->btnW, 255);
    EXPECT_EQ(entry->btnH, 54);
    // The entry's visibility follows the reward manager, so the check asks the manager instead of
    // assuming an answer.
    EXPECT_EQ(entry->isHidden(), !RewardADManager::shared().isCanShowRewardEnter());
    settle();
}

TEST_F(QuestionResultTest, AFullyWatchedVideoUnlocksOnceAndAGoneBubbleIgnoresIt) {
    take("1203");
    auto cell = resultRow();
    auto view = cell->resultV();
    view->setDelegate(table);
    auto lock = view->unlockV();
    const auto& entry = lock->unlockBtn();
    ASSERT_FALSE(entry->isHidden());
    settle();
    ASSERT_TRUE(entry->watchButton());
    ASSERT_TRUE(host->tap(*entry->watchButton()));
    // A second is enough for the ad to be presented, but not for its video to end.
    settle(1);
    auto shown = sdk::presentedFullScreenAd();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(lock->isHidden());  // nothing happens before the end
    // Lets the video play to its end before closing, since the unlock is earned by watching it in
    // full.
    settle(5);
    ASSERT_TRUE(host->tap(*shown->closeButton()));
    settle();
    EXPECT_TRUE(lock->isHidden());
    // The unlock is also noted in the shared manager, so it does not live in this bubble alone.
    EXPECT_EQ(QuestionDataManager::shared()->showResultCell, true);
    const auto toast = ui::Toast::activeToast(*view);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message(), localizedString("Question_Test_Unlock_Success_Tips"));
    settle(3);
    EXPECT_FALSE(ui::Toast::activeToast(*view));
    // Drops the test's own hold on the ad before the second half starts.
    shown.reset();

    // A video that ends after the bubble has gone reaches nobody.
    auto later = resultRow();
    // Copies the block out of the button, so it can still be called once the row and its views are
    // released.
    const auto block = later->resultV()->unlockV()->unlockBtn()->fullWatchBlock;
    later->removeFromSuperview();
    // Clears the value left by the first unlock; otherwise a write by the late block could not be
    // told from the old one.
    QuestionDataManager::shared()->showResultCell.reset();
    later.reset();
    block();
    EXPECT_FALSE(QuestionDataManager::shared()->showResultCell.has_value());
}

// ---- the viewer

class QuestionResultDetailTest : public QuestionResultTest {
protected:
    // Opens the viewer over the fixture's screen. The default frame has the width of the row's
    // picture, from which the opening zoom starts. pump() returns with that zoom still running, so
    // tests that need the viewer at rest call settle() first.
    std::shared_ptr<QuestionResultDetailView> open(const gfx::Size& imageSize,
                                                   bool liked = false,
                                                   gfx::Rect from = {45, 300, 282, 200}) {
        auto view =
            QuestionResultDetailView::open(table, from, gfx::Image::filled({1, 1, 1, 1}, imageSize), liked);
        EXPECT_TRUE(view);
        screen->view()->addSubview(view);
        host->pump();
        return view;
    }
};

TEST_F(QuestionResultDetailTest, AShortRenderIsCentredAndATallOneStartsAtTheTop) {
    struct Case {
        gfx::Size image;
        double y;
        double height;
    };
    // The image is fitted to the width of 375, then centred if it is shorter than 812: 750 by 300
    // becomes 375 by 150 and starts at (812 - 150) / 2 = 331. One of 1500 is taller than the
    // screen and starts at 0, so reading begins at its top.
    for (const auto& c : {Case{{375, 300}, (812 - 300) / 2.0, 300}, Case{{375, 1500}, 0, 1500},
                          Case{{750, 300}, (812 - 150) / 2.0, 150}}) {
        auto view = open(c.image);
        EXPECT_EQ(view->imgV()->frame(), (gfx::Rect{0, c.y, kW, c.height}));
        EXPECT_EQ(view->scrollView()->contentSize(), (gfx::Size{kW, c.height}));
        settle();
        view->removeFromSuperview();
    }
}

TEST_F(QuestionResultDetailTest, ItZoomsOutOfTheRowsPictureAndATapClosesItAfterwards) {
    auto view = open({375, 600}, true);
    const double s = 282.0 / kW;
    // The scale is 282 / 375 = 0.752. The screen at that scale would be about 610.6 high, so the
    // smaller 200 is taken and the start frame is centred on (186, 400).
    const auto start = gfx::Rect{45, 300, 282, std::min(200.0, s * 812)};
    // The shift goes from the centre of the screen to that of the start frame, 186 - 187.5 = -1.5
    // and 400 - 406 = -6. Translation comes before scaling, otherwise the shift would be scaled as
    // well.
    const auto expected = gfx::AffineTransform::identity()
                              .translated(start.midX() - kW / 2, start.midY() - 812 / 2.0)
                              .scaled(s, s);
    EXPECT_EQ(view->oldTrans, expected);
    EXPECT_EQ(view->scrollView()->layer().presentationOrSelf()->transform(), expected);
    EXPECT_TRUE(view->isAnimation);
    EXPECT_TRUE(view->likeButton()->isSelected());
    EXPECT_FALSE(view->likeButton()->isUserInteractionEnabled());

    // Calls the handler directly while the opening runs. The tap must be dropped, or the viewer
    // would start closing from a half-open state.
    view->imageClickWithSender(
        *std::dynamic_pointer_cast<ui::TapGestureRecognizer>(view->imgV()->gestureRecognizers().front()));
    settle(0.25);
    EXPECT_TRUE(table->told.empty());  // the tap came during the opening
    EXPECT_EQ(view->scrollView()->transform(), gfx::AffineTransform::identity());
    EXPECT_DOUBLE_EQ(view->backdropAlpha(), 1);
    EXPECT_DOUBLE_EQ(view->scrollView()->alpha(), 1);

    ASSERT_TRUE(host->tap(*view->imgV(), gfx::Point{100, 100}));
    settle(0.25);
    EXPECT_EQ(table->told, (std::vector<std::string>{"remove"}));
    // Closing runs the opening backwards and ends on the same transform, over the row's picture.
    EXPECT_EQ(view->scrollView()->transform(), expected);
}

TEST_F(QuestionResultDetailTest, ADragShrinksAndFadesWithinItsBounds) {
    auto view = open({375, 600});
    settle();
    const double h = 812;
    // The drag starts at y 200 and the scale falls by 1 / (812 * 1.2) per point. It reaches its
    // floor of 0.6 after 0.4 * 974.4 = 389.76 points, at y 589.76.
    const double endY = 200 + 0.4 * h * 1.2;
    struct Case {
        double y;
        double scale;
        double ty;
    };
    // Sideways the picture follows the finger fully, here by 10. Downwards it moves half as far:
    // 100 points give a shift of 50 and a scale of about 0.897. An upward drag of 50 shifts by -25
    // and never enlarges. Past y 589.76 it follows fully again: at 700 that is 110.24 + 194.88 =
    // 305.12.
    const Case cases[] = {
        {300, 100 / (h * -1.2) + 1, 50},
        {150, 1, -25},
        {700, 0.6, (700 - endY) + (endY - 200) * 0.5},
    };
    // Taking up the drag hides the buttons and stops the scrolling, so the same finger does not
    // move the content as well.
    view->pan(ui::GestureRecognizerState::began, {100, 200}, {0, 80});
    EXPECT_TRUE(view->bottomLayout()->isHidden());
    EXPECT_FALSE(view->scrollView()->isScrollEnabled());
    for (const auto& c : cases) {
        view->pan(ui::GestureRecognizerState::changed, {110, c.y}, {0, 80});
        EXPECT_EQ(view->scrollView()->transform(),
                  gfx::AffineTransform::identity().translated(10, c.ty).scaled(c.scale, c.scale))
            << c.y;
        // The backdrop's alpha equals the scale, so it too stays between 0.6 and 1.
        EXPECT_NEAR(view->backdropAlpha(), c.scale, 1e-9) << c.y;
    }
    // A slow release snaps back.
    view->pan(ui::GestureRecognizerState::ended, {110, 700}, {0, 400});
    settle();
    EXPECT_EQ(view->scrollView()->transform(), gfx::AffineTransform::identity());
    EXPECT_DOUBLE_EQ(view->backdropAlpha(), 1);
    EXPECT_FALSE(view->bottomLayout()->isHidden());
    EXPECT_TRUE(view->scrollView()->isScrollEnabled());
    EXPECT_TRUE(table->told.empty());

    // A flick closes, even while an animation runs.
    view->pan(ui::GestureRecognizerState::began, {100, 200}, {0, 80});
    // Set by hand to stand for a running animation. A tap would be ignored in this state, but a
    // release at 501 still closes after just 60 points.
    view->isAnimation = true;
    view->pan(ui::GestureRecognizerState::ended, {100, 260}, {0, 501});
    settle();
    EXPECT_EQ(table->told, (std::vector<std::string>{"remove"}));
}

TEST_F(QuestionResultDetailTest, ADragFromScrolledContentScrollsInstead) {
    struct Case {
        double offset;
        double velocityY;
        bool closeDrag;
    };
    // The drag closes only when the content is within 10 points of its top and the finger moves
    // down. An offset of 11 or an upward movement leaves the touch to the scroll view.
    for (const auto& c : {Case{0, 50, true}, Case{10, 50, true}, Case{11, 50, false}, Case{0, -50, false}}) {
        auto view = open({375, 3000});
        settle();
        view->scrollView()->setContentOffset({0, c.offset});
        view->pan(ui::GestureRecognizerState::began, {100, 300}, {0, c.velocityY});
        // For a scroll the closing gesture switches itself off, so the two cannot compete for one
        // touch.
        EXPECT_EQ(view->panGesture->isEnabled(), c.closeDrag) << c.offset;
        EXPECT_EQ(view->scrollView()->isScrollEnabled(), !c.closeDrag) << c.offset;
        if (!c.closeDrag) {
            // The end of scrolling has to switch the gesture on again, or the viewer could no
            // longer be dragged closed.
            view->scrollViewDidEndDragging(*view->scrollView(), false);
            EXPECT_TRUE(view->panGesture->isEnabled());
        }
        view->removeFromSuperview();
    }
}

TEST_F(QuestionResultDetailTest, TheBannerKeepsItsTouchesAndALikeIsForGood) {
    std::vector<std::string> rating;
    QuestionGradeHooks::shared().uploadRateLikeClick = [&](const std::string&) { rating.push_back("like"); };
    QuestionGradeHooks::shared().canShowSystemGrade = [](bool) { return true; };
    QuestionGradeHooks::shared().uploadSystemRateEvent = [&](const std::string& enter,
                                                             const std::string& tab) {
        rating.push_back("sys " + enter + " " + tab);
    };
    auto view = open({375, 600});
    settle();
    auto banner = ui::make<ui::View>(gfx::Rect{0, 700, kW, 50});
    screen->view()->addSubview(banner);
    view->bannerV = banner;
    // The banner is a sibling of the viewer and not its child. hitTest hands it the touches over
    // its area, y 700 to 750, and answers for itself elsewhere.
    EXPECT_EQ(view->hitTest({100, 720}, nullptr), banner);
    EXPECT_NE(view->hitTest({100, 300}, nullptr), banner);

    view->clickLike(*view->likeButton());
    EXPECT_TRUE(view->likeButton()->isSelected());
    EXPECT_FALSE(view->likeButton()->isUserInteractionEnabled());
    EXPECT_EQ(table->told, (std::vector<std::string>{"detailLike"}));
    // The system rating is asked for with the same enter 1 and tab 3 as from the bubble.
    EXPECT_EQ(rating, (std::vector<std::string>{"sys 1 3"}));  // no like-click event from here
}

TEST_F(QuestionResultDetailTest, AnOpeningWithoutWidthShowsTheViewerWithoutTheZoom) {
    auto view = QuestionResultDetailView::open(table, {45, 300, 282, 200},
                                               gfx::Image::filled({1, 1, 1, 1}, {10, 10}), false);
    // With a width of zero the ratio of row picture to viewer has no usable value, so the zoom is
    // left out and the transform stays the identity.
    view->setFrame({});
    screen->view()->addSubview(view);
    host->pump();
    EXPECT_EQ(view->scrollView()->transform(), gfx::AffineTransform::identity());
    settle();
    // The flag has to end up false here too, since taps are ignored while it is set.
    EXPECT_FALSE(view->isAnimation);
}

// ---- the failure row

TEST_F(QuestionResultTest, TheFailureRowRetriesThroughItsHost) {
    startStandInWithResources();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool downloads;
        std::string title;
    };
    const Case cases[] = {
        {"the list's stored banner", [] { manager()->quizModel->localOvrviewImg = storedBanner(); }, false,
         "How social is your energy?"},
        {"no running quiz", [] { manager()->quizModel = nullptr; }, false, ""},
        {"a banner to download", [] {}, true, "How social is your energy?"},
    };
    for (const auto& c : cases) {
        take("1201");
        // The quiz is arranged before the cell is loaded, because the row takes its banner and
        // title from the running quiz.
        c.arrange();
        auto cell = questionfile::loadFirst<QuestionResultFailedCell>("QuestionResultFailedCell");
        cell->setFrame({0, 80, kW, 400});
        screen->view()->addSubview(cell);
        host->pump();
        auto failed = cell->failedV();
        // Read before settling, while a download would still be under way.
        EXPECT_EQ(ui::imageURL(*failed->bannerIv()).has_value(), c.downloads) << c.what;
        settle();
        EXPECT_EQ(failed->quesTitle()->attributedText().text(), c.title) << c.what;
        if (!manager()->quizModel) {
            // Without a quiz the row falls back to the default banner and an empty title.
            const auto placeholder = ui::imageNamed("question_default_banner");
            EXPECT_EQ(failed->bannerIv()->image()->size(), placeholder->size());
        }
        // The same outline as the result bubble.
        const auto bounds = failed->container()->bounds();
        auto mask = std::dynamic_pointer_cast<ui::ShapeLayer>(failed->container()->layer().mask());
        ASSERT_TRUE(mask) << c.what;
        EXPECT_EQ(mask->path(), QuestionBubble::path(bounds.width(), bounds.height()));

        table->told.clear();
        // A tap without a delegate must pass without effect. The single retry expected after the
        // second tap shows that the first one told nobody.
        ASSERT_TRUE(host->tap(*failed->retryButton()));  // no host yet
        failed->setDel(table);
        ASSERT_TRUE(host->tap(*failed->retryButton()));
        EXPECT_EQ(table->told, (std::vector<std::string>{"retry"}));
        cell->removeFromSuperview();
    }
}

}  // namespace
