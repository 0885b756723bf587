#pragma once

#include <memory>

#include "Classes/AICenter/PolygraphNavView.h"
#include "Classes/AICenter/PolygraphUnLockView.h"
#include "Classes/BannerAds/BannerView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// The lie detector's verdict: a picture and a coloured line, a retry button and a banner. Each
// verdict shown uses one of the day's free verdicts; with none left it stays under the lock until a
// fully watched rewarded video (or the video-activity card's grant) unlocks this one. The verdict is
// set by the creator before the screen loads. Main thread only.
class PolygraphResultVC : public ui::ViewController,
                          public PolygraphNavViewDelegate,
                          public PolygraphUnLockDelegate,
                          public BannerViewDelegate {
public:
    static constexpr double kBannerHeight = 54;

    std::shared_ptr<PolygraphNavView> navView;
    std::shared_ptr<ui::Label> resultLabel;
    std::shared_ptr<ui::ImageView> resultImageView;
    std::shared_ptr<ui::Button> retryButton;
    double navHeight = 64;
    // The space kept free at the bottom for the retry button and the banner.
    double bottomPadding = 30;
    std::shared_ptr<BannerView> bannerV;
    bool canRequestBannerAds = true;
    bool isLying = true;

    [[nodiscard]] const std::shared_ptr<PolygraphUnLockView>& unlockView();
    [[nodiscard]] bool hasUnlockView() const { return unlockView_ != nullptr; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void retryButtonClick() { retry(); }
    void setupResult();
    void revealResult();
    void retry();
    void reloadAfterUnlock() override;
    void bannerAdDidLoad() override;

    ui::ViewController* navHostController() override { return this; }

private:
    void styleRetryButton();
    void showResultText();
    [[nodiscard]] double basePadding() const;
    void layoutContent();

    std::shared_ptr<PolygraphUnLockView> unlockView_;
    std::shared_ptr<ui::GradientLayer> retryOutline_;
};
