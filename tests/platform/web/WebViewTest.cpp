/*
 * Loads pages into a web view that sits in a window and checks the delegate calls, the page
 * geometry, the drawn pixels and the view's settings. The fixture wires session, window, view and
 * recording delegate together, and a test then loads HTML or an address and compares the whole
 * event list. Results arrive in a later turn, so a test first advances the test clock or, when a
 * real connection is involved, runs the main run loop until a condition holds. Recorded events
 * pile up across steps, so they are cleared before the next step is checked.
 */
#include "platform/web/WebView.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "platform/net/URLSession.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/support/graphics/PixelProbe.h"
#include "tests/support/net/LocalHttpServer.h"
#include "tests/support/ui/UiTestSupport.h"

namespace web {
namespace {

using gfx::testing::pixelNear;

// Writes the delegate calls down in order and answers every decision with `policy`.
class RecordingDelegate final : public NavigationDelegate {
public:
    // One entry per call, in the order of arrival. Tests compare the whole vector, so an extra,
    // missing or misplaced call fails just as a wrong one does.
    std::vector<std::string> events;
    std::vector<NavigationAction> actions;
    std::vector<net::Error> errors;
    // Read anew at each decision, so a test can change the answer between two taps without
    // replacing the delegate.
    NavigationActionPolicy policy = NavigationActionPolicy::allow;

    // The action is written down before the answer is given, so that whatever the answer sets off
    // lands after its "decide" entry even if it happens inside the call.
    void decidePolicyForNavigationAction(WebView&,
                                         const NavigationAction& action,
                                         DecisionHandler decide) override {
        actions.push_back(action);
        // An action without a request is written as "-" and not dereferenced. The " (link)" ending
        // tells a tapped link from a load that the test asked for itself.
        events.push_back("decide " +
                         (action.request ? action.request->url().absoluteString() : std::string("-")) +
                         (action.navigationType == NavigationType::linkActivated ? " (link)" : ""));
        decide(policy);
    }
    void didStartProvisionalNavigation(WebView&, NavigationID) override { events.push_back("start"); }
    void didFailProvisionalNavigation(WebView&, NavigationID, const net::Error& error) override {
        errors.push_back(error);
        events.push_back("fail");
    }
    void didCommitNavigation(WebView&, NavigationID) override { events.push_back("commit"); }
    void didFinishNavigation(WebView&, NavigationID) override { events.push_back("finish"); }
};

using Events = std::vector<std::string>;

// The 1500px block makes the page much taller than the 700-point view, so that the jump to #notes
// has to scroll. The guide link is relative and resolves against the base URL given with the page:
// guide.html beside /read/1.html becomes /read/guide.html.
constexpr const char* kArticle = R"(<html><head><title>Heart line</title></head>
<body style="margin:16px;font-size:16px">
<h1>The heart line</h1>
<p>Read the <a id="guide" href="guide.html">full guide</a>, write to
<a id="mail" href="mailto:help@example.com">us</a>.</p>
<p><a id="jump" href="#notes">Notes</a></p>
<div style="height:1500px"></div>
<h2 id="notes">Notes</h2>
<p>The end.</p>
</body></html>)";

class WebViewTest : public uitest::UiTest {
protected:
    // The view has to be in the window before a test taps, because touches are sent to the window
    // and reach the view from there.
    void SetUp() override {
        UiTest::SetUp();
        window = ui::make<ui::Window>();
        webView = ui::make<WebView>(gfx::Rect{0, 0, 375, 700}, WebViewConfiguration{session, nullptr});
        window->addSubview(webView);
        webView->setNavigationDelegate(delegate);
    }

    // Taps the middle of the element's box on the page, wherever the page is scrolled.
    void tap(const std::string& selector) {
        // A failed ASSERT returns from this helper only. The calling test goes on without the tap
        // and then fails on its own event list.
        ASSERT_TRUE(webView->document());
        const auto box = webView->document()->frameOfElement(selector);
        ASSERT_TRUE(box) << selector;
        // The element's box is in page coordinates, so the scroll offset is taken off to get a
        // point in the view. With the page scrolled by 20, an element centred at y 150 is touched
        // at y 130 of the view.
        const gfx::Point inView = box->center() - webView->scrollView()->contentOffset();
        const gfx::Point inWindow = webView->convertPoint(inView, nullptr);
        window->sendTouch(ui::TouchPhase::began, 1, inWindow);
        window->sendTouch(ui::TouchPhase::ended, 1, inWindow);
    }

