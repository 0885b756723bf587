#include "platform/web/HtmlDocument.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Base64.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/graphics/PixelProbe.h"

namespace web {
namespace {

using gfx::testing::pixelNear;

// Pictures by URL; answered at once, later (by deliver()), or never.
class TableImageLoader final : public ImageLoader {
public:
    enum class Mode { immediately, later };
    explicit TableImageLoader(Mode mode = Mode::immediately) : mode_(mode) {}

    void add(const std::string& url, gfx::Image image) { images_.emplace(url, std::move(image)); }
    std::optional<gfx::Image> loadImage(const std::string& url, Arrival arrived) override {
        asked.push_back(url);
        auto found = images_.find(url);
        if (mode_ == Mode::immediately) {
            return found != images_.end() ? std::optional(found->second) : std::nullopt;
        }
        waiting_.emplace_back(found != images_.end() ? std::optional(found->second) : std::nullopt,
                              std::move(arrived));
        return std::nullopt;
    }
    void deliver() {
        auto waiting = std::move(waiting_);
        for (auto& [image, arrived] : waiting) {
            arrived(image);
        }
    }
    std::vector<std::string> asked;

private:
    Mode mode_;
    std::map<std::string, gfx::Image> images_;
    std::vector<std::pair<std::optional<gfx::Image>, Arrival>> waiting_;
};

gfx::Image picture(gfx::Color colour, gfx::Size size) {
    return *gfx::Image::filled(colour, size);
}

std::string dataURL(const gfx::Image& image) {
    return "data:image/png;base64," + foundation::base64Encode(*image.encodePNG());
}

constexpr double kWidth = 375;

// An article as the article service sends it: headings, paragraphs, a picture and links.
std::string article(const std::string& pictureSource) {
    return R"(<html><head><title>Palm lines</title>
<style>body { margin: 16px; font-size: 16px; line-height: 24px; color: #222; }
h1 { font-size: 28px; line-height: 34px; margin: 0 0 12px 0; }
.note { background-color: #ffeeaa; border: 2px solid #cc8800; padding: 4px; }</style></head>
<body><h1 id="title">Your palm lines</h1>
<p>The heart line runs across the top of the palm. Read it from the edge of the hand towards the
fingers; a long and curved line is said to show warmth.</p>
<img id="photo" src=")" +
           pictureSource + R"(" width="200" height="100">
<h2 id="more">More</h2>
<p>Read the <a id="guide" href="guide/heart.html?from=article">full guide</a> or write to
<a id="mail" href="mailto:help@example.com">us</a>.</p>
<ul><li>first</li><li>second</li></ul>
<p class="note">A note at the end.</p>
</body></html>)";
}

TEST(HtmlDocument, LaysOutAnArticle) {
    auto loader = std::make_shared<TableImageLoader>();
    loader->add("https://articles.example.com/pics/a.png", picture(gfx::colors::blue, {400, 200}));
    auto document =
        HtmlDocument::make(article("../pics/a.png"), "https://articles.example.com/read/1.html", loader);
    EXPECT_EQ(document->title(), "Palm lines");
    EXPECT_EQ(document->contentHeight(), 0);

    document->layout(kWidth, 600);
    ASSERT_TRUE(document->isLaidOut());
    EXPECT_EQ(loader->asked, std::vector<std::string>{"https://articles.example.com/pics/a.png"});
    EXPECT_EQ(document->imageURLs(), loader->asked);

    const auto title = document->frameOfElement("#title");
    const auto photo = document->frameOfElement("#photo");
    const auto more = document->frameOfElement("#more");
    const auto guide = document->frameOfElement("#guide");
    ASSERT_TRUE(title && photo && more && guide);
    EXPECT_DOUBLE_EQ(title->origin.x, 16);
    EXPECT_DOUBLE_EQ(title->origin.y, 16);
    // The heading fits on one line of 34 points at this width; the picture has its stated size.
    EXPECT_DOUBLE_EQ(title->size.height, 34);
    EXPECT_EQ(photo->size, (gfx::Size{200, 100}));
    EXPECT_GT(photo->origin.y, title->maxY());
    EXPECT_GT(more->origin.y, photo->maxY());
    EXPECT_GT(guide->origin.y, more->maxY());

    // The page is as wide as the view and ends below its last paragraph and the body's margin.
    const auto note = document->frameOfElement(".note");
    ASSERT_TRUE(note);
    EXPECT_DOUBLE_EQ(document->contentSize().width, kWidth);
    // Below it lie its own bottom margin and the body's.
    EXPECT_GE(document->contentHeight(), note->maxY() + 16);
    EXPECT_LE(document->contentHeight(), note->maxY() + 32);
    EXPECT_GT(document->contentHeight(), 400);
    EXPECT_LT(document->contentHeight(), 800);
}

TEST(HtmlDocument, FindsTheLinkUnderAPoint) {
    auto document = HtmlDocument::make(article(""), "https://articles.example.com/read/1.html");
    document->layout(kWidth);
    const auto guide = document->frameOfElement("#guide");
    const auto mail = document->frameOfElement("#mail");
    const auto title = document->frameOfElement("#title");
    ASSERT_TRUE(guide && mail && title);

    EXPECT_EQ(document->linkAt(guide->center()),
              "https://articles.example.com/read/guide/heart.html?from=article");
    EXPECT_EQ(document->linkAt(mail->center()), "mailto:help@example.com");
    EXPECT_EQ(document->linkAt(title->center()), std::nullopt);
    EXPECT_EQ(document->linkAt({-5, -5}), std::nullopt);
    EXPECT_EQ(document->linkAt({10, 1e6}), std::nullopt);
}

TEST(HtmlDocument, DrawsTextBackgroundsBordersAndPictures) {
    const gfx::Image green = picture(gfx::colors::green, {40, 20});
    auto document = HtmlDocument::make(article(dataURL(green)));
    document->layout(kWidth);
    const auto photo = document->frameOfElement("#photo");
    const auto note = document->frameOfElement(".note");
    const auto title = document->frameOfElement("#title");
    ASSERT_TRUE(photo && note && title);

    std::optional<gfx::Image> page = document->renderImage(1, gfx::colors::white);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pixelWidth(), 375);
    // The data: picture is stretched to its stated 200 × 100.
    const gfx::Point inPhoto = photo->center();
    EXPECT_TRUE(pixelNear(*page, int(inPhoto.x), int(inPhoto.y), {0, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(*page, int(photo->maxX()) + 5, int(inPhoto.y), {255, 255, 255, 255}));
    // The note's background and its 2-point border.
    EXPECT_TRUE(pixelNear(*page, int(note->maxX()) - 6, int(note->origin.y) + 3, {0xff, 0xee, 0xaa, 255}));
    EXPECT_TRUE(pixelNear(*page, int(note->origin.x) + 1, int(note->center().y), {0xcc, 0x88, 0x00, 255}));

    // The heading's text leaves dark pixels on its line, none below the text's end.
    int dark = 0;
    for (int x = int(title->origin.x); x < int(title->maxX()); ++x) {
        for (int y = int(title->origin.y); y < int(title->maxY()); ++y) {
            if (page->pixelAt(x, y)->r < 100) {
                ++dark;
            }
        }
    }
    EXPECT_GT(dark, 200);
}

TEST(HtmlDocument, DrawsAScrolledPartOfThePage) {
    auto document = HtmlDocument::make(
        "<body style='margin:0'><div style='height:300px;background:#ff0000'></div>"
        "<div style='height:300px;background:#0000ff'></div></body>");
    document->layout(100);
    // The part from y = 250 drawn at the top of a 100-point canvas: 50 points of red, then blue.
    gfx::Canvas canvas = gfx::Canvas::create({100, 100});
    document->draw(canvas, {0, -250}, gfx::Rect(0, 250, 100, 100));
    const gfx::Image image = gfx::testing::snapshot(canvas);
    EXPECT_TRUE(pixelNear(image, 50, 20, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(image, 50, 80, {0, 0, 255, 255}));

    // Only the area asked for is drawn.
    gfx::Canvas partial = gfx::Canvas::create({100, 100});
    document->draw(partial, {0, -250}, gfx::Rect(0, 250, 100, 40));
    const gfx::Image cut = gfx::testing::snapshot(partial);
    EXPECT_TRUE(pixelNear(cut, 50, 20, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(cut, 50, 80, gfx::testing::kTransparent));
}

TEST(HtmlDocument, LaysOutAgainWhenALatePictureArrives) {
    testsupport::ManualClockScope time;
    auto loader = std::make_shared<TableImageLoader>(TableImageLoader::Mode::later);
    loader->add("https://example.com/tall.png", picture(gfx::colors::red, {300, 600}));
    auto document = HtmlDocument::make("<p>Top</p><img id='p' src='https://example.com/tall.png'><p>End</p>",
                                       std::string{}, loader);
    int changes = 0;
    document->setContentChangedHandler([&] { ++changes; });
    document->layout(kWidth);
    const double before = document->contentHeight();
    EXPECT_EQ(document->pendingImageCount(), 1u);

    loader->deliver();
    EXPECT_EQ(document->pendingImageCount(), 0u);
    EXPECT_EQ(changes, 0);
    time.advance(0);
    EXPECT_EQ(changes, 1);
    const auto arrived = document->frameOfElement("#p");
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->size, (gfx::Size{300, 600}));
    EXPECT_GT(document->contentHeight(), before + 550);

    // A picture wider than the page is narrowed to it, keeping its shape.
    document->layout(150);
    const auto frame = document->frameOfElement("#p");
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->size.width, 150 - 16, 1);
    EXPECT_NEAR(frame->size.height, (150 - 16) * 2, 2);
}

TEST(HtmlDocument, BreaksChineseTextWithinTheWidth) {
    std::string paragraph;
    for (int i = 0; i < 12; ++i) {
        paragraph += "掌纹是一种有趣的传统文化，心线、头线和生命线各有不同的含义。";
    }
    const std::string html =
        "<html><body style='margin:0'><h1 id='h'>手相的秘密</h1><p id='p' "
        "style='font-size:16px;line-height:20px;margin:0'>" +
        paragraph + "</p></body></html>";
    auto document = HtmlDocument::make(html);
    document->layout(200);
    const auto p = document->frameOfElement("#p");
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(document->contentSize().width, 200);
    EXPECT_LE(p->size.width, 200);
    // 360 characters of 16 points at 12 or so a line: about 30 lines of 20 points.
    EXPECT_GE(p->size.height, 26 * 20);
    EXPECT_LE(p->size.height, 32 * 20);

    // Every line is drawn inside the width: the rightmost column of ink lies left of 200.
    std::optional<gfx::Image> page = document->renderImage(1, gfx::colors::white);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pixelWidth(), 200);
    int inkedRows = 0;
    for (int y = int(p->origin.y); y < int(p->maxY()); y += 2) {
        for (int x = 0; x < 200; ++x) {
            if (page->pixelAt(x, y)->r < 128) {
                ++inkedRows;
                break;
            }
        }
    }
    EXPECT_GT(inkedRows, 100);
}

TEST(HtmlDocument, ScalesTheTextSize) {
    auto document =
        HtmlDocument::make("<body style='margin:0'><p id='p' style='margin:0'>One line</p></body>");
    document->layout(kWidth);
    const auto normal = document->frameOfElement("#p");
    document->setTextSizePercent(120);
    EXPECT_EQ(document->textSizePercent(), 120);
    EXPECT_TRUE(document->isLaidOut());
    const auto larger = document->frameOfElement("#p");
    ASSERT_TRUE(normal && larger);
    EXPECT_NEAR(larger->size.height / normal->size.height, 1.2, 0.1);
    document->setTextSizePercent(10);
    EXPECT_EQ(document->textSizePercent(), 50);
}

TEST(HtmlDocument, IgnoresScriptsAndFindsFragments) {
    auto document = HtmlDocument::make(
        "<p>Before</p><script>document.write('<h1 id=injected>x</h1>')</script>"
        "<p onclick='alert(1)'>After</p><a name='notes'>Notes</a><div id='end'>End</div>");
    document->layout(kWidth);
    EXPECT_FALSE(document->frameOfElement("#injected"));
    EXPECT_TRUE(document->frameOfFragment("notes"));
    EXPECT_TRUE(document->frameOfFragment("end"));
    EXPECT_FALSE(document->frameOfFragment("missing\"]"));
}

// Runs work on a thread of its own and fails the test when it has not finished after a few seconds
// of real time. A thread stuck in a loop cannot be stopped, so the process ends there, reporting it.
void finishesOrFails(const std::string& what, std::function<void()> work) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread worker([&] {
        work();
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_one();
    });
    std::unique_lock lock(mutex);
    if (!finished.wait_for(lock, std::chrono::seconds(5), [&] { return done; })) {
        ADD_FAILURE() << "still parsing after 5 s: " << what;
        std::fflush(stdout);
        std::_Exit(EXIT_FAILURE);
    }
    lock.unlock();
    worker.join();
}

// Parses a page, lays it out, draws it and parses it again at another text size: every step that
// reads the page's style text.
void parseEverything(const std::string& html) {
    auto document = HtmlDocument::make(html, "https://x.example/a/");
    document->layout(kWidth);
    (void)document->renderImage();
    document->setTextSizePercent(150);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(HtmlDocument, FinishesEveryPageWhateverItsStyleText) {
    std::string deepMedia;
    for (int i = 0; i < 20000; ++i) {
        deepMedia += "@media screen{";
    }
    const std::string pages[] = {
        // Unterminated comments where litehtml's comment loop never ends.
        "<style>a/*</style>",
        "<style>p/*x</style><p>y</p>",
        "><style>r/*",
        "<style>/*/*</style>",
        "<style>/**/a/*</style>",
        "<style>@media screen{a/*}</style>",
        "<p style=\"a/*\">x</p>",
        // var() substitution coming back to itself, in attributes, sheets and @media blocks.
        "<p style=\"--a:var(--a)\"><b style=\"color:var(--a)\">x</b></p>",
        "<div style=\"--a:var(--a)\"><p style=\"--a:var(--a)\">x</p></div>",
        "<style>p{--a:var(--a)} b{color:var(--a)}</style><p><b>x</b></p>",
        "<style>@media screen{b{--a:(var(--a))} b{color:var(--a)}}</style><b>x</b>",
        "<p style=\"--a:var(--b);--b:var(--a);color:var(--a)\">x</p>",
        "<div style=\"width:var(width)\"><p style=\"width:var(width)\">x</p></div>",
        "<div style=\"color:var(--x)r(color)\"><p style=\"--x:va\"><b style=\"color:var(--x)r(color)\">x</b>",
        // @media nested deep enough to take seconds and gigabytes; a bare @import at the end.
        "<style>" + deepMedia + "p{color:red}</style><p>x</p>",
        "<style>@import</style>",
    };
    for (const std::string& page : pages) {
        finishesOrFails(page.substr(0, 80), [&] { parseEverything(page); });
    }
    // The same pages, kept as files for the fuzzers' corpus, and any found since.
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::testDataPath("web/hang"))) {
        const std::string page = readFile(entry.path());
        finishesOrFails(entry.path().filename().string(), [&] { parseEverything(page); });
    }
}

#ifndef NDEBUG
// A page belongs to the thread that made it (its fonts and text are that thread's Pango objects):
// a worker may parse and draw pages of its own, but not lay out one the main thread made.
TEST(HtmlDocumentDeathTest, IsUsedOnlyOnTheThreadThatMadeIt) {
    (void)foundation::RunLoop::main();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::thread([] { parseEverything("<p>a worker's own page</p>"); }).join();

    auto document = HtmlDocument::make("<p>made on main</p>");
    EXPECT_DEATH(std::thread([&] { document->layout(kWidth); }).join(), "HtmlDocument::layout");
}
#endif

TEST(HtmlDocument, ReadsWellFormedStyleAsBefore) {
    struct Case {
        std::string style;
        gfx::RGBA8 expected;
    };
    const Case cases[] = {
        {"#d{background-color:#00ff00}/* #d{background-color:#ff0000} */", {0, 255, 0, 255}},
        {"#d{background-color:#00ff00} /* #d{background-color:#ff0000}", {0, 255, 0, 255}},
        {":root{--c:#0000ff} #d{background-color:var(--c)}", {0, 0, 255, 255}},
        {"@media screen{#d{background-color:#00ff00}}", {0, 255, 0, 255}},
    };
    for (const auto& c : cases) {
        auto document = HtmlDocument::make("<style>" + c.style +
                                           "</style><body style='margin:0'><div id='d' style='height:10px'>"
                                           "</div><div style='height:10px;/* x */background-color:#ff0000'>"
                                           "</div></body>");
        document->layout(kWidth);
        std::optional<gfx::Image> page = document->renderImage(1, gfx::colors::white);
        ASSERT_TRUE(page) << c.style;
        EXPECT_TRUE(pixelNear(*page, 5, 5, c.expected)) << c.style;
        // A comment in a style attribute is a comment too.
        EXPECT_TRUE(pixelNear(*page, 5, 15, {255, 0, 0, 255})) << c.style;
    }
}

TEST(HtmlDocument, LinksAndPicturesWithABrokenAuthorityGoNowhere) {
    auto loader = std::make_shared<TableImageLoader>();
    auto document = HtmlDocument::make(
        "<body style='margin:0'><a id='bad' style='display:block;height:20px' href='http://a.example:99999/'>"
        "x</a><img src='//b.example:12a/p.png'><img src='http://[::1/q.png'><img src='ok.png'></body>",
        "https://x.example/a/", loader);
    document->layout(kWidth);
    EXPECT_EQ(document->linkAt({5, 5}), std::nullopt);
    EXPECT_EQ(document->imageURLs(), std::vector<std::string>{"https://x.example/a/ok.png"});
    EXPECT_EQ(loader->asked, std::vector<std::string>{"https://x.example/a/ok.png"});
}

}  // namespace
}  // namespace web
