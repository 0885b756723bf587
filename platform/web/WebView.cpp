/*
 * Shows one HTML document in a scroll view and runs the navigations that replace it. A load gets
 * an id, becomes pending_, waits for the delegate's policy and then goes through beginLoad or
 * straight to commit, which builds the document, lays it out and reports the finish. Each deferred
 * step holds the view weakly and compares its id with pending_, so a stopped or replaced
 * navigation falls silent. Layout, scrolling and content changes meet in offsetChanged, which
 * keeps the drawing view over the visible area. The public calls that load, stop or capture belong
 * on the main thread.
 */
#include "platform/web/WebView.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/net/URLSession.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/web/NetworkImageLoader.h"
#include "platform/web/URLResolver.h"

namespace web {

namespace {

// setProgress posts under this name and observeEstimatedProgress listens for it, so both must use
// the same one.
constexpr std::string_view kProgressName = "estimatedProgress";
constexpr double kStartedProgress = 0.1;
// A finger that moves further than this between press and lift is not a tap on a link.
constexpr double kTapSlop = 10;

// Queues the task on the main run loop, so that a caller has its return value, such as a
// navigation id, before it hears of the outcome. Tasks that need the view must capture it weakly,
// as it may be gone by then.
void later(std::function<void()> task) {
    foundation::RunLoop::main().post(std::move(task)).detach();
}

// The viewport <meta> a page's script appends: zooming is off when its content forbids scaling.
std::optional<bool> viewportAllowsZoom(std::string_view script) {
    // None means that the script is not about the viewport, which lets evaluateJavaScript try the
    // text size next; true and false are both answers.
    const std::string text(script);
    if (text.find("viewport") == std::string::npos || text.find("meta") == std::string::npos) {
        return std::nullopt;
    }
    // Group 1 is the inside of a quoted string that mentions "scale" or "width", which is how the
    // content value is found without running the script.
    static const std::regex content(R"(["']((?:[^"']*(?:scale|width)[^"']*))["'])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), content); it != std::sregex_iterator();
         ++it) {
        const std::string value = (*it)[1].str();
        // A viewport value is made of name=value fields, so a quoted string without "=" is some
        // other literal and the search goes on.
        if (value.find('=') == std::string::npos) {
            continue;
        }
        std::string compact;
        // Spaces and letter case are levelled first, so "width=device-width, user-scalable = NO"
        // is read as "width=device-width,user-scalable=no".
        std::copy_if(value.begin(), value.end(), std::back_inserter(compact),
                     [](char c) { return c != ' '; });
        std::transform(compact.begin(), compact.end(), compact.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        auto field = [&](std::string_view name) -> std::optional<std::string> {
            const std::string key = std::string(name) + "=";
            std::size_t at = 0;
            while ((at = compact.find(key, at)) != std::string::npos) {
                // The name must start the text or follow a separator; otherwise
                // "x-minimum-scale=1" would be read as "minimum-scale".
                if (at == 0 || compact[at - 1] == ',' || compact[at - 1] == ';') {
                    const std::size_t start = at + key.size();
                    const std::size_t end = compact.find_first_of(",;", start);
                    return compact.substr(start, end == std::string::npos ? std::string::npos : end - start);
                }
                at += key.size();
            }
            return std::nullopt;
        };
        const auto scalable = field("user-scalable");
        if (scalable && (*scalable == "no" || *scalable == "0")) {
            return false;
        }
        const auto minimum = field("minimum-scale");
        const auto maximum = field("maximum-scale");
        // Equal limits leave no room to zoom. They are compared as numbers, so "1.0" and "1" count
        // as equal.
        if (minimum && maximum && std::atof(minimum->c_str()) == std::atof(maximum->c_str())) {
            return false;
        }
        // The first quoted value with fields decides; later ones are not looked at.
        return true;
    }
    return std::nullopt;
}

// "...style.webkitTextSizeAdjust='120%'" on the body: the text size it asks for.
std::optional<int> textSizeAdjustment(std::string_view script) {
    static const std::regex adjust(R"(webkitTextSizeAdjust\s*=\s*["']\s*(\d{1,3})\s*%\s*["'])");
    const std::string text(script);
    std::smatch match;
    if (!std::regex_search(text, match, adjust)) {
        return std::nullopt;
    }
    // The pattern admits at most three digits, so the conversion cannot overflow. The range is
    // limited later, in setTextSizePercent.
    return std::stoi(match[1].str());
}

}  // namespace

// The part of the page inside the scroll view's bounds: it moves with the offset and draws the
// visible area only, so a long page never needs a raster of its whole height. Taps on it are
// hit-tested against the page's links.
class WebView::DocumentView final : public ui::View {
public:
    explicit DocumentView(WebView* owner) : owner_(owner) {}