    // The session gets the main queue, and the tests that use a real connection receive its
    // results by running the main run loop.
    std::shared_ptr<net::URLSession> session =
        net::URLSession::make(net::URLSessionConfiguration::defaultConfiguration(),
                              net::URLSession::mainQueue());
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<WebView> webView;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(WebViewTest, ShowsAnHTMLStringAndHandsTappedLinksToTheDelegate) {
    std::vector<double> progress;
    auto observing = webView->observeEstimatedProgress([&](double value) { progress.push_back(value); });
    webView->loadHTMLString(kArticle, net::URL::parse("https://articles.example.com/read/1.html"));
    EXPECT_TRUE(webView->isLoading());
    // Nothing is reported in the turn of the call, so a delegate set right after it hears it all.
    EXPECT_TRUE(delegate->events.empty());
    // Moves the clock by nothing and still runs the work that is already due. A page given as a
    // string goes through its whole load in this one step.
    time.advance(0);
    EXPECT_EQ(delegate->events,
              (Events{"decide https://articles.example.com/read/1.html", "start", "commit", "finish"}));
    // Two reports make up the whole load here: 0.1 at the beginning and 1 at the end.
    EXPECT_EQ(progress, (std::vector<double>{0.1, 1}));
    EXPECT_FALSE(webView->isLoading());
    EXPECT_EQ(webView->title(), "Heart line");
    // The spacer alone takes 1500 points. The two headings, the paragraphs and their margins must
    // bring the rest.
    EXPECT_GT(webView->contentHeight(), 1600);
    EXPECT_DOUBLE_EQ(webView->scrollView()->contentSize().height, webView->contentHeight());

    // A tapped link asks the delegate; cancelled, nothing else happens.
    delegate->events.clear();
    delegate->policy = NavigationActionPolicy::cancel;
    // The policy was set before the tap because the delegate answers with the value it holds when
    // the decision comes.
    tap("#guide");
    time.advance(0);
    EXPECT_EQ(delegate->events, (Events{"decide https://articles.example.com/read/guide.html (link)"}));
    EXPECT_EQ(webView->title(), "Heart line");

    // A mail link allowed is an address the view cannot open: it fails and the page stays.
    delegate->events.clear();
    delegate->policy = NavigationActionPolicy::allow;
    tap("#mail");
    time.advance(0);
    EXPECT_EQ(delegate->events, (Events{"decide mailto:help@example.com (link)", "start", "fail"}));
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_EQ(delegate->errors[0].code(), net::ErrorCode::unsupportedURL);
    EXPECT_EQ(webView->title(), "Heart line");

    // A jump inside the page scrolls to its target, and taps still find links after scrolling.
    delegate->events.clear();
    // The policy is still allow here, yet no "start", "commit" or "finish" may follow: moving to a
    // fragment of the same page is not a new load.
    tap("#jump");
    time.advance(0);
    EXPECT_EQ(delegate->events, (Events{"decide https://articles.example.com/read/1.html#notes (link)"}));
    const auto notes = webView->document()->frameOfElement("#notes");
    ASSERT_TRUE(notes);
    // The target lies close to the end of the page, where the scroll view may reach its limit
    // before the heading gets to the top. The smaller of the two offsets is therefore the expected
    // one.
    EXPECT_NEAR(webView->scrollView()->contentOffset().y,
                std::min(notes->origin.y, webView->scrollView()->maximumContentOffset().y), 0.5);
    // Brings the guide link back into view but keeps the offset away from zero, so that a tap
    // which ignored scrolling would be off by 20 points.
    webView->scrollView()->setContentOffset({0, 20});
    delegate->events.clear();
    delegate->policy = NavigationActionPolicy::cancel;
    tap("#guide");
    time.advance(0);
    EXPECT_EQ(delegate->events, (Events{"decide https://articles.example.com/read/guide.html (link)"}));
}

TEST_F(WebViewTest, DrawsThePageWhereItIsScrolled) {
    webView->loadHTMLString(
        "<body style='margin:0'><div style='height:400px;background:#ff0000'></div>"
        "<div style='height:800px;background:#0000ff'></div></body>");
    time.advance(0);
    std::optional<gfx::Image> top = webView->renderToImage(1);
    ASSERT_TRUE(top);
    // Unscrolled, view and page coordinates agree: y 100 is inside the red block of 400 points and
    // y 500 is in the blue one below it.
    EXPECT_TRUE(pixelNear(*top, 100, 100, uitest::kRed));
    EXPECT_TRUE(pixelNear(*top, 100, 500, uitest::kBlue));

    // At offset 450 the view's y 100 shows page y 550, and y 690 shows 1140. Both are inside the
    // blue block, which ends at 1200.
    webView->scrollView()->setContentOffset({0, 450});
    std::optional<gfx::Image> scrolled = webView->renderToImage(1);
    ASSERT_TRUE(scrolled);
    EXPECT_TRUE(pixelNear(*scrolled, 100, 100, uitest::kBlue));
    // Below the content the view's own white shows.
    EXPECT_TRUE(pixelNear(*scrolled, 100, 690, uitest::kBlue));
    // An offset of 600 goes past the usual limit of 1200 - 700 = 500 and is still taken as given.
    // View y 650 then stands for page y 1250, which is 50 points below the content.
    webView->scrollView()->setContentOffset({0, 600});
    scrolled = webView->renderToImage(1);
    ASSERT_TRUE(scrolled);
    EXPECT_TRUE(pixelNear(*scrolled, 100, 650, uitest::kWhite));
}

TEST_F(WebViewTest, LoadsAPageFromTheNetwork) {
    testsupport::LocalHttpServer server;
    const gfx::Image picture = *gfx::Image::filled(gfx::colors::green, {300, 200});
    const auto png = picture.encodePNG();
    ASSERT_TRUE(png);
    server.reply("GET", "/articles/page.html", 200,
                 "<html><head><title>From the server</title></head><body><p>Hello</p>"
                 "<img id='pic' src='pics/a.png'><p><a id='next' "
                 "href='/articles/next.html'>Next</a></p></body></html>",
                 "text/html; charset=utf-8");
    // The picture is held back until the page has been measured without it (and let go whatever
    // happens, before the server stops).
    struct Gate {
        // A second set_value on the same promise throws. The flag lets the test open the gate by
        // hand and the destructor call open() again without harm.
        std::promise<void> promise;
        bool opened = false;
        void open() {
            if (!opened) {
                opened = true;
                promise.set_value();
            }
        }
        // The gate is declared after the server and so is destroyed before it. If an ASSERT leaves
        // the test early, a handler still waiting for the picture is released before the server
        // goes away.
        ~Gate() { open(); }
    } pictureGate;
    // A shared_future can be copied into the handler and waited on more than once, which a plain
    // future does not allow.
    std::shared_future<void> pictureMayGo = pictureGate.promise.get_future().share();
    const std::string pictureBytes(png->begin(), png->end());
    server.on("GET", "/articles/pics/a.png",
              [pictureMayGo, pictureBytes](const testsupport::RecordedRequest&, httplib::Response& response) {
                  pictureMayGo.wait();
                  response.set_content(pictureBytes, "image/png");
              });
    server.reply("GET", "/articles/next.html", 200, "<title>Next page</title><p>Second</p>", "text/html");
    std::vector<double> timeouts;
    // Notes the timeout of each request sent. The page goes out first, so entry 0 must be the 7
    // seconds set on its request, and later entries may belong to the picture.
    session->setSendObserverForTesting(
        [&](const net::URLRequest&, double seconds) { timeouts.push_back(seconds); });

    net::URLRequest request(*net::URL::parse(server.url("/articles/page.html")),
                            net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 7);
    webView->loadRequest(request);
    // The picture is still held back at this point, so this wait ends only because a load counts
    // as finished without its images.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return !webView->isLoading(); }));
    EXPECT_EQ(delegate->events,
              (Events{"decide " + server.url("/articles/page.html"), "start", "commit", "finish"}));
    ASSERT_EQ(delegate->actions.size(), 1u);
    EXPECT_EQ(delegate->actions[0].request->cachePolicy(),
              net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    ASSERT_FALSE(timeouts.empty());
    EXPECT_DOUBLE_EQ(timeouts[0], 7);
    EXPECT_EQ(webView->title(), "From the server");
    EXPECT_DOUBLE_EQ(webView->estimatedProgress(), 1);

    // The picture comes later and makes the page taller.
    const double before = webView->contentHeight();
    pictureGate.open();
    // The picture is 200 points tall. Asking for more than 150 leaves room for the space the image
    // element may have taken up before its data came.
    ASSERT_TRUE(
        foundation::RunLoop::main().runUntil([&] { return webView->contentHeight() > before + 150; }));
    EXPECT_EQ(server.requestCount("/articles/pics/a.png"), 1u);
    EXPECT_DOUBLE_EQ(webView->scrollView()->contentSize().height, webView->contentHeight());

    // A tapped link on it loads the next page.
    delegate->events.clear();
    tap("#next");
    // Waits for the new title and not for isLoading(), which may still be false right after the
    // tap and would end the wait at once.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return webView->title() == "Next page"; }));
    EXPECT_EQ(delegate->events, (Events{"decide " + server.url("/articles/next.html") + " (link)", "start",
                                        "commit", "finish"}));
    EXPECT_EQ(webView->url()->absoluteString(), server.url("/articles/next.html"));
}

TEST_F(WebViewTest, ReportsAPageThatCannotBeReached) {
    // Nothing listens on this port, so the connection is refused on the machine itself and the
    // test needs no outside network.
    const std::string address =
        "http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort()) + "/x.html";
    webView->loadRequest(net::URLRequest(*net::URL::parse(address)));
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return !webView->isLoading(); }));
    EXPECT_EQ(delegate->events, (Events{"decide " + address, "start", "fail"}));
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_EQ(delegate->errors[0].code(), net::ErrorCode::cannotConnectToHost);
    // The delegate was asked and the load did start, but the failure puts progress back to 0 and
    // leaves no document, as this view had no earlier page to keep.
    EXPECT_DOUBLE_EQ(webView->estimatedProgress(), 0);
    EXPECT_EQ(webView->document(), nullptr);
}

