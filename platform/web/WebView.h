#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/net/Error.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/ImageLoader.h"

namespace net {
class URLSession;
class URLSessionTask;
}  // namespace net

namespace web {

class WebView;

// Identifies one navigation from its start to its end.
using NavigationID = std::uint64_t;

enum class NavigationType { linkActivated, reload, other };

// A navigation the view is about to start, for the delegate to allow or cancel. request is none
// when the navigation has no address (an HTML string loaded without a base URL).
struct NavigationAction {
    std::optional<net::URLRequest> request;
    NavigationType navigationType = NavigationType::other;
};

enum class NavigationActionPolicy { cancel, allow };

// Hears how the view's navigations go. The order is the platform's: decidePolicyForNavigationAction
// (answer through decisionHandler, now or later; every navigation asks, loads the app starts as
// well as taps on links), then for an allowed one didStartProvisionalNavigation, then either
// didFailProvisionalNavigation (nothing was loaded: no connection, time-out, an address the view
// cannot open) or didCommitNavigation and didFinishNavigation (the page is shown). A cancelled
// navigation ends without any further call. Every call has a default.
class NavigationDelegate {
public:
    using DecisionHandler = std::function<void(NavigationActionPolicy)>;
    virtual ~NavigationDelegate() = default;
    virtual void decidePolicyForNavigationAction(WebView& webView,
                                                 const NavigationAction& action,
                                                 DecisionHandler decisionHandler) {
        decisionHandler(NavigationActionPolicy::allow);
    }
    virtual void didStartProvisionalNavigation(WebView& webView, NavigationID navigation) {}
    virtual void didFailProvisionalNavigation(WebView& webView,
                                              NavigationID navigation,
                                              const net::Error& error) {}
    virtual void didCommitNavigation(WebView& webView, NavigationID navigation) {}
    virtual void didFinishNavigation(WebView& webView, NavigationID navigation) {}
};

// Why evaluateJavaScript gave no result.
struct JavaScriptError {
    std::string message;
};

// Set when the view is made.
struct WebViewConfiguration {
    // Loads pages; completes on the main queue. The view's default session when none is given.
    std::shared_ptr<net::URLSession> session;
    // The page's pictures; a NetworkImageLoader on the session when none is given.
    std::shared_ptr<ImageLoader> imageLoader;
};

// Shows web pages: an HTML string or a page loaded over HTTP(S), laid out by HtmlDocument at the
// view's width inside a scroll view.
//
// The view runs no scripts. Pages are shown as their HTML and CSS describe them; links tapped by
// the user become navigations that the delegate may allow or cancel. evaluateJavaScript reports an
// error for every script except two that app pages send after loading, which the view maps onto
// its own settings instead of running them: a script that appends a viewport <meta> whose content
// forbids scaling ("user-scalable=no", or equal minimum and maximum scales) turns zooming off
// (setZoomEnabled(false)), and one that sets the body's webkitTextSizeAdjust to a percentage sets
// the text size (setTextSizePercent). Both settings belong to the page shown and go back to their
// defaults with the next navigation, as a page's own changes would.
//
// Loading reports progress through estimatedProgress (0 before a load, 0.1 once it starts, 1 when
// the page is shown), which observers can follow. The scroll view is the view's own; screens set
// its delegate, insets and indicators, and may add views below the page (a background picture).
// The page itself draws no background, so a view that is not opaque shows what lies behind it.
//
// Every callback of a load comes on a later turn of the main run loop, so a delegate set just
// after a load call hears all of it. Created with ui::make<WebView>(frame, configuration); main
// thread only.
class WebView : public ui::View {
public:
    explicit WebView(const gfx::Rect& frame = {}, WebViewConfiguration configuration = {});
    ~WebView() override;

    // The session web views load with unless configured otherwise: default settings, completing
    // on the main queue.
    [[nodiscard]] static std::shared_ptr<net::URLSession> defaultSession();

