#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/Setting/UI/Widgets/CustomNav.h"
#include "platform/system/MailComposer.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

enum class TermsPrivacyVCStyle { Terms, Privacy };

// The terms of use or the privacy policy: the page from the app's web site in a web view under the
// settings bar. `style` chooses the page (none: privacy) and must be set before the screen is
// used; the choice is made once, when the bar or the web view is first made, and both follow it,
// so a later change of `style` changes neither title nor page.
//
// Every navigation the page starts is allowed, except a "mailto:" link, which opens the feedback
// mail with an empty body instead; whatever the composer's result, it only closes and the page
// stays. After a page has loaded it cannot be zoomed and its text is shown at 120 %.
//
// Opening: ui::make<TermsPrivacyVC>(), set `style`, call setupUI(), push. Main thread only.
class TermsPrivacyVC : public ui::ViewController,
                       public web::NavigationDelegate,
                       public sys::MailComposeDelegate {
public:
    static constexpr const char* kTermsPath = "/Zentrova_statement.html";
    static constexpr const char* kPrivacyPath = "/Zentrova_privacy.html";
    static constexpr double kLoadTimeout = 60;

    std::function<void()> dismissBlock;
    std::optional<TermsPrivacyVCStyle> style;

    [[nodiscard]] const std::shared_ptr<CustomNav>& nav();
    [[nodiscard]] const std::shared_ptr<web::WebView>& web();
    // The address of the page for a style (none: privacy), at the web host of the settings.
    [[nodiscard]] static std::string pageAddress(std::optional<TermsPrivacyVCStyle> style);

    // Adds the bar and the web view above the background and lays them out; loads the view first.
    void setupUI();

    void viewDidLoad() override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

    // NavigationDelegate
    void didFinishNavigation(web::WebView& webView, web::NavigationID navigation) override;
    void decidePolicyForNavigationAction(web::WebView& webView,
                                         const web::NavigationAction& action,
                                         DecisionHandler decisionHandler) override;
    // MailComposeDelegate
    void mailComposeControllerDidFinish(sys::MailComposeViewController& controller,
                                        sys::MailComposeResult result,
                                        const std::optional<std::string>& error) override;

private:
    [[nodiscard]] TermsPrivacyVCStyle chosenStyle();

    std::optional<TermsPrivacyVCStyle> chosen_;
    std::shared_ptr<CustomNav> nav_;
    std::shared_ptr<web::WebView> web_;
};