    // Called by the web view's destructor. This view can live longer than its owner, and from then
    // on it draws nothing and ignores taps.
    void detach() { owner_ = nullptr; }

    [[nodiscard]] bool drawsContent() const override {
        return owner_ != nullptr && owner_->document_ != nullptr;
    }
    void draw(gfx::Canvas& canvas, const gfx::Rect&) override {
        if (owner_ == nullptr || !owner_->document_) {
            return;
        }
        const gfx::Rect area = frame();
        owner_->document_->draw(canvas, {-area.origin.x, -area.origin.y}, area);
    }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event&) override {
        if (!touches.empty()) {
            // Window coordinates, because this view's own frame moves with the scroll offset
            // between press and lift.
            press_ = touches.front()->locationInWindow();
        }
    }
    void touchesMoved(const ui::TouchSet&, const ui::Event&) override {}
    void touchesEnded(const ui::TouchSet& touches, const ui::Event&) override {
        if (!press_ || touches.empty() || owner_ == nullptr || !owner_->document_) {
            // A press must not outlive its touch, or the next lift would be measured from an old
            // point.
            press_.reset();
            return;
        }
        const ui::Touch& touch = *touches.front();
        const gfx::Point moved = touch.locationInWindow() - *press_;
        press_.reset();
        // The straight distance counts: a move of (6, 8) is exactly 10 and still a tap, while (8,
        // 8) is about 11.3 and is not.
        if (std::hypot(moved.x, moved.y) > kTapSlop) {
            return;
        }
        const gfx::Point local = touch.locationInView(this);
        // Links are located in page coordinates: a lift at y = 40 in this view with the page
        // scrolled by 300 asks for y = 340.
        const gfx::Point onPage = local + frame().origin;
        if (auto link = owner_->document_->linkAt(onPage)) {
            owner_->linkTapped(*link);
        }
    }
    void touchesCancelled(const ui::TouchSet&, const ui::Event&) override { press_.reset(); }

private:
    // Not owned. The web view clears it through detach() before it goes away.
    WebView* owner_;
    std::optional<gfx::Point> press_;
};

// The view's scroll view: tells the web view when its offset or size moves the visible area.
class WebView::PageScrollView final : public ui::ScrollView {
public:
    explicit PageScrollView(WebView* owner) : owner_(owner) {}
    // scrollView() hands out shared ownership, so a caller may still scroll this view after the
    // web view is destroyed; without the reset that would call into a dead owner.
    void detach() { owner_ = nullptr; }

protected:
    void contentOffsetDidChange() override {
        if (owner_ != nullptr) {
            owner_->offsetChanged();
        }
    }
    void boundsSizeDidChange(const gfx::Size& oldSize) override {
        // The base class handles the new size first, so that the owner then reads bounds that are
        // up to date.
        ui::ScrollView::boundsSizeDidChange(oldSize);
        if (owner_ != nullptr) {
            owner_->offsetChanged();
        }
    }

private:
    WebView* owner_;
};

// Shared by the web views of one Environment that were given no session. Its callbacks arrive on
// the main queue, which the completion in beginLoad relies on, since it changes the view directly.
std::shared_ptr<net::URLSession> WebView::defaultSession() {
    struct Default {
        std::shared_ptr<net::URLSession> session =
            net::URLSession::make(net::URLSessionConfiguration::defaultConfiguration(),
                                  net::URLSession::mainQueue());
    };
    return foundation::Environment::current()
        .shared<Default>(+[] { return std::make_unique<Default>(); })
        .session;
}