    void setNavigationDelegate(std::weak_ptr<NavigationDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    [[nodiscard]] std::shared_ptr<NavigationDelegate> navigationDelegate() const { return delegate_.lock(); }

    // ---- loading
    // Shows html; baseURL resolves its relative links and pictures (none: they stay unresolved).
    NavigationID loadHTMLString(std::string html, std::optional<net::URL> baseURL = std::nullopt);
    // Loads the request's URL: http and https through the session (with the request's cache policy
    // and time-out), data: and about:blank directly; other schemes fail with unsupportedURL.
    NavigationID loadRequest(net::URLRequest request);
    // Loads the current page again.
    std::optional<NavigationID> reload();
    // Stops the navigation under way (no delegate call follows for it).
    void stopLoading();
    [[nodiscard]] bool isLoading() const { return pending_.has_value(); }
    // The address of the page shown (its base URL for an HTML string); none for a page without one.
    [[nodiscard]] const std::optional<net::URL>& url() const { return url_; }
    [[nodiscard]] std::string title() const;

    [[nodiscard]] double estimatedProgress() const { return estimatedProgress_; }
    // Calls the handler with every new value of estimatedProgress until the token goes.
    [[nodiscard]] foundation::ObserverToken observeEstimatedProgress(std::function<void(double)> handler);

    // ---- scripts and settings
    using JavaScriptCompletion =
        std::function<void(std::optional<std::string> result, std::optional<JavaScriptError> error)>;
    void evaluateJavaScript(std::string_view script, JavaScriptCompletion completion = nullptr);
    [[nodiscard]] bool isZoomEnabled() const { return zoomEnabled_; }
    void setZoomEnabled(bool enabled) { zoomEnabled_ = enabled; }
    // 100 is the page's own size.
    [[nodiscard]] int textSizePercent() const { return textSizePercent_; }
    void setTextSizePercent(int percent);

    // ---- content
    [[nodiscard]] std::shared_ptr<ui::ScrollView> scrollView() const;
    // The page shown, laid out at the view's width; nullptr before the first page.
    [[nodiscard]] const std::shared_ptr<HtmlDocument>& document() const { return document_; }
    // The page's height in points (what the scroll view's content height is set to).
    [[nodiscard]] double contentHeight() const;
    // The whole page as one image, drawn page by page: the scroll view is moved down one screen at
    // a time, each screen is drawn pageDelay seconds after it was moved there (so the page can
    // settle), and the offset is put back at the end. The image is as tall as the content plus the
    // bottom inset, over the scroll view's background colour (white without one), at the screen's
    // scale. None when the view is empty or the image would be too large.
    void captureContentImage(std::function<void(std::optional<gfx::Image>)> completion,
                             double pageDelay = 0.5);

    // View
    void layoutSubviews() override;

private:
    class DocumentView;
    class PageScrollView;
    struct PendingNavigation {
        NavigationID id;
        std::shared_ptr<net::URLSessionTask> task;
    };

    NavigationID nextNavigation() { return ++lastNavigation_; }
    void startNavigation(NavigationID id, NavigationAction action, std::function<void()> proceed);
    void beginLoad(NavigationID id, net::URLRequest request);
    void failNavigation(NavigationID id, net::Error error);
    void commit(NavigationID id, std::string html, std::optional<net::URL> url);
    void setProgress(double progress);
    void layoutDocument();
    void linkTapped(const std::string& url);
    void documentContentChanged();
    void offsetChanged();

    WebViewConfiguration configuration_;
    std::weak_ptr<NavigationDelegate> delegate_;
    std::shared_ptr<PageScrollView> scrollView_;
    std::shared_ptr<DocumentView> documentView_;
    std::shared_ptr<HtmlDocument> document_;
    std::optional<net::URL> url_;
    std::optional<net::URLRequest> lastRequest_;
    std::optional<std::pair<std::string, std::optional<net::URL>>> lastHTML_;
    NavigationID lastNavigation_ = 0;
    std::optional<PendingNavigation> pending_;
    double estimatedProgress_ = 0;
    foundation::NotificationCenter progressCenter_;
    bool zoomEnabled_ = true;
    int textSizePercent_ = 100;
    double laidOutWidth_ = -1;
};

}  // namespace web