TEST_F(WebViewTest, MapsTheTwoPageScriptsOntoItsSettingsAndRunsNoOther) {
    webView->loadHTMLString("<body><p id='p' style='margin:0'>Some text of the page</p></body>");
    time.advance(0);
    // Measured before any script runs, as the yardstick for the enlarged text further down.
    const auto normal = webView->document()->frameOfElement("#p");

    struct Result {
        bool called = false;
        std::optional<std::string> value;
        std::optional<JavaScriptError> error;
    };
    // Runs one script and returns its outcome. The callback must not fire inside the call, only
    // once the clock is advanced. It shares ownership of the result, so a late callback would
    // still write to live memory.
    auto run = [&](std::string_view script) {
        auto result = std::make_shared<Result>();
        webView->evaluateJavaScript(
            script, [result](std::optional<std::string> value, std::optional<JavaScriptError> error) {
                *result = Result{true, std::move(value), std::move(error)};
            });
        EXPECT_FALSE(result->called);
        time.advance(0);
        EXPECT_TRUE(result->called);
        return *result;
    };

    EXPECT_TRUE(webView->isZoomEnabled());
    // Of this script the test sees one effect: zooming, on by default, is switched off, and no
    // error is reported.
    Result viewport =
        run("var meta = document.createElement('meta'); meta.setAttribute('name', 'viewport'); "
            "meta.setAttribute('content', "
            "'width=device-width,initial-scale=1,minimum-scale=1,maximum-scale=1,user-scalable=no,viewport-"
            "fit=cover'); "
            "document.getElementsByTagName('head')[0].appendChild(meta);");
    EXPECT_FALSE(viewport.error);
    EXPECT_FALSE(webView->isZoomEnabled());

    Result textSize = run("document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust='120%'");
    EXPECT_FALSE(textSize.error);
    EXPECT_EQ(webView->textSizePercent(), 120);
    const auto larger = webView->document()->frameOfElement("#p");
    ASSERT_TRUE(normal && larger);
    // Text at 120% should make the paragraph about 1.2 times as tall. The bound of 1.1 leaves room
    // for rounding of the line height.
    EXPECT_GT(larger->size.height, normal->size.height * 1.1);

    // Even a harmless read such as this one is refused: the callback gets an error and no value.
    Result other = run("document.title");
    EXPECT_TRUE(other.error);
    EXPECT_FALSE(other.value);

    // The next page starts from the defaults again.
    webView->loadHTMLString("<p>Next</p>");
    time.advance(0);
    EXPECT_TRUE(webView->isZoomEnabled());
    EXPECT_EQ(webView->textSizePercent(), 100);
}