WebView::WebView(const gfx::Rect& frame, WebViewConfiguration configuration)
    : View(frame), configuration_(std::move(configuration)) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The session is settled before the image loader, because the default loader is built on it.
    if (!configuration_.session) {
        configuration_.session = defaultSession();
    }
    if (!configuration_.imageLoader) {
        configuration_.imageLoader = std::make_shared<NetworkImageLoader>(configuration_.session);
    }
    setBackgroundColor(gfx::colors::white);
    setOpaque(true);
    scrollView_ = ui::make<PageScrollView>(this);
    // This can already report a size change while documentView_ is still null, which is why
    // offsetChanged checks for it.
    scrollView_->setFrame(bounds());
    documentView_ = ui::make<DocumentView>(this);
    scrollView_->addSubview(documentView_);
    View::addSubview(scrollView_);
}

WebView::~WebView() {
    // Cancels a transfer whose result could no longer be shown. A pending navigation has no task
    // while it waits for the policy or when no network is involved.
    if (pending_ && pending_->task) {
        pending_->task->cancel();
    }
    scrollView_->detach();
    documentView_->detach();
    if (document_) {
        document_->setContentChangedHandler(nullptr);
    }
}

// ---- loading

NavigationID WebView::loadHTMLString(std::string html, std::optional<net::URL> baseURL) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const NavigationID id = nextNavigation();
    // Kept for reload(). Setting one of lastHTML_ and lastRequest_ clears the other, so reload()
    // repeats the latest kind of load.
    lastHTML_ = std::make_pair(html, baseURL);
    lastRequest_.reset();
    NavigationAction action;
    if (baseURL) {
        action.request = net::URLRequest(*baseURL);
    }
    // The raw "this" is sound here: startNavigation calls this function only after locking the
    // view and finding the same id still pending.
    startNavigation(id, std::move(action), [this, id, html = std::move(html), baseURL]() mutable {
        if (auto d = navigationDelegate()) {
            d->didStartProvisionalNavigation(*this, id);
        }
        setProgress(kStartedProgress);
        std::weak_ptr<View> weak = sharedView();
        // Committing in a later task lets the delegate stop or replace the load from its start
        // callback; commit then sees another id and does nothing.
        later([weak, id, html = std::move(html), baseURL]() mutable {
            if (auto self = std::static_pointer_cast<WebView>(weak.lock())) {
                self->commit(id, std::move(html), baseURL);
            }
        });
    });
    return id;
}

NavigationID WebView::loadRequest(net::URLRequest request) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const NavigationID id = nextNavigation();
    lastRequest_ = request;
    lastHTML_.reset();
    NavigationAction action;
    action.request = request;
    startNavigation(id, std::move(action),
                    [this, id, request = std::move(request)] { beginLoad(id, request); });
    return id;
}

std::optional<NavigationID> WebView::reload() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Both loads take their arguments by value, so the copy is made before they overwrite the
    // stored one. A reload is a new navigation with its own id and asks for the policy again.
    if (lastRequest_) {
        return loadRequest(*lastRequest_);
    }
    if (lastHTML_) {
        return loadHTMLString(lastHTML_->first, lastHTML_->second);
    }
    return std::nullopt;
}

void WebView::stopLoading() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!pending_) {
        return;
    }
    if (auto task = pending_->task) {
        task->cancel();
    }
    // With pending_ empty, callbacks that still carry the old id have no effect. The delegate is
    // not told, and progress returns to 1 for a page still shown or to 0 for an empty view.
    pending_.reset();
    setProgress(document_ ? 1 : 0);
}

std::string WebView::title() const {
    return document_ ? document_->title() : std::string{};
}

