/*
 * Shows one of two web pages under a bar whose title matches it. The first use of the bar or the
 * web view goes through chosenStyle(), which fixes the choice for both. Making the web view also
 * starts the load, and viewDidLoad already does so, which is why the style has to be known before
 * the view is first touched. Once a page finishes, two scripts adjust it, and each navigation
 * passes through a policy check that turns mail links into the feedback mail.
 */
#include "Classes/Setting/UI/ViewController/TermsPrivacyVC.h"

#include "Classes/Setting/Helper/FeedbackMail.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Make.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kNavHeight = 45;

// The script appends a viewport tag to the page's head; equal minimum and maximum scales of 1 hold
// the zoom.
constexpr const char* kViewportScript =
    "var meta = document.createElement('meta');"
    "meta.setAttribute('name', 'viewport');"
    "meta.setAttribute('content', "
    "'width=device-width,initial-scale=1,minimum-scale=1,maximum-scale=1,user-scalable=no,viewport-fit="
    "cover');"
    "document.getElementsByTagName('head')[0].appendChild(meta);";
constexpr const char* kTextSizeScript =
    "document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust='120%'";

}  // namespace

std::string TermsPrivacyVC::pageAddress(std::optional<TermsPrivacyVCStyle> style) {
    // An empty optional never equals Terms, so no style falls through to the privacy path, the
    // same default that chosenStyle() takes.
    const bool terms = style == TermsPrivacyVCStyle::Terms;
    return feedbackmail::webHost() + (terms ? kTermsPath : kPrivacyPath);
}

TermsPrivacyVCStyle TermsPrivacyVC::chosenStyle() {
    // Only the first call reads `style`; later calls return the stored value, so title and page
    // cannot disagree.
    if (!chosen_) {
        chosen_ = style.value_or(TermsPrivacyVCStyle::Privacy);
    }
    return *chosen_;
}

const std::shared_ptr<CustomNav>& TermsPrivacyVC::nav() {
    if (!nav_) {
        nav_ = CustomNav::initWithLocalizableKey(chosenStyle() == TermsPrivacyVCStyle::Terms ? "Set_Tearms"
                                                                                             : "Set_Privacy");
        // The screen owns the bar and the bar owns this callback, so a strong capture would form a
        // cycle and neither would be freed. dismissBlock is looked up when the callback runs, so
        // it may be set after the bar is made.
        std::weak_ptr<TermsPrivacyVC> weak = std::dynamic_pointer_cast<TermsPrivacyVC>(sharedController());
        nav_->dismissCallBack = [weak] {
            auto self = weak.lock();
            if (self && self->dismissBlock) {
                self->dismissBlock();
            }
        };
    }
    return nav_;
}

const std::shared_ptr<web::WebView>& TermsPrivacyVC::web() {
    if (!web_) {
        web_ = ui::make<web::WebView>(gfx::Rect{}, web::WebViewConfiguration{});
        // An address that does not parse leaves the web view made but with nothing loaded, and
        // later calls do not try again.
        if (auto url = net::URL::parse(pageAddress(chosenStyle()))) {
            (void)web_->loadRequest(
                net::URLRequest(*url, net::URLRequestCachePolicy::UseProtocolCachePolicy, kLoadTimeout));
        }
    }
    return web_;
}

void TermsPrivacyVC::viewDidLoad() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::ViewController::viewDidLoad();
    web()->setNavigationDelegate(std::dynamic_pointer_cast<TermsPrivacyVC>(sharedController()));
    auto& root = *view();
    auto background = ui::make<ui::ImageView>(root.bounds());
    background->setImage(ui::imageNamed("bg"));
    background->setContentMode(gfx::ContentMode::scaleToFill);
    root.addSubview(background);
}

void TermsPrivacyVC::setupUI() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The first access to view() runs viewDidLoad, so the background is already in place and the
    // bar and web view added next lie above it.
    auto& root = *view();
    root.addSubview(nav());
    root.addSubview(web());
    nav_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root.safeAreaTop());
        make.left().right().equalTo(root);
        make.height().equalTo(kNavHeight);
    });
    web_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(nav_->bottom());
        make.left().right().bottom().equalTo(root);
    });
}

void TermsPrivacyVC::didFinishNavigation(web::WebView& webView, web::NavigationID) {
    // Both scripts change only the current document, so they are run again after each finished
    // navigation.
    webView.evaluateJavaScript(kViewportScript);
    webView.evaluateJavaScript(kTextSizeScript);
}

void TermsPrivacyVC::decidePolicyForNavigationAction(web::WebView&,
                                                     const web::NavigationAction& action,
                                                     DecisionHandler decisionHandler) {
    // Each path answers the handler exactly once, as the web view waits for the decision before it
    // goes on.
    if (!action.request) {
        decisionHandler(web::NavigationActionPolicy::allow);
        return;
    }
    // rfind with start position 0 can match only at the beginning, so this is a prefix test: an
    // address that merely contains "mailto:" further on is allowed as usual.
    if (action.request->url().absoluteString().rfind("mailto:", 0) == 0) {
        // This screen is passed as the mail delegate, so closing the composer comes back to
        // mailComposeControllerDidFinish below.
        feedbackmail::presentFeedbackMail("", *this,
                                          std::dynamic_pointer_cast<TermsPrivacyVC>(sharedController()));
        decisionHandler(web::NavigationActionPolicy::cancel);
        return;
    }
    decisionHandler(web::NavigationActionPolicy::allow);
}

void TermsPrivacyVC::mailComposeControllerDidFinish(sys::MailComposeViewController& controller,
                                                    sys::MailComposeResult,
                                                    const std::optional<std::string>&) {
    controller.dismissViewController(true);
}
