#pragma once

#include <memory>
#include <string>

#include "Classes/BannerAds/BannerView.h"
#include "Classes/Question/ExitConfirmAlertView.h"
#include "Classes/Question/QuestionNavView.h"
#include "Classes/Question/QuestionTableView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

// The page on which one personality quiz is taken: the quiz's bar, the conversation table under
// it, the inside-page banner at its foot, the confirmation before a quiz with answers is left, and
// what leaving does: the running quiz reset, the grade guide after an unlocked result, the
// first-quiz flag, and whether the screen below may greet the user with an interstitial.
//
// A banner that hides (by itself, by its close button or when the page goes away) is never asked
// for again on this page. The page holds no quiz data: the running-quiz state does, filled by the
// screen that pushed it. Main thread only.
class QuestionDetailVC : public ui::ViewController,
                         public QuestionNavDelegate,
                         public ExitConfirmDelegate,
                         public BannerViewDelegate {
public:
    static constexpr double kTallBarHeight = 89;
    static constexpr double kShortBarHeight = 65;
    static constexpr double kBannerHeight = 54;
    static constexpr double kFillHeight = 42;
    static constexpr double kTallBannerLift = 34;
    static constexpr double kInsetWithBanner = 64;
    static constexpr double kTallInsetWithoutBanner = 6;
    static constexpr double kShortInsetWithoutBanner = 24;
    static constexpr double kGradeDelay = 0.5;
    static constexpr const char* kFillImageName = "bannerAds_fillColor";
    static constexpr const char* kGradeTab = "3";

    QuestionDetailVC();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

    // QuestionNavDelegate
    void questionNavLeftClicked() override;
    void questionNavRightClicked() override;
    // ExitConfirmDelegate
    void exitConfirmCancel() override;
    void exitConfirmQuit() override;
    // BannerViewDelegate
    void bannerAdDidLoad() override;

    // "3" result on show and unlocked, "2" every question answered, "1" answering.
    [[nodiscard]] std::string pageState() const;
    void leave(bool toRoot);

    std::shared_ptr<QuestionNavView> navView;
    bool isToRoot = false;
    const std::shared_ptr<QuestionTableView> tableView;
    std::shared_ptr<BannerView> bannerV;
    bool canRequestBannerAds = true;
    std::shared_ptr<ui::ImageView> bannerV_fillColor;
    // Made on first use.
    [[nodiscard]] const std::shared_ptr<ExitConfirmAlertView>& exitView();

private:
    void leaveCheck(bool toRoot);
    void requestBanner();
    void collapseBannerSpace();
    void destroyBanner();
    [[nodiscard]] std::weak_ptr<QuestionDetailVC> weakSelf();

    std::shared_ptr<ExitConfirmAlertView> exitView_;
};