void WebView::startNavigation(NavigationID id, NavigationAction action, std::function<void()> proceed) {
    // A newer navigation replaces one still under way, which ends without further calls.
    if (pending_) {
        if (auto task = pending_->task) {
            task->cancel();
        }
    }
    // The new id takes over at once, which disowns the replaced navigation's queued steps. The
    // task stays null until beginLoad makes one.
    pending_ = PendingNavigation{id, nullptr};
    std::weak_ptr<View> weak = sharedView();
    later([weak, id, action = std::move(action), proceed = std::move(proceed)]() mutable {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        // The navigation may have been stopped or replaced between the call and this task; then
        // the delegate is not asked at all.
        if (!self || !self->pending_ || self->pending_->id != id) {
            return;
        }
        // Shared by the copies of the handler, so only the first answer counts however often the
        // delegate calls it.
        auto decided = std::make_shared<bool>(false);
        auto handler = [weak, id, decided, proceed = std::move(proceed)](NavigationActionPolicy policy) {
            if (*decided) {
                return;
            }
            *decided = true;
            auto view = std::static_pointer_cast<WebView>(weak.lock());
            // The delegate may answer much later, so the view and the id are checked again at the
            // time of the answer.
            if (!view || !view->pending_ || view->pending_->id != id) {
                return;
            }
            if (policy == NavigationActionPolicy::cancel) {
                // A refused navigation ends quietly: no failure is reported, and the page shown
                // stays.
                view->pending_.reset();
                return;
            }
            proceed();
        };
        if (auto d = self->navigationDelegate()) {
            d->decidePolicyForNavigationAction(*self, action, std::move(handler));
        } else {
            handler(NavigationActionPolicy::allow);
        }
    });
}

void WebView::beginLoad(NavigationID id, net::URLRequest request) {
    if (auto d = navigationDelegate()) {
        d->didStartProvisionalNavigation(*this, id);
    }
    // The start callback above may have stopped this load or begun another, and then no request
    // may go out.
    if (!pending_ || pending_->id != id) {
        return;
    }
    setProgress(kStartedProgress);
    const net::URL& url = request.url();
    const std::string scheme = url.scheme();
    std::weak_ptr<View> weak = sharedView();
    if (scheme == "http" || scheme == "https") {
        // A page load follows redirects as a browser does, within the session's rule.
        request.setRedirectPolicy(net::URLRequestRedirectPolicy::FollowSecurely);
        auto task = configuration_.session->dataTask(
            std::move(request), [weak, id, requested = url](std::optional<foundation::Bytes> data,
                                                            std::optional<net::HTTPURLResponse> response,
                                                            std::optional<net::Error> error) {
                auto self = std::static_pointer_cast<WebView>(weak.lock());
                if (!self || !self->pending_ || self->pending_->id != id) {
                    return;
                }
                // Only a transport error or absent data is a failure. The HTTP status is not
                // consulted, so the body of a 404 answer is shown as a page.
                if (error || !data) {
                    self->failNavigation(id, error.value_or(net::Error(net::ErrorCode::badServerResponse)));
                    return;
                }
                // The response's URL is preferred because redirects may have changed it, and
                // relative links must resolve against where the page really came from.
                std::optional<net::URL> shown = response && response->url() ? response->url() : requested;
                self->commit(id, foundation::stringFromBytes(*data), std::move(shown));
            });
        // Stored before it starts, so that stopLoading or a newer navigation can cancel it from
        // the first moment.
        pending_->task = task;
        task->resume();
        return;
    }
    if (scheme == "data") {
        std::optional<DataURL> parsed = parseDataURL(url.absoluteString());
        // A damaged "data:" URL fails from a later task as well, so success and failure reach the
        // delegate the same way.
        later([weak, id, parsed, url] {
            auto self = std::static_pointer_cast<WebView>(weak.lock());
            if (!self) {
                return;
            }
            if (!parsed) {
                self->failNavigation(id, net::Error(net::ErrorCode::badURL));
                return;
            }
            // The page gets no URL, so its document has an empty base and relative links in it
            // lead nowhere.
            self->commit(id, foundation::stringFromBytes(parsed->data), std::nullopt);
        });
        return;
    }
    if (scheme == "about") {
        later([weak, id, url] {
            if (auto self = std::static_pointer_cast<WebView>(weak.lock())) {
                // The rest of an "about:" URL is not examined: each one shows an empty page under
                // its own URL.
                self->commit(id, std::string{}, url);
            }
        });
        return;
    }
    // mailto:, tel: and other schemes are for the delegate to handle; the view opens none of them.
    later([weak, id] {
        if (auto self = std::static_pointer_cast<WebView>(weak.lock())) {
            self->failNavigation(id, net::Error(net::ErrorCode::unsupportedURL));
        }
    });
}

