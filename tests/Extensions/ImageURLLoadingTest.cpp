/*
 * Loads pictures into image views from a local HTTP server and checks how failed loads are
 * retried. The server answers with 503 a chosen number of times and then sends a red PNG, while
 * the view starts from a blue placeholder, so one pixel tells whether the load arrived. The tests
 * drive the main run loop until the expected state is reached, then compare request counts. The
 * address tagged on the view decides whether a failed load is tried again.
 */
#include <memory>
#include <optional>

#include "Extensions/ImageViewExtension.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Make.h"
#include "platform/ui/RemoteImageCache.h"
#include "tests/Extensions/ExtensionsTest.h"
#include "tests/support/net/LocalHttpServer.h"

namespace {

using foundation::RunLoop;

class ImageURLLoadingTest : public ExtensionsTest {
protected:
    void SetUp() override {
        ExtensionsTest::SetUp();
        const auto png = gfx::Image::filled(gfx::Color(1, 0, 0, 1), {2, 2})->encodePNG();
        red = std::string(png->begin(), png->end());
        placeholder = gfx::Image::filled(gfx::Color(0, 0, 1, 1), {2, 2});
    }
    // The flush reports back through a callback, so the main loop has to run until the flag is
    // set; ten seconds is the limit.
    void TearDown() override {
        bool flushed = false;
        ui::RemoteImageCache::shared().flushDisk([&] { flushed = true; });
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return flushed; }, 10.0));
    }

    // Fails the first `failures` requests of `path` with 503, then serves the red picture.
    void failFirst(const std::string& path, int failures) {
        server.on("GET", path,
                  [this, failures](const testsupport::RecordedRequest&, httplib::Response& response) {
                      // The count rises on every request, failed or not, so with 2 failures
                      // requests one and two get 503 and the third gets the picture.
                      if (served++ < failures) {
                          response.status = 503;
                          return;
                      }
                      response.set_content(red, "image/png");
                  });
    }
    // A view without an image counts as not red, and the blue placeholder fails both limits.
    [[nodiscard]] static bool isRed(const std::shared_ptr<ui::ImageView>& view) {
        const auto pixel = view->image() ? view->image()->pixelAt(0, 0) : std::nullopt;
        return pixel && pixel->r > 200 && pixel->b < 50;
    }

    testsupport::LocalHttpServer server;
    std::string red;
    std::optional<gfx::Image> placeholder;
    // Atomic because the server's handler raises it while the test reads it.
    std::atomic<int> served{0};
};

// The retry count comes on top of the first attempt, so requests are the smaller of failures and
// retries, plus one. Three failures with 3 retries load on the fourth request; four failures use
// up all four.
TEST_F(ImageURLLoadingTest, RetriesAFailedLoadWhileTheViewStillWantsThatAddress) {
    const struct {
        int failures;
        int retries;
        bool loads;
        int requests;
    } cases[] = {
        {0, 3, true, 1}, {2, 3, true, 3}, {3, 3, true, 4}, {4, 3, false, 4}, {1, 0, false, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new path for every case keeps a picture cached by an earlier one from answering in
        // place of a request.
        const std::string path = "/picture" + std::to_string(n++) + ".png";
        served = 0;
        failFirst(path, c.failures);
        auto view = ui::make<ui::ImageView>();
        ImageViewExtension::setImageWithURLString(*view, server.url(path), placeholder, c.retries);
        EXPECT_EQ(ImageViewExtension::loadingURLString(*view), server.url(path));
        // A load that is meant to fail never turns red, so there the request count alone ends the
        // wait.
        ASSERT_TRUE(RunLoop::main().runUntil(
            [&] { return served.load() >= c.requests && (isRed(view) || !c.loads); }, 10.0));
        RunLoop::main().runPending();
        EXPECT_EQ(isRed(view), c.loads) << path;
        EXPECT_EQ(served.load(), c.requests) << path;
    }
}

TEST_F(ImageURLLoadingTest, AViewTaggedWithAnotherAddressStopsRetryingTheOldOne) {
    // With 100 failures the old address never succeeds, so any retry would show as a second
    // request.
    failFirst("/old.png", 100);
    server.on("GET", "/new.png", [this](const testsupport::RecordedRequest&, httplib::Response& response) {
        response.set_content(red, "image/png");
    });
    auto view = ui::make<ui::ImageView>();
    ImageViewExtension::setImageWithURLString(*view, server.url("/old.png"), placeholder, 3);
    // The cell is reused: the screen tags it with the new address (the platform's other name for
    // the same tag) before its own load.
    ImageViewExtension::setCurrentImageURL(*view, server.url("/new.png"));
    // Here the counter covers the old address alone, since the handler for the new one leaves it
    // untouched.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return served.load() >= 1; }, 10.0));
    // A later load on another view finishing means the failed one has been answered too.
    auto later = ui::make<ui::ImageView>();
    ImageViewExtension::setImageWithURLString(*later, server.url("/new.png"), placeholder, 0);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return isRed(later); }, 10.0));
    RunLoop::main().runPending();
    // Three retries were allowed, yet the changed tag stops them after the first answer.
    EXPECT_EQ(server.requestCount("/old.png"), 1u);
    EXPECT_EQ(ImageViewExtension::currentImageURL(*view), server.url("/new.png"));
}

}  // namespace
