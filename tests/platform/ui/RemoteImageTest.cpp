/*
 * Tests loading images from a URL into an image view, using a local HTTP server and the main run
 * loop. A load shows the placeholder, then looks in memory, on disk and on the network; the
 * completion reports which one supplied the image. Completions are recorded in an Outcome, and the
 * tests pump the run loop until one arrives, since work that is not served from memory finishes
 * later. The image cache is shared between views, so tests clear its memory part where they need a
 * slower path. Request counts on the server prove whether the network was used.
 */
#include "platform/ui/RemoteImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Make.h"
#include "tests/support/Idle.h"
#include "tests/support/net/LocalHttpServer.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

using foundation::RunLoop;

std::string pngOf(const gfx::Color& color) {
    // One flat colour, so looking at a single pixel is enough to recognise the image later.
    auto image = gfx::Image::filled(color, {4, 4});
    auto bytes = image->encodePNG();
    return std::string(bytes->begin(), bytes->end());
}

struct Outcome {
    // Counts the completions, so a test can tell a load that never reported from one that failed,
    // and one report from two.
    int calls = 0;
    std::optional<gfx::Image> image;
    std::optional<ImageLoadError> error;
    ImageCacheType type = ImageCacheType::none;
};

// The returned function keeps a reference, so the Outcome has to outlive the load it records.
RemoteImageCompletion recordInto(Outcome& outcome) {
    return [&outcome](const std::optional<gfx::Image>& image, const std::optional<ImageLoadError>& error,
                      ImageCacheType type, const std::string&) {
        ++outcome.calls;
        outcome.image = image;
        outcome.error = error;
        outcome.type = type;
    };
}

class RemoteImageTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        server.reply("GET", "/red.png", {200, pngOf(gfx::Color(1, 0, 0, 1)), "image/png", {}});
        server.reply("GET", "/green.png", {200, pngOf(gfx::Color(0, 1, 0, 1)), "image/png", {}});
        server.reply("GET", "/missing.png", 404, "no");
        // Answers with status 200 but no image data, which gives a failure in decoding and not in
        // HTTP.
        server.reply("GET", "/text", 200, "not an image");
        placeholder = gfx::Image::filled(gfx::Color(0, 0, 1, 1), {2, 2});
    }
    void TearDown() override {
        // Disk writes finish before the test's home goes away.
        bool flushed = false;
        RemoteImageCache::shared().flushDisk([&] { flushed = true; });
        // The callback is waited for by running the main loop. Just blocking here would keep it
        // from being delivered there.
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return flushed; }, 10.0));
    }

    static bool isColor(const std::optional<gfx::Image>& image, gfx::RGBA8 color) {
        // False without an image. A pixel that cannot be read falls back to a clear one, which
        // matches none of the opaque colours tested.
        return image && uitest::nearColor(image->pixelAt(0, 0).value_or(gfx::RGBA8{}), color);
    }

    testsupport::LocalHttpServer server;
    std::optional<gfx::Image> placeholder;
};

TEST_F(RemoteImageTest, LoadsOverHttpAndASecondViewHitsTheCache) {
    auto first = make<ImageView>();
    Outcome one;
    setImageWithURL(*first, server.url("/red.png"), placeholder, {}, recordInto(one));
    // Checked before the run loop has run, so the placeholder must be set within the call itself.
    EXPECT_TRUE(isColor(first->image(), uitest::kBlue)) << "the placeholder shows while loading";
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return one.calls > 0; }, 10.0));
    // The type none means that no cache had the image and it came from the server.
    EXPECT_EQ(one.type, ImageCacheType::none);
    EXPECT_TRUE(isColor(first->image(), uitest::kRed));
    EXPECT_EQ(imageURL(*first), server.url("/red.png"));

    // From memory: at once, with no request.
    auto second = make<ImageView>();
    Outcome two;
    setImageWithURL(*second, server.url("/red.png"), placeholder, {}, recordInto(two));
    // The run loop is not run between the call and this check, so a memory hit has to complete
    // inside the call.
    EXPECT_EQ(two.calls, 1);
    EXPECT_EQ(two.type, ImageCacheType::memory);
    EXPECT_TRUE(isColor(second->image(), uitest::kRed));

    // From disk, once memory is gone.
    bool flushed = false;
    // The write to disk may still be under way. Clearing memory before it ends could send the
    // third load to the server, and the count at the end would be 2.
    RemoteImageCache::shared().flushDisk([&] { flushed = true; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return flushed; }, 10.0));
    EXPECT_TRUE(foundation::FileManager::fileExists(RemoteImageCache::pathForKey(server.url("/red.png"))));
    EXPECT_EQ(RemoteImageCache::pathForKey("a").parent_path().filename(), "ImageCache");
    RemoteImageCache::shared().clearMemory();
    auto third = make<ImageView>();
    Outcome three;
    setImageWithURL(*third, server.url("/red.png"), placeholder, {}, recordInto(three));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return three.calls > 0; }, 10.0));
    EXPECT_EQ(three.type, ImageCacheType::disk);
    EXPECT_TRUE(isColor(third->image(), uitest::kRed));
    // Three views and one request: the second and third loads were served without the server.
    EXPECT_EQ(server.requestCount("/red.png"), 1u);
}