void WebView::failNavigation(NavigationID id, net::Error error) {
    if (!pending_ || pending_->id != id) {
        return;
    }
    // Cleared before the delegate is called, so the delegate can start another load from the
    // callback without having it wiped here.
    pending_.reset();
    setProgress(document_ ? 1 : 0);
    if (auto d = navigationDelegate()) {
        d->didFailProvisionalNavigation(*this, id, error);
    }
}

void WebView::commit(NavigationID id, std::string html, std::optional<net::URL> url) {
    if (!pending_ || pending_->id != id) {
        return;
    }
    if (document_) {
        // Otherwise the old document, if something still holds it, could go on triggering updates
        // for a page no longer shown.
        document_->setContentChangedHandler(nullptr);
    }
    document_ = HtmlDocument::make(std::move(html), url ? url->absoluteString() : std::string{},
                                   configuration_.imageLoader);
    std::weak_ptr<View> weak = sharedView();
    document_->setContentChangedHandler([weak] {
        if (auto self = std::static_pointer_cast<WebView>(weak.lock())) {
            self->documentContentChanged();
        }
    });
    url_ = std::move(url);
    // Settings a page's scripts asked for belong to that page.
    zoomEnabled_ = true;
    textSizePercent_ = 100;
    // No real width equals -1, so the view counts as not laid out until layoutDocument records the
    // width.
    laidOutWidth_ = -1;
    layoutDocument();
    // Done after the layout, when the scroll view knows the new content size. The minimum offset
    // is the page's top, insets included.
    scrollView_->setContentOffset(scrollView_->minimumContentOffset());
    if (auto d = navigationDelegate()) {
        d->didCommitNavigation(*this, id);
    }
    // The commit callback may have started another navigation. That one now owns pending_, and
    // this one ends without a finish call.
    if (!pending_ || pending_->id != id) {
        return;
    }
    // Reset before the progress and finish reports, so that a load started from either of them
    // stays pending.
    pending_.reset();
    setProgress(1);
    if (auto d = navigationDelegate()) {
        d->didFinishNavigation(*this, id);
    }
}

void WebView::setProgress(double progress) {
    // Exact comparison is enough, because progress is only ever set to fixed values, and it keeps
    // observers from hearing the same value twice.
    if (progress == estimatedProgress_) {
        return;
    }
    estimatedProgress_ = progress;
    progressCenter_.post(kProgressName, this, progress);
}

foundation::ObserverToken WebView::observeEstimatedProgress(std::function<void(double)> handler) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return progressCenter_.addObserver(
        kProgressName,
        [handler = std::move(handler)](const foundation::Notification& notification) {
            // The type must match the double that setProgress posts.
            handler(notification.userInfo.get<double>());
        },
        this);
}

// ---- scripts and settings

void WebView::evaluateJavaScript(std::string_view script, JavaScriptCompletion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::optional<JavaScriptError> error;
    // No script is run: two known requests are recognised by their text and applied at once. The
    // viewport is tried first, so a script that asks for both changes only the zoom.
    if (std::optional<bool> zoom = viewportAllowsZoom(script)) {
        setZoomEnabled(*zoom);
    } else if (std::optional<int> percent = textSizeAdjustment(script)) {
        setTextSizePercent(*percent);
    } else {
        error = JavaScriptError{"JavaScript is not supported by this web view"};
    }
    if (!completion) {
        return;
    }
    later([completion = std::move(completion), error] {
        // The result is empty in both cases, so a caller tells success by the absence of an error.
        completion(error ? std::nullopt : std::optional<std::string>(), error);
    });
}

void WebView::setTextSizePercent(int percent) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Values outside the range are pulled to its ends: 10 becomes 50 and 999 becomes 500. The next
    // commit sets the size back to 100.
    textSizePercent_ = std::clamp(percent, 50, 500);
    if (document_) {
        document_->setTextSizePercent(textSizePercent_);
        documentContentChanged();
    }
}

