/*
 * Records what upload callbacks deliver, draws a JPEG to send, and downloads and hashes bytes for
 * comparison. UploadOutcome hands out two callbacks that write their results under its mutex;
 * waitForOutcome runs the main loop until one has fired, then lets the loop go idle to catch a
 * second. fetch waits on the same loop for its reply.
 */
#include "tests/support/core/ObjectStoreTestSupport.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/net/URLSession.h"
#include "tests/support/Idle.h"

namespace testsupport {

std::function<void(const S3ImageInfoModel&)> UploadOutcome::success() {
    // shared_from_this throws std::bad_weak_ptr when no shared_ptr owns the outcome.
    return [self = shared_from_this()](const S3ImageInfoModel& result) {
        std::lock_guard lock(self->mutex);
        ++self->successes;
        // Once false this stays false, so one call off the main thread is remembered even if a
        // later one is on it.
        self->onMainThread = self->onMainThread && foundation::RunLoop::isMainThread();
        self->model = result;
    };
}

std::function<void(const TransferError&)> UploadOutcome::failure() {
    return [self = shared_from_this()](const TransferError& result) {
        std::lock_guard lock(self->mutex);
        ++self->failures;
        self->onMainThread = self->onMainThread && foundation::RunLoop::isMainThread();
        self->error = result;
    };
}

void waitForOutcome(const std::shared_ptr<UploadOutcome>& outcome) {
    // A failed ASSERT returns from this function only; the caller goes on and must not assume that
    // a model or error is set.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return outcome->calls() > 0; }, 15.0))
        << "the upload never answered";
    testsupport::runUntilIdle();
    EXPECT_EQ(outcome->calls(), 1) << "exactly one callback";
    EXPECT_TRUE(outcome->onMainThread);
}

Bytes testJPEG(int width, int height) {
    // The shapes scale with the size: at 64 by 48 the ellipse is 38.4 wide and 38.4 high, and the
    // bottom band starts at 38.4.
    const auto image = gfx::Image::render(
        {static_cast<double>(width), static_cast<double>(height)}, 1, [&](gfx::Canvas& canvas) {
            canvas.fill(gfx::Color::rgb(0.95, 0.85, 0.7));
            canvas.fillEllipse({{width * 0.2, height * 0.1}, {width * 0.6, height * 0.8}},
                               gfx::Color::rgb(0.8, 0.55, 0.4));
            canvas.fillRect({{0, height * 0.8}, {static_cast<double>(width), height * 0.2}},
                            gfx::Color::rgb(0.1, 0.2, 0.6));
        });
    EXPECT_TRUE(image);
    auto jpeg = image ? image->encodeJPEG(0.9) : std::nullopt;
    EXPECT_TRUE(jpeg);
    // When rendering or encoding fails the test is marked failed and the caller gets empty bytes.
    return jpeg.value_or(Bytes{});
}

std::optional<Bytes> fetch(const std::string& url) {
    auto parsed = net::URL::parse(url);
    EXPECT_TRUE(parsed) << url;
    if (!parsed) {
        return std::nullopt;
    }
    // The outer optional says whether an answer came, the inner one whether it was a 2xx with a
    // body. It is shared so that a reply after the timeout still has somewhere to write.
    auto result = std::make_shared<std::optional<std::optional<Bytes>>>();
    auto task = net::URLSession::shared().dataTask(
        net::URLRequest(*parsed),
        [result](std::optional<Bytes> data, std::optional<net::HTTPURLResponse> response,
                 std::optional<net::Error>) {
            const bool ok = response && response->statusCode() >= 200 && response->statusCode() < 300;
            // The result is stored on the main thread, so the waiting predicate needs no lock.
            foundation::dispatchToMain(
                [result, body = ok ? std::move(data) : std::nullopt] { *result = body; });
        });
    task->resume();
    EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return result->has_value(); }, 15.0));
    return result->value_or(std::nullopt);
}

std::string md5Hex(const Bytes& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // MD5 sets `length` to 16, which gives 32 characters below.
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 becomes "a7".
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0x0F]);
    }
    return text;
}

}  // namespace testsupport
