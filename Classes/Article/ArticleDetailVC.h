#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/Article/ArticleAdLockView.h"
#include "Classes/Article/ArticleModel.h"
#include "Classes/Article/LikeButton.h"
#include "Classes/BannerAds/BannerView.h"
#include "Classes/Common/UI/Widget/ShareTail.h"
#include "Classes/Photo/AlbumHelper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/web/WebView.h"

// One article as an HTML page, with a bar (back, home), a tool bar (save, like, share), an optional
// inside-page banner and, for a locked article, the rewarded-video overlay. It notes whether the
// article was scrolled to its end, and makes one long screenshot of the whole article (over the "bg"
// picture, with the share footer under it) for saving and sharing.
//
// The page is shown twice: `webView` is the one the user reads, `shotWebView` a copy behind it that
// follows its scrolling and that the screenshot scrolls page by page, so the visible page never
// moves. The screenshot is made at most once per screen.
//
// The unlock is global: any completed rewarded video removes the overlay of every open detail
// screen. `isUnlocked` keeps its first value, so the screen's events still say the article was
// locked ("2") after an unlock.
//
// Laid out by the interface file "ArticleDetailVC"; made with ArticleDetailVC::make(), then
// `articleModel` and `enter` are set before it is pushed. Main thread only.
class ArticleDetailVC : public ui::ViewController, public ui::ScrollViewDelegate, public BannerViewDelegate {
public:
    static constexpr const char* kInterfaceFileName = "ArticleDetailVC";
    static constexpr const char* kRewardNotification = "kRewardVideoDidFinishedAndSuccessCloseNoti";
    static constexpr double kBannerHeight = 54;
    static constexpr double kInsetWithBanner = 70.5;
    static constexpr double kInsetWithoutBanner = 16.5;
    static constexpr double kShotInset = 95.5;
    static constexpr double kTailHeight = 72;
    static constexpr double kTailGap = 23.5;
    static constexpr double kRatingDelay = 0.5;

    enum ToolTag { save = 0, like = 1, share = 2 };

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<ArticleDetailVC> make();

    ArticleDetailVC();

    void backBtnClick();
    void homeBtnClick();
    void toolBtnClick(ui::Control& sender);
    void rewardVideoWatchSuccess();
    // Whether the screenshot may start: the shot page loaded, the background and footer in place.
    bool prepareShot();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didMoveToParentViewController(ui::ViewController* parent) override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }
    void bindOutlets(ui::OutletBinder& binder) override;

    // ScrollViewDelegate
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    // BannerViewDelegate
    void bannerAdDidLoad() override;
    // Takes the inside-page banner: its callbacks, its place above the tool bar.
    void attachBanner(std::shared_ptr<BannerView> banner);
    // The banner's hidden-toggle callback.
    void bannerHiddenChanged(bool hidden);
    // The banner's close button.
    void closeBanner();

    [[nodiscard]] std::shared_ptr<ui::View> anvi() const { return anvi_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> seperatorView() const { return seperatorView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> bottomToolView() const { return bottomToolView_.lock(); }
    [[nodiscard]] std::shared_ptr<LikeButton> likeBtn() const { return likeBtn_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> toolButton(ToolTag tag) const;
    [[nodiscard]] std::shared_ptr<ui::Button> backButton() const { return backButton_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> homeButton() const { return homeButton_.lock(); }
    // "1" while the article is open, "2" once it was found locked.
    [[nodiscard]] std::string position() const { return isUnlocked ? "1" : "2"; }
    [[nodiscard]] std::string tab() const;

    std::shared_ptr<BannerView> bannerV;
    bool canRequestBannerAds = true;
    const std::shared_ptr<ArticleAdLockView> unlockBtn;
    std::shared_ptr<ArticleModel> articleModel;
    bool isUnlocked = false;
    const std::shared_ptr<web::WebView> webView;
    const std::shared_ptr<web::WebView> shotWebView;
    const std::shared_ptr<ui::ImageView> bgView;
    std::shared_ptr<AlbumHelper> albumHelper;
    const std::shared_ptr<ShareTail> tail;
    std::optional<gfx::Image> screenShot;
    bool isHaveRead = false;
    std::string enter;

private:
    [[nodiscard]] std::weak_ptr<ArticleDetailVC> weakSelf();
    void decideLock();
    void showBannerIfAllowed();
    void layBannerAboveToolBar();
    // The screenshot, made once: at hand, or captured now (with the loading indicator).
    void withScreenShot(std::function<void(const gfx::Image&)> use);
    void saveShot();
    void shareShot();
    void leave(bool toRoot);

    std::weak_ptr<ui::View> anvi_;
    std::weak_ptr<ui::View> padding_;
    std::weak_ptr<ui::View> seperatorView_;
    std::weak_ptr<ui::View> bottomToolView_;
    std::weak_ptr<LikeButton> likeBtn_;
    std::weak_ptr<ui::Button> saveButton_;
    std::weak_ptr<ui::Button> shareButton_;
    std::weak_ptr<ui::Button> backButton_;
    std::weak_ptr<ui::Button> homeButton_;
    ui::layout::LayoutConstraint paddingHeight_;
    ui::layout::LayoutConstraint bottomToolViewHeight_;
    foundation::ObserverToken progressObservation_;
    foundation::ObserverToken rewardObservation_;
    bool capturing_ = false;
};