// ---- content

std::shared_ptr<ui::ScrollView> WebView::scrollView() const {
    return scrollView_;
}

double WebView::contentHeight() const {
    return document_ && document_->isLaidOut() ? document_->contentHeight() : 0;
}

void WebView::layoutSubviews() {
    View::layoutSubviews();
    scrollView_->setFrame(bounds());
    // Only a new width flows the text again. When the height alone changes, the scroll view is
    // resized and the layout made for the earlier height stays.
    if (bounds().size.width != laidOutWidth_) {
        layoutDocument();
    }
}

void WebView::layoutDocument() {
    if (!document_) {
        return;
    }
    const gfx::Size size = bounds().size;
    laidOutWidth_ = size.width;
    // The text size must be in place before the layout, since it decides how lines break.
    document_->setTextSizePercent(textSizePercent_);
    document_->layout(size.width, size.height);
    documentContentChanged();
}

// Also runs when the size has not changed, because a newly arrived picture needs the repaint that
// offsetChanged asks for.
void WebView::documentContentChanged() {
    if (document_ && document_->isLaidOut()) {
        scrollView_->setContentSize(document_->contentSize());
    }
    offsetChanged();
}

void WebView::offsetChanged() {
    if (!documentView_) {
        return;
    }
    // The scroll view's bounds move with its offset, so taking them as the frame keeps this view
    // over the visible part of the page.
    documentView_->setFrame(scrollView_->bounds());
    documentView_->setNeedsDisplay();
}

void WebView::linkTapped(const std::string& url) {
    std::optional<net::URL> target = net::URL::parse(url);
    if (!target) {
        return;
    }
    // A jump inside the page shown moves to its fragment; the delegate still decides.
    if (url_ && target->fragment() && withoutFragment(url) == withoutFragment(url_->absoluteString())) {
        NavigationAction action{net::URLRequest(*target), NavigationType::linkActivated};
        // A jump never becomes pending_ and leaves url_ alone, so it brings no progress and no
        // start or finish calls. The view is held weakly because the delegate may answer after it
        // is gone.
        auto jump = [weak = std::weak_ptr<View>(sharedView()),
                     fragment = *target->fragment()](NavigationActionPolicy p) {
            auto self = std::static_pointer_cast<WebView>(weak.lock());
            if (!self || p == NavigationActionPolicy::cancel || !self->document_) {
                return;
            }
            if (auto frame = self->document_->frameOfFragment(fragment)) {
                const gfx::Point maximum = self->scrollView_->maximumContentOffset();
                // Limited to the last offset, so a target near the end does not scroll past it: a
                // target at 1900 with a maximum of 1500 goes to 1500. A fragment that the page
                // does not have moves nothing.
                self->scrollView_->setContentOffset(
                    {self->scrollView_->contentOffset().x, std::min(frame->origin.y, maximum.y)});
            }
        };
        if (auto d = navigationDelegate()) {
            d->decidePolicyForNavigationAction(*this, action, std::move(jump));
        } else {
            jump(NavigationActionPolicy::allow);
        }
        return;
    }
    // Any other link runs like loadRequest, but the action is marked as a link so that the
    // delegate can tell them apart.
    const NavigationID id = nextNavigation();
    net::URLRequest request(*target);
    lastRequest_ = request;
    lastHTML_.reset();
    NavigationAction action{request, NavigationType::linkActivated};
    startNavigation(id, std::move(action),
                    [this, id, request = std::move(request)] { beginLoad(id, request); });
}