TEST_F(WebViewTest, CapturesTheWholePagePageByPage) {
    webView->loadHTMLString(
        "<body style='margin:0'><div style='height:800px;background:#ff0000'></div>"
        "<div style='height:700px;background:#0000ff'></div></body>");
    time.advance(0);
    auto scroll = webView->scrollView();
    // The bottom inset counts as part of the captured height: 800 + 700 + 95.5 = 1595.5 points.
    scroll->setContentInset({0, 0, 95.5, 0});
    scroll->setBackgroundColor(gfx::Color::fromRGBValue(0x1D244B));
    scroll->setContentOffset({0, 100});

    std::vector<double> offsets;
    // Notes each offset the capture scrolls to. A local struct cannot capture the test's
    // variables, so the vector is handed over as a pointer. It is attached after the offset was
    // set to 100, so that first scroll is not in the list.
    struct Watcher final : ui::ScrollViewDelegate {
        std::vector<double>* offsets;
        void scrollViewDidScroll(ui::ScrollView& view) override {
            offsets->push_back(view.contentOffset().y);
        }
    };
    auto watcher = std::make_shared<Watcher>();
    watcher->offsets = &offsets;
    scroll->setDelegate(watcher);

    std::optional<gfx::Image> captured;
    bool done = false;
    webView->captureContentImage([&](std::optional<gfx::Image> image) {
        captured = std::move(image);
        done = true;
    });
    // 1595.5 points over pages of 700: steps for pages 0, 1 and 2, half a second each.
    time.advance(1.4);
    EXPECT_FALSE(done);
    time.advance(0.2);
    ASSERT_TRUE(done);
    // The last step goes to 1400, beyond the usual limit of 1595.5 - 700 = 895.5, so page offsets
    // are not clamped. The closing 100 is the reader's own position being put back.
    EXPECT_EQ(offsets, (std::vector<double>{0, 700, 1400, 100}));
    ASSERT_TRUE(captured);
    // At scale 3 the 1595.5 points come to 4786.5 pixels, and the half pixel is rounded up.
    EXPECT_EQ(captured->pixelHeight(), 4787);
    EXPECT_DOUBLE_EQ(captured->scale(), 3);
    auto at = [&](double y) { return gfx::Point{100 * 3, y * 3}; };
    EXPECT_TRUE(pixelNear(*captured, int(at(100).x), int(at(100).y), uitest::kRed));
    EXPECT_TRUE(pixelNear(*captured, int(at(1000).x), int(at(1000).y), uitest::kBlue));
    // Point 1550 lies in the inset, between the content's end at 1500 and 1595.5, where the scroll
    // view's background colour must show.
    EXPECT_TRUE(pixelNear(*captured, int(at(1550).x), int(at(1550).y), {0x1D, 0x24, 0x4B, 255}));
}

}  // namespace
}  // namespace web
