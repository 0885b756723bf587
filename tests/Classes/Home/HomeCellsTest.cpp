// The home list's cells: a row's picture with its retries and reuse, its rolling comments, the
// shortcut item's animation through the app's life cycle, and the list cell's scaled constants.

#include <atomic>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Classes/Home/HomeCell.h"
#include "Classes/Home/HomeListCell.h"
#include "Classes/Home/ShortCutItemCell.h"
#include "Extensions/ImageViewExtension.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/RemoteImageCache.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LocalHttpServer.h"

namespace {

using foundation::RunLoop;

// Tests the home's cells one at a time, without a home screen around them. Each case loads a cell
// from its nib, gives it an item or a name, and reads the resulting views back. Pictures come from
// a local HTTP server that counts requests, and the main run loop is driven until the awaited
// count or pixel is there. TearDown lets delayed and disk work finish before the base fixture
// takes its environment down.
class HomeCellsTest : public testsupport::ScreenTest {
protected:
    void TearDown() override {
        // The comment strips' delayed starts outlive the cells by a tenth of a second.
        time.advance(0.2);
        bool flushed = false;
        // The flush reports back later through the run loop, so the loop is driven until the
        // callback has set the flag, for 10 seconds at most.
        ui::RemoteImageCache::shared().flushDisk([&] { flushed = true; });
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return flushed; }, 10.0));
        ScreenTest::TearDown();
    }
    // The url may be empty, for cases that need the texts but no picture.
    static HomeItemModel item(std::string url) {
        HomeItemModel model;
        model.title = "Row";
        model.banner = std::move(url);
        model.commmentArray = {"\"Nice\"", "\"Great\""};
        return model;
    }
    // A cheap comparison by width and top left pixel, enough to tell the placeholder from another
    // picture. A missing image never matches.
    static bool samePicture(const std::optional<gfx::Image>& a, const std::optional<gfx::Image>& b) {
        return a && b && a->pixelWidth() == b->pixelWidth() && a->pixelAt(0, 0) == b->pixelAt(0, 0);
    }

    testsupport::LocalHttpServer server;
};

TEST_F(HomeCellsTest, APictureThatIsNotThereKeepsThePlaceholderAfterThreeRetries) {
    server.reply("GET", "/gone.png", 404, "no picture");
    auto cell = HomeCell::loadFromNib();
    ASSERT_TRUE(cell);
    cell->homeItemModel = item(server.url("/gone.png"));
    cell->configure();
    // One first try and three retries make 4 requests.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount("/gone.png") >= 4; }, 10.0));
    // One more picture answered later means the last failure was heard.
    auto probe = HomeCell::loadFromNib();
    // The query makes this a different URL, while the server still counts it under the same path.
    // The probe's own 4 tries bring the total to 8.
    probe->homeItemModel = item(server.url("/gone.png?probe"));
    probe->configure();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount("/gone.png") >= 8; }, 10.0));
    RunLoop::main().runPending();
    // A fourth retry by the first cell would show up here as a ninth request.
    EXPECT_EQ(server.requestCount("/gone.png"), 8u);
    EXPECT_TRUE(
        samePicture(cell->contentImgView()->image(), ui::imageNamed(HomeCell::kPlaceholderImageName)));
}

