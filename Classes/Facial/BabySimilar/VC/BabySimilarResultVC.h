#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/BannerAds/BannerView.h"
#include "Classes/Common/UI/Widget/CustomNavView.h"
#include "Classes/Facial/BabySimilar/Logic/BabySimilarDataHelper.h"
#include "Classes/Facial/BabySimilar/VC/BabySimilarResultModels.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarLoadingView.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarResultContentView.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarResultImage.h"
#include "Classes/Facial/Camera/PhotoEditAlertView.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

// The similarity result screen: one batch of three likeness buckets ("0.3", "0.5", "0.7")
// requested on load, each picture downloaded into Documents/babySimilar and kept in
// BabySimilarManager's store, shown as three result cards; save one, save all, retry a missing
// bucket, leave (with the rating guide after a finished batch), and the banner at the bottom.
//
// A batch: the loading view covers the window; the bucket requests leave from the screen's
// concurrent queue "com.example.babySimilar" 0, 5 and 10 seconds after the start, through one
// BabySimilarDataHelper; each bucket leaves the batch's DispatchGroup exactly once (no inputs, no
// address, or the download's end). A batch always ends: 120 seconds after it started (the stagger,
// the request's 40-second and the download's 60-second time-outs, with 10 to spare) every bucket
// still silent counts as without picture, and an answer after that is dropped. Without that a lost
// completion (the downloader keeps only the last caller of one address) would leave the loading
// view, which has no way out, over the window for good. Batches never overlap; a retry adds to the
// pictures of earlier batches.
//
// Saving all renders each picture on the hidden render view and draws it in one main-queue turn
// after the pause, so two runs started by quick taps, which run side by side on queues of their
// own, each save their own pictures.
//
// The store is emptied when the screen is destroyed (a running batch keeps the screen alive until
// it ends). Made with ui::make<BabySimilarResultVC>(model, enterType) and pushed; main thread only.
class BabySimilarResultVC : public ui::ViewController,
                            public CustomNavDelegate,
                            public PhotoEditAlertDelegate,
                            public BannerViewDelegate,
                            public BabySimilarResultContenViewDelegate {
public:
    static constexpr const char* kQueueLabel = "com.example.babySimilar";
    static constexpr const char* kSaveQueueLabel = "com.zentrova.downloadImages";
    static constexpr const char* kDownloadFolder = "babySimilar";
    static constexpr double kRequestStagger = 5;
    static constexpr double kBatchDeadline = 120;
    static constexpr double kToastDelay = 0.2;
    static constexpr double kToastSeconds = 3;
    static constexpr double kSavePause = 0.2;
    static constexpr double kRatingDelay = 0.5;
    static constexpr const char* kRatingTab = "8 ";
    static constexpr double kBannerHeight = 54;
    static constexpr double kTallScreenHeight = 812;
    static constexpr double kTallBannerInset = 20;

    BabySimilarResultVC(BabySimilarParamModel paramModel, FacialEnterType enterType);
    ~BabySimilarResultVC() override;

    // The photos, face records and template parameters the entry screen handed over.
    BabySimilarParamModel paramModel;
    FacialEnterType facialEnterType;

    // ---- state
    std::shared_ptr<BabySimilarLoadingView> fullLoadingView;
    bool isRequesting = false;
    bool hasRequestOnceSuccess = false;
    std::shared_ptr<BannerView> bannerV;
    bool canRequestBannerAds = true;
    std::vector<BabySimilarResultCellModel> cellDataSource;
    // Start of the current batch (seconds since 1970), the base of the effect events' elapsed time.
    double startTime;
    const std::shared_ptr<BabySimilarDataHelper> helper;
    const std::shared_ptr<foundation::DispatchGroup> dispatchGroup;
    const std::shared_ptr<foundation::DispatchQueue> queue;

    // ---- views, made on first use
    const std::shared_ptr<ui::ImageView>& bgImg();
    const std::shared_ptr<CustomNavView>& navView();
    const std::shared_ptr<BabySimilarResultContentView>& resultContentView();
    const std::shared_ptr<ui::ScrollView>& scrollView();
    const std::shared_ptr<ui::View>& contentView();
    const std::shared_ptr<ui::Label>& descriptionLabel();
    const std::shared_ptr<PhotoEditAlertView>& alertView();
    const std::shared_ptr<ui::View>& saveAllBtn();
    const std::shared_ptr<BabySimilarResultImage>& aiResultRenderView();

    // ---- batches
    void setupUI();
    // Keys default to all three buckets; a retry asks for one.
    void requestImages(std::optional<std::vector<std::string>> ratioKeys, bool isRetry);
    void handleNoResult();
    void handleRequestFailure();
    void reloadCells();
    void finishLoading();
    // The father's and mother's photos and the body for one bucket ("apperance_slider" = key); none
    // when a photo, a face record or the parameters are missing.
    struct RequestBody {
        gfx::Image fatherImage;
        gfx::Image motherImage;
        nlohmann::json body;
    };
    [[nodiscard]] static std::optional<RequestBody> requestBody(const BabySimilarParamModel& param,
                                                                const std::string& ratioKey);
    [[nodiscard]] std::string templateCode() const;
    [[nodiscard]] std::string moduleId() const;
    // Whether a batch's deadline timer is waiting (for tests and diagnostics).
    [[nodiscard]] bool isBatchDeadlinePending() const { return static_cast<bool>(deadline_); }

    // ---- actions
    void saveAllAction();
    void saveAll();
    void saveImage(const std::optional<gfx::Image>& image);
    void closeResult();
    void showResultAlert();
    void showBannerIfAllowed();
    void bannerDidLoad();
    void bannerToggleHidden(bool hidden);
    void bannerClosed();

    // ---- delegates
    void clickNavLeft() override { closeResult(); }
    void onAlertConfirm() override {}
    void onAlertNegative() override;
    void onAlertPositive() override;
    void bannerAdDidLoad() override { bannerDidLoad(); }
    void retryAlertTapped() override;
    void saveNowTapped(std::optional<int> row, std::optional<gfx::Image> snapshot) override;
    void retryTapped(BabySimilarRatio ratio) override;

    // ---- the platform's
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    // One batch's buckets: which have left the group, and whether its deadline has passed (after
    // which answers are dropped).
    struct Batch {
        std::map<std::string, bool> left;
        bool expired = false;
    };

    // One save-all run: its own queue (held until the run ends), the pictures and their buckets
    // copied at the tap, and the next to save.
    struct SaveRun {
        std::shared_ptr<foundation::DispatchQueue> queue;
        std::vector<gfx::Image> pictures;
        std::vector<std::optional<BabySimilarRatio>> ratios;
        std::size_t next = 0;
    };

    [[nodiscard]] std::shared_ptr<BabySimilarResultVC> self();
    static void saveNextPicture(const std::weak_ptr<BabySimilarResultVC>& weak,
                                const std::shared_ptr<SaveRun>& run);
    void handleRequestResult(const std::shared_ptr<Batch>& batch,
                             const std::string& ratioKey,
                             const std::optional<std::string>& url,
                             const nlohmann::json& body);
    void downloadResultImage(const std::string& url,
                             std::function<void(std::optional<gfx::Image>)> completion);
    void storeResultImage(const std::shared_ptr<Batch>& batch,
                          const std::string& ratioKey,
                          const std::optional<gfx::Image>& image,
                          const nlohmann::json& body);
    void leaveBucket(const std::shared_ptr<Batch>& batch, const std::string& ratioKey);
    void batchDeadlinePassed(const std::shared_ptr<Batch>& batch);
    void handleBatchFinished(bool isRetry);
    void removeLoadingView();
    void logRequestFailure(const std::optional<std::string>& error) const;
    void logEffectEvent(const std::string& operateCode, const std::string& result) const;
    void logClick(const std::string& operateCode,
                  const std::string& tab,
                  const std::string& position = {},
                  const std::string& remark = {}) const;
    void showToastLater(const std::string& key, std::function<void()> ended);
    void saveAllImages(std::vector<BabySimilarResultCellModel> models);
    void showLoadingBox();
    void hideLoadingBox();
    void layOutBanner(bool belowScreen);
    void destroyBanners();

    std::shared_ptr<ui::ImageView> bgImg_;
    std::shared_ptr<CustomNavView> navView_;
    std::shared_ptr<BabySimilarResultContentView> resultContentView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::Label> descriptionLabel_;
    std::shared_ptr<PhotoEditAlertView> alertView_;
    std::shared_ptr<ui::View> saveAllBtn_;
    std::shared_ptr<BabySimilarResultImage> aiResultRenderView_;
    std::unique_ptr<foundation::Timer> deadline_;
};