TEST_F(RemoteImageTest, AReusedViewShowsOnlyItsLastLoad) {
    // Holds the reply back, so the first load is certain to be unfinished when the view is reused.
    server.stall("GET", "/slow.png");
    auto view = make<ImageView>();
    Outcome slow;
    setImageWithURL(*view, server.url("/slow.png"), placeholder, {}, recordInto(slow));
    // Waits until the request has reached the server. Otherwise the second load might replace the
    // first before it had begun.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount("/slow.png") == 1; }, 10.0));
    // The view is reused for another row before the first image came.
    Outcome green;
    setImageWithURL(*view, server.url("/green.png"), std::nullopt, {}, recordInto(green));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return green.calls > 0; }, 10.0));
    // The late reply is let go only after the green image is in place, the order in which a stale
    // result could overwrite it.
    server.releaseStalled();
    testsupport::runUntilIdle();
    // A replaced load does not report at all, not even with an error, so callers must not count on
    // a completion for each call.
    EXPECT_EQ(slow.calls, 0);
    EXPECT_TRUE(isColor(view->image(), uitest::kGreen));
    EXPECT_EQ(RemoteImageDownloader::shared().pendingCount(), 0u);

    // Cancelled outright: nothing arrives, the placeholder stays.
    RemoteImageCache::shared().clearMemory();
    Outcome cancelled;
    setImageWithURL(*view, server.url("/red.png"), placeholder, {}, recordInto(cancelled));
    cancelImageLoad(*view);
    testsupport::runUntilIdle();
    EXPECT_EQ(cancelled.calls, 0);
    // Blue replaces the green of the earlier load: the placeholder was set at the start and
    // cancelling does not take it back.
    EXPECT_TRUE(isColor(view->image(), uitest::kBlue));
}

TEST_F(RemoteImageTest, RetriesPassingFailuresButNotMissingImages) {
    // Atomic because the server's handler increments it while the test's own thread reads it.
    std::atomic<int> calls{0};
    const std::string png = pngOf(gfx::Color(1, 0, 0, 1));
    server.on("GET", "/flaky.png", [&](const testsupport::RecordedRequest&, httplib::Response& response) {
        // Requests one and two get a 503, and the third gets the image.
        if (++calls <= 2) {
            response.status = 503;
            return;
        }
        response.set_content(png, "image/png");
    });
    auto view = make<ImageView>();
    Outcome flaky;
    // The 2 allows two retries after the first attempt, just enough for the third request to
    // succeed.
    setImageWithURL(*view, server.url("/flaky.png"), placeholder, {2, false}, recordInto(flaky));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return flaky.calls > 0; }, 10.0));
    EXPECT_FALSE(flaky.error.has_value());
    EXPECT_EQ(calls.load(), 3);

    struct Case {
        std::string url;
        ImageLoadError::Kind kind;
        // How many requests the server should see, even though three retries are allowed for each
        // case.
        std::size_t requests;
    };
    const Case cases[] = {
        {server.url("/missing.png"), ImageLoadError::Kind::httpStatus, 1},
        {server.url("/text"), ImageLoadError::Kind::undecodable, 1},
        {"file:///etc/hostname", ImageLoadError::Kind::invalidURL, 0},
        {"not an address", ImageLoadError::Kind::invalidURL, 0},
    };
    for (const auto& c : cases) {
        // Resets the count so that it covers this case alone.
        server.clearRequests();
        Outcome outcome;
        setImageWithURL(*view, c.url, placeholder, {3, false}, recordInto(outcome));
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome.calls > 0; }, 10.0)) << c.url;
        ASSERT_TRUE(outcome.error.has_value()) << c.url;
        EXPECT_EQ(outcome.error->kind, c.kind) << c.url;
        EXPECT_EQ(server.requestCount(), c.requests) << c.url;
        // A failed load leaves the placeholder in the view. In the first case it also has to have
        // replaced the red image from the load above.
        EXPECT_TRUE(isColor(view->image(), uitest::kBlue)) << c.url;
    }
}

}  // namespace
}  // namespace ui
