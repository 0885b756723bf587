#pragma once

#include <memory>

#include "Classes/BannerAds/BannerView.h"
#include "Classes/Facial/Camera/CameraNavView.h"
#include "Classes/Facial/PalmRecognition/PABottomView.h"
#include "Classes/Facial/PalmRecognition/PAResultBaseVC.h"
#include "Classes/Facial/PalmRecognition/PAResultCards.h"
#include "Classes/Facial/PalmRecognition/PalmAnalyseHelper.h"
#include "Classes/RewardAd/RewardEnterView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

// The style-A palm report: the summary card, the love, wisdom and health cards (the love card with
// the pending report's expert), the failure panel, the bottom bar, an optional banner, and a gate
// that locks the report until a rewarded video has been watched ("unlock_hand_once").
//
// States: locked (gate, placeholders), waiting (the reading runs under the loading indicator),
// report (cards filled), delayed report (placeholders while the pending report's countdown runs;
// the expert fills the report at the deadline), failed (failure panel). Back empties every unlock,
// so each visit is gated anew. Made with ui::make; main thread.
class PAResultForPlanA : public PAResultBaseVC,
                         public CameraNavDelegate,
                         public PABottomDelegate,
                         public PAExpertDelegate,
                         public PAFailedDelegate,
                         public BannerViewDelegate,
                         public PalmAnalyseDelegate {
public:
    static constexpr double kBannerHeight = 54;

    PAResultForPlanA();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

    // The unlock: the token, then the reading (once).
    void rewardVideoWatchSuccess();
    void unlockCompletion();
    void startReading();
    void fillReport();
    void fillPlaceholders();
    void placeBanner();
    void backClick();
    // The rendered share card of the current state; none without a photo and a reading.
    [[nodiscard]] std::optional<gfx::Image> shareCardImage();

    // CameraNavDelegate
    void cameraNavDidTapBack() override { backClick(); }
    void cameraNavDidTapHelp() override {}
    // PABottomDelegate: the first action saves, the second shares.
    void likeClick(ui::Button& button) override { likeTapped(&button); }
    void saveClick() override;
    void shareClick() override;
    // PAExpertDelegate
    void expertReportDidFinish() override;
    // PAFailedDelegate
    void failedViewDidTapRetry() override;
    // BannerViewDelegate
    void bannerAdDidLoad() override;
    // PalmAnalyseDelegate
    void handCheckDidSucceed(const PalmInfoList& infos) override;
    void handCheckDidFail() override;
    void finishLoadImage() override;

    std::shared_ptr<CameraNavView> navV;
    std::shared_ptr<ui::ScrollView> scrollV;
    std::shared_ptr<ui::View> cardPanel;
    std::shared_ptr<ui::View> failedPanel;
    std::shared_ptr<PAAnalysisCardView> loveView;
    std::shared_ptr<PAAnalysisCardView> wisdomView;
    std::shared_ptr<PAAnalysisCardView> healthView;
    std::shared_ptr<PASummaryView> summaryView;
    std::shared_ptr<PAFailedView> failedView;
    std::shared_ptr<PABottomView> bottomV;
    std::shared_ptr<ui::View> dividerView;
    double navVHeight = 85;
    double bottomBH = 74;
    double marginBottom = 95;

    const std::shared_ptr<RewardEnterView> unlockBtn;
    std::shared_ptr<BannerView> bannerV;
    std::shared_ptr<ui::ImageView> imageBg;
    bool canRequestBannerAds = true;
    bool delayShowReport = false;
    std::shared_ptr<PalmAnalyseHelper> analyseHelper;
    // A reading request is out.
    bool isReading = false;

private:
    [[nodiscard]] static bool isTall();
    [[nodiscard]] std::shared_ptr<PAResultForPlanA> self();
    void logShow(const char* value);
    void buildLockedState();
    void pinUnlockButton(double bottom);
    void destroyBanner();
    void showCardPanel();

    foundation::ObserverToken rewardObserver_;
};