// Scrolls through the page one step at a time, waits pageDelay at each stop, and draws what is
// visible into one tall canvas. The user's offset is put back at the end.
void WebView::captureContentImage(std::function<void(std::optional<gfx::Image>)> completion,
                                  double pageDelay) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::ScrollView& scroll = *scrollView_;
    const double total = scroll.contentSize().height + scroll.contentInset().bottom;
    const double pageHeight = scroll.bounds().size.height;
    const double width = scroll.frame().size.width;
    if (!completion) {
        return;
    }
    // Written as "not greater than zero" so that a NaN is refused as well.
    if (!(total > 0) || !(pageHeight > 0) || !(width > 0)) {
        later([completion = std::move(completion)] { completion(std::nullopt); });
        return;
    }
    // The screen's scale, lowered when the page would not fit into one image at it.
    double scale = ui::Screen::scale();
    // The pixel count is width times height times the scale squared, hence the root: with room for
    // four times the area in points, the scale may be at most 2. The other two limits keep each
    // side within the largest allowed.
    scale = std::min({scale, gfx::Image::kMaxSide / total, gfx::Image::kMaxSide / width,
                      std::sqrt(static_cast<double>(gfx::Image::kMaxPixels) / (total * width))});
    auto canvas = std::make_shared<gfx::Canvas>(gfx::Canvas::create({width, total}, scale));
    if (canvas->pixelWidth() == 0 || canvas->pixelHeight() == 0) {
        later([completion = std::move(completion)] { completion(std::nullopt); });
        return;
    }
    canvas->fill(scroll.backgroundColor().value_or(gfx::colors::white));
    // The number of the last step, counted from 0: a height of 2500 with pages of 1000 gives 2, so
    // the steps 0, 1 and 2 start at 0, 1000 and 2000.
    const int pages = total <= pageHeight ? 1 : static_cast<int>(std::floor(total / pageHeight));
    const gfx::Point restore = scroll.contentOffset();
    const double frameHeight = scroll.frame().size.height;

    // What the steps share. The waiting run-loop task holds it strongly between steps, so it is
    // freed once no step is queued.
    struct Capture {
        std::weak_ptr<View> view;
        std::shared_ptr<gfx::Canvas> canvas;
        std::function<void(std::optional<gfx::Image>)> completion;
        int pages;
        double frameHeight;
        double scale;
        double delay;
        gfx::Point restore;
        std::function<void(int)> step;
    };
    auto capture = std::make_shared<Capture>(Capture{
        sharedView(), canvas, std::move(completion), pages, frameHeight, scale, pageDelay, restore, {}});
    std::weak_ptr<Capture> weakCapture = capture;
    // The function is stored inside the Capture, so a strong pointer here would make the object
    // own itself and never be freed.
    capture->step = [weakCapture](int page) {
        auto c = weakCapture.lock();
        if (!c) {
            return;
        }
        auto self = std::static_pointer_cast<WebView>(c->view.lock());
        if (!self) {
            // Without the view there is nothing left to draw, but the caller still gets its
            // answer, an empty one.
            auto done = std::move(c->completion);
            done(std::nullopt);
            return;
        }
        if (page > c->pages) {
            self->scrollView_->setContentOffset(c->restore);
            std::optional<gfx::Image> image = c->canvas->makeImage();
            auto done = std::move(c->completion);
            done(std::move(image));
            return;
        }
        // Offset and drawing position both come from frameHeight times the page number, so each
        // snapshot lands where it was on the page: step 2 at height 800 is drawn at 1600.
        self->scrollView_->setContentOffset({0, c->frameHeight * page});
        foundation::RunLoop::main()
            .postAfter(
                c->delay,
                [c, page] {
                    auto view = std::static_pointer_cast<WebView>(c->view.lock());
                    if (view) {
                        const gfx::Rect shown = view->scrollView_->bounds();
                        // If a snapshot cannot be made, its strip keeps the background fill and
                        // the capture goes on.
                        if (std::optional<gfx::Image> screen = view->scrollView_->renderToImage(c->scale)) {
                            c->canvas->drawImage(*screen, gfx::Rect(0, c->frameHeight * page,
                                                                    shown.size.width, shown.size.height));
                        }
                    }
                    if (c->step) {
                        // Also taken when the view has vanished during the wait; the next step
                        // notices that and completes with no image.
                        c->step(page + 1);
                    }
                })
            .detach();
    };
    // The first step runs at once, while the local pointer still keeps the Capture alive; the task
    // it queues then takes over.
    capture->step(0);
}

}  // namespace web
