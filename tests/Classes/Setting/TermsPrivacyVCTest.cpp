// The terms and privacy pages loaded from the services stand-in: which page and title a style
// gives and that the choice is fixed once, the page's zoom and text size after loading, and the
// page's mail link opening the composer over the page.

#include "Classes/Setting/UI/ViewController/TermsPrivacyVC.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/Classes/Setting/SettingTest.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/shell/ShellTestSupport.h"
#include "tools/services/StandIn.h"

namespace {

using settingtest::ChangedBundle;
using settingtest::SettingScreensTest;

class TermsPrivacyVCTest : public SettingScreensTest {
protected:
    void SetUp() override {
        SettingScreensTest::SetUp();
        standIn = std::make_unique<services::StandIn>(
            services::StandInConfig::fromMainBundle(testsupport::testDataPath("services")));
        ASSERT_TRUE(standIn->isListening());
        bundle = std::make_unique<ChangedBundle>([this](nlohmann::json&, nlohmann::json& settings) {
            settings["setting"]["webHost"] = standIn->baseURL();
        });
    }
    void TearDown() override {
        SettingScreensTest::TearDown();
        bundle.reset();
        standIn.reset();
    }

    // Made, styled, set up and pushed as the settings list does, then loaded.
    std::shared_ptr<TermsPrivacyVC> open(std::optional<TermsPrivacyVCStyle> style) {
        auto page = ui::make<TermsPrivacyVC>();
        // The style has to be set before setupUI() and before the view loads, since a later change
        // has no effect.
        page->style = style;
        page->setupUI();
        push(page);
        waitLoaded(*page);
        return page;
    }
    // Both conditions are needed: a page that has not begun to load is not loading either, but has
    // no document yet. A timeout is recorded as a failure but does not end the calling test.
    void waitLoaded(TermsPrivacyVC& page) {
        waitFor([&] { return page.web()->document() && !page.web()->isLoading(); });
    }
    // Gives an empty text when there is no address, so a comparison fails instead of dereferencing
    // null.
    [[nodiscard]] static std::string path(TermsPrivacyVC& page) {
        return page.web()->url() ? std::string(page.web()->url()->path()) : std::string();
    }
    // A point of the page (in page coordinates) on a link whose address starts with `prefix`.
    static std::optional<gfx::Point> linkPoint(web::WebView& web, const std::string& prefix) {
        const auto& document = web.document();
        // Probes a grid of 3-point steps from the top left, and does nothing without a document.
        // For a link spanning x 40 to 90 and y 100 to 112, the first hit is (42, 102) and the
        // result (43, 103), one point further in from the edge. A link thinner than a step can be
        // missed.
        for (double y = 0; document && y < web.contentHeight(); y += 3) {
            for (double x = 0; x < web.bounds().width(); x += 3) {
                if (auto link = document->linkAt({x, y}); link && link->rfind(prefix, 0) == 0) {
                    return gfx::Point{x + 1, y + 1};
                }
            }
        }
        return std::nullopt;
    }
    void tapLink(web::WebView& web, const std::string& prefix) {
        const auto point = linkPoint(web, prefix);
        ASSERT_TRUE(point) << "no link to " << prefix;
        auto scroll = web.scrollView();
        // Aims to put the link 100 points below the top, held within the scroll range. With a
        // largest offset of 600, a link at y 500 scrolls to 400, one at y 900 to 600, and one at y
        // 60 stays at 0.
        scroll->setContentOffset(
            {0, std::max(0.0, std::min(point->y - 100, scroll->maximumContentOffset().y))});
        host->pump();
        ASSERT_TRUE(host->tap(*scroll, *point));
        host->advance(1);
    }