TEST_F(HomeCellsTest, AReusedCellDropsTheOldPicturesRetries) {
    // Atomic because the server's handler can run on another thread than the test that reads it.
    std::atomic<int> old{0};
    server.on("GET", "/old.png", [&](const testsupport::RecordedRequest&, httplib::Response& response) {
        ++old;
        response.status = 503;
    });
    // Pure red, so the wait below can recognise the new picture by a red value above 200; the old
    // address never delivers a picture.
    const auto png = gfx::Image::filled(gfx::Color(1, 0, 0, 1), {2, 2})->encodePNG();
    server.reply("GET", "/new.png", 200, std::string(png->begin(), png->end()), "image/png");
    auto cell = HomeCell::loadFromNib();
    cell->homeItemModel = item(server.url("/old.png"));
    cell->configure();
    cell->homeItemModel = item(server.url("/new.png"));
    cell->configure();
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            const auto image = cell->contentImgView()->image();
            const auto pixel = image ? image->pixelAt(0, 0) : std::nullopt;
            return pixel && pixel->r > 200;
        },
        10.0));
    // Whatever the old load got to, nothing tries it again once the cell shows another item.
    ASSERT_TRUE(testsupport::runUntilIdle());
    // The first try may or may not have reached the server before the cell was given its new item,
    // so 0 and 1 are both right. A retry would make it 2.
    EXPECT_LE(old.load(), 1);
    EXPECT_EQ(ImageViewExtension::loadingURLString(*cell->contentImgView()), server.url("/new.png"));
}

TEST_F(HomeCellsTest, CommentsReachTheTextBanner) {
    auto cell = HomeCell::loadFromNib();
    cell->homeItemModel = item("");
    cell->configure();
    // The banner gets the comments with the first one repeated at the end: two comments give 3
    // entries, and the single one below gives 2.
    EXPECT_EQ(cell->textLoopBanner()->dataSource(),
              (std::vector<std::string>{"\"Nice\"", "\"Great\"", "\"Nice\""}));
    EXPECT_EQ(cell->titleLabel()->attributedText().text(), "Row");
    EXPECT_EQ(cell->titleLabel()->attributedText().paragraphStyle().minimumLineHeight, 21);

    // An absent "skipUrl" is one comment of two quote marks, and it rolls as any other.
    HomeItemModel quiet = item("");
    quiet.commmentArray = {"\"\""};
    cell->homeItemModel = quiet;
    cell->configure();
    EXPECT_EQ(cell->textLoopBanner()->dataSource(), (std::vector<std::string>{"\"\"", "\"\""}));
}

TEST_F(HomeCellsTest, TheShortcutAnimationIsShownAndFollowsTheAppsLifeCycle) {
    auto cell = ShortCutItemCell::loadFromNib();
    ASSERT_TRUE(cell);
    // Kept as a copy of the pointer, so the replaced view stays alive and can be asked whether it
    // has left its superview.
    const auto awake = cell->aniView();
    cell->setJsonName("AI_center_Json");
    const auto& shown = cell->aniView();
    ASSERT_NE(shown, awake);
    ASSERT_TRUE(shown->animation());
    EXPECT_EQ(shown->superview(), cell->contentView().get());
    EXPECT_EQ(awake->superview(), nullptr);
    EXPECT_EQ(shown->frame(), (gfx::Rect{0, 0, 96, 125}));
    EXPECT_TRUE(shown->isAnimationPlaying());

    auto& center = foundation::NotificationCenter::defaultCenter();
    // The animation must pause in the background and resume once the app is active, without a new
    // call to setJsonName.
    center.post(foundation::UIApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(shown->isAnimationPlaying());
    center.post(foundation::UIApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(shown->isAnimationPlaying());

    // No name keeps the view that plays.
    cell->setJsonName(std::nullopt);
    EXPECT_EQ(cell->aniView(), shown);
    shown->stop();
}

TEST_F(HomeCellsTest, TheListCellScalesItsConstantsFromThe414PointDesign) {
    auto cell = HomeListCell::loadFromNib();
    ASSERT_TRUE(cell);
    // The scaled constants are long fractions, so they are compared to one decimal: 16.304 becomes
    // 163.04, then 163, then 16.3.
    const auto tenths = [](double v) { return std::round(v * 10) / 10; };
    EXPECT_DOUBLE_EQ(tenths(cell->titlelabelTop().constant()), 16.3);
    EXPECT_DOUBLE_EQ(tenths(cell->titleLabelBottom().constant()), 32.6);
    EXPECT_DOUBLE_EQ(tenths(cell->titleLabelLeft().constant()), 125.0);
    EXPECT_DOUBLE_EQ(tenths(cell->imageViewHeight().constant()), 108.7);
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::none);
}

}  // namespace