    std::unique_ptr<services::StandIn> standIn;
    std::unique_ptr<ChangedBundle> bundle;
};

TEST_F(TermsPrivacyVCTest, TheStyleChoosesPageAndTitle) {
    struct Case {
        const char* name;
        std::optional<TermsPrivacyVCStyle> style;
        const char* title;
        const char* path;
        const char* pageTitle;
    };
    // Without a style the page is the privacy page, the same in all respects as the one chosen by
    // name.
    const Case cases[] = {
        {"no style", std::nullopt, "Privacy Policy", "/Zentrova_privacy.html", "Zentrova Privacy Policy"},
        {"privacy", TermsPrivacyVCStyle::Privacy, "Privacy Policy", "/Zentrova_privacy.html",
         "Zentrova Privacy Policy"},
        {"terms", TermsPrivacyVCStyle::Terms, "Terms of Use", "/Zentrova_statement.html",
         "Zentrova Terms of Use"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = open(c.style);
        EXPECT_EQ(page->nav()->title()->text(), c.title);
        EXPECT_EQ(path(*page), c.path);
        EXPECT_EQ(page->web()->title(), c.pageTitle);
        // Loaded: no pinch zoom, text at 120 %.
        EXPECT_FALSE(page->web()->isZoomEnabled());
        EXPECT_EQ(page->web()->textSizePercent(), 120);
        navigation->popViewController(false);
        host->advance(1);
    }
}

TEST_F(TermsPrivacyVCTest, AStyleSetAfterTheViewLoadedChangesNothing) {
    auto page = ui::make<TermsPrivacyVC>();
    // Loading the view fixes the choice while the style is still unset, so the page stays with the
    // privacy default even though setupUI() runs after the change.
    page->loadViewIfNeeded();
    page->style = TermsPrivacyVCStyle::Terms;
    page->setupUI();
    push(page);
    waitLoaded(*page);
    EXPECT_EQ(page->nav()->title()->text(), "Privacy Policy");
    EXPECT_EQ(path(*page), "/Zentrova_privacy.html");
}

TEST_F(TermsPrivacyVCTest, TheMailLinkOpensTheComposerOverThePageWhichStays) {
    for (auto result : {sys::MailComposeResult::sent, sys::MailComposeResult::cancelled}) {
        SCOPED_TRACE(static_cast<int>(result));
        auto page = open(TermsPrivacyVCStyle::Terms);
        tapLink(*page->web(), "mailto:");
        auto composer = presentedAs<sys::MailComposeViewController>();
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->message().body, "");
        EXPECT_EQ(path(*page), "/Zentrova_statement.html");
        composer->finish(result);
        host->advance(1);
        EXPECT_EQ(presented(), nullptr);
        // The page stays after a sent mail as well as a cancelled one, unlike the help centre,
        // which closes once its mail is sent.
        EXPECT_EQ(top(), page);
        navigation->popViewController(false);
        host->advance(1);
    }
}

TEST_F(TermsPrivacyVCTest, AnOrdinaryLinkIsFollowed) {
    auto page = open(TermsPrivacyVCStyle::Terms);
    tapLink(*page->web(), standIn->baseURL() + "/Zentrova_privacy.html");
    waitLoaded(*page);
    EXPECT_EQ(path(*page), "/Zentrova_privacy.html");
    // The bar's title follows the style, not the document: it still reads "Terms of Use" over the
    // privacy page reached by the link.
    EXPECT_EQ(page->nav()->title()->text(), "Terms of Use");
}

TEST_F(TermsPrivacyVCTest, BackRunsTheDismissBlockAfterThePop) {
    auto page = open(TermsPrivacyVCStyle::Privacy);
    int dismissed = 0;
    page->dismissBlock = [&] { ++dismissed; };
    ASSERT_TRUE(host->tap(*page->nav()->backButton()));
    host->advance(1);
    EXPECT_EQ(top(), home);
    // The block runs exactly once, and the page has already left the stack when it is checked.
    EXPECT_EQ(dismissed, 1);
}

TEST_F(TermsPrivacyVCTest, TermsPageLooksAsItShould) {
    open(TermsPrivacyVCStyle::Terms);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(2), "terms-375x812@2x"));
}

}  // namespace
