/*
 * Runs the screen that shows one article as a web page, with a tool bar to save, like and share, a
 * banner and a lock overlay. The interface file supplies the bars; the constructor makes the page
 * views and the overlay, and viewDidLoad puts them in place. Two web views load the same page: the
 * user reads one, and the other, kept at the same scroll offset, is captured as the long picture
 * for saving and sharing. withScreenShot makes that picture once and keeps it. Banner and overlay
 * share the foot of the screen, so loading or hiding the banner can move the entry. Callbacks that
 * need the screen hold it weakly.
 */
#include "Classes/Article/ArticleDetailVC.h"

#include <algorithm>

#include "Classes/Article/ArticleConnections.h"
#include "Classes/Article/ScrollViewLongImage.h"
#include "Classes/Common/Helper/ShareHelper.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Facial/Common/AuthTool.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kTallScreen = 812;
constexpr double kNaviHeight = 44;
constexpr double kToolButtonSide = 44;

// Decides the bar heights in viewDidLoad and the banner's distance from the foot of the screen; a
// height of exactly 812 counts as tall.
bool tallScreen() {
    return ui::Screen::size().height >= kTallScreen;
}

std::shared_ptr<ui::Button> makeBarButton(ui::InterfaceFileBuilder& file, const char* image) {
    auto button = file.make<ui::Button>();
    button->setImage(ui::imageNamed(image), ui::ControlState::normal);
    return button;
}

// The screen: the status-bar padding and the bar (back, home) at the top, a thin line under it,
// and the tool bar (save, like, share) at the foot. The web views come in code, between the bars.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto root = file.make<ui::View>(ui::Screen::bounds());
    root->setBackgroundColor(WidgetStyle::hexColor("1D244B"));
    const auto owner = file.ownerAs<ArticleDetailVC>();
    // The screen owns the view tree and the tree owns the buttons, so a strong reference in a
    // button's action would keep the screen alive for good.
    const std::weak_ptr<ArticleDetailVC> weakOwner = owner;

    auto padding = file.make<ui::View>();
    padding->setBackgroundColor(WidgetStyle::hexColor("3532A1"));
    root->addSubview(padding);
    ui::layout::LayoutConstraint paddingHeight, toolHeight;
    padding->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*root);
        // Only a starting value: the constraint is connected as an outlet, and viewDidLoad sets it
        // to 44 or 20 by the screen's height. The tool bar's 54 is treated the same way.
        paddingHeight = make.height().equalTo(20);
    });

    auto anvi = file.make<ui::View>();
    anvi->setBackgroundColor(WidgetStyle::hexColor("3532A1"));
    root->addSubview(anvi);
    anvi->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(padding->bottom());
        make.left().right().equalTo(*root);
        make.height().equalTo(kNaviHeight);
    });
    auto back = makeBarButton(file, "nav_back");
    auto home = makeBarButton(file, "article_home");
    anvi->addSubview(back);
    anvi->addSubview(home);
    back->makeConstraints([&](ConstraintMaker& make) {
        make.left().top().bottom().equalTo(*anvi);
        make.width().equalTo(kNaviHeight);
    });
    home->makeConstraints([&](ConstraintMaker& make) {
        make.right().top().bottom().equalTo(*anvi);
        make.width().equalTo(kNaviHeight);
    });

    auto separator = file.make<ui::View>();
    separator->setBackgroundColor(gfx::colors::white.withAlpha(0.12));
    root->addSubview(separator);
    separator->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(anvi->bottom());
        make.left().right().equalTo(*root);
        make.height().equalTo(0.5);
    });

    auto tools = file.make<ui::View>();
    root->addSubview(tools);
    tools->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(*root);
        toolHeight = make.height().equalTo(54);
    });
    auto save = makeBarButton(file, "article_save");
    auto like = file.make<LikeButton>();
    like->setImage(ui::imageNamed("article_like"), ui::ControlState::normal);
    like->setImage(ui::imageNamed("article_like_selected"), ui::ControlState::selected);
    auto share = makeBarButton(file, "article_share");
    // The index in this array becomes the button's tag, and toolBtnClick compares that tag with
    // the ToolTag values, so the order here has to follow them.
    const std::shared_ptr<ui::Button> buttons[] = {save, like, share};
    for (int tag = 0; tag < 3; ++tag) {
        const auto& button = buttons[tag];
        button->setTag(tag);
        tools->addSubview(button);
        button->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(*tools).offset(5);
            make.size().equalTo(gfx::Size{kToolButtonSide, kToolButtonSide});
            // The multiples 0.5, 1 and 1.5 of the bar's centre put the buttons at its quarter
            // points: in a bar 400 points wide the centre is 200 and the buttons sit at 100, 200
            // and 300.
            make.centerX().equalTo(*tools).multipliedBy(0.5 * (tag + 1));
        });
        button->addAction(
            [weakOwner](ui::Control& sender) {
                if (const auto screen = weakOwner.lock()) {
                    screen->toolBtnClick(sender);
                }
            },
            ui::ControlEvents::touchUpInside);
    }
    back->addAction(
        [weakOwner](ui::Control&) {
            if (const auto screen = weakOwner.lock()) {
                screen->backBtnClick();
            }
        },
        ui::ControlEvents::touchUpInside);
    home->addAction(
        [weakOwner](ui::Control&) {
            if (const auto screen = weakOwner.lock()) {
                screen->homeBtnClick();
            }
        },
        ui::ControlEvents::touchUpInside);

    // bindOutlets looks these up by the same strings. The two heights at the end are constraints
    // rather than views, connected so that they can be changed later.
    file.connect("view", std::shared_ptr<ui::View>(root));
    file.connect("padding", std::shared_ptr<ui::View>(padding));
    file.connect("anvi", std::shared_ptr<ui::View>(anvi));
    file.connect("seperatorView", std::shared_ptr<ui::View>(separator));
    file.connect("bottomToolView", std::shared_ptr<ui::View>(tools));
    file.connect("likeBtn", std::shared_ptr<ui::View>(like));
    file.connect("saveButton", std::shared_ptr<ui::View>(save));
    file.connect("shareButton", std::shared_ptr<ui::View>(share));
    file.connect("backButton", std::shared_ptr<ui::View>(back));
    file.connect("homeButton", std::shared_ptr<ui::View>(home));
    file.connect("paddingHeight", paddingHeight);
    file.connect("bottomToolViewHeight", toolHeight);
    file.addTopLevelObject(root);
}

}  // namespace

void ArticleDetailVC::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<ArticleDetailVC> ArticleDetailVC::make() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The constructor passes on only the file's name, so the builder has to be registered before
    // the screen loads its view.
    if (!ui::InterfaceFileRegistry::shared().contains(kInterfaceFileName)) {
        registerInterfaceFile();
    }
    return ui::make<ArticleDetailVC>();
}

// The overlay and both web views exist from here on, whether or not the article is locked. That is
// why the other methods ask for the overlay's superview, not for a null pointer, to learn whether
// it is in use.
ArticleDetailVC::ArticleDetailVC()
    : ui::ViewController(kInterfaceFileName),
      unlockBtn(ui::make<ArticleAdLockView>(gfx::Rect{})),
      webView(ui::make<web::WebView>()),
      shotWebView(ui::make<web::WebView>()),
      bgView(ui::make<ui::ImageView>()),
      tail(ShareTail::loadFromNib()) {
    bgView->setImage(ui::imageNamed("bg"));
}

// Empty when the shared controller is not of this class. Callbacks capture the result and lock it
// when they run, so a late answer does not keep a closed screen alive.
std::weak_ptr<ArticleDetailVC> ArticleDetailVC::weakSelf() {
    return std::dynamic_pointer_cast<ArticleDetailVC>(sharedController());
}

// Gives the article's id for the events, or "0" when no article is set.
std::string ArticleDetailVC::tab() const {
    return std::to_string(articleModel ? articleModel->id : 0);
}

std::shared_ptr<ui::Button> ArticleDetailVC::toolButton(ToolTag tag) const {
    switch (tag) {
        case save:
            return saveButton_.lock();
        case like:
            return likeBtn_.lock();
        case share:
            return shareButton_.lock();
    }
    return nullptr;
}

void ArticleDetailVC::bindOutlets(ui::OutletBinder& binder) {
    ui::ViewController::bindOutlets(binder);
    binder.outlet("anvi", anvi_);
    binder.outlet("padding", padding_);
    binder.outlet("seperatorView", seperatorView_);
    binder.outlet("bottomToolView", bottomToolView_);
    binder.outlet("likeBtn", likeBtn_);
    binder.outlet("saveButton", saveButton_);
    binder.outlet("shareButton", shareButton_);
    binder.outlet("backButton", backButton_);
    binder.outlet("homeButton", homeButton_);
    binder.outlet("paddingHeight", paddingHeight_);
    binder.outlet("bottomToolViewHeight", bottomToolViewHeight_);
}

// The order of the steps sets what covers what: the page first, its copy moved beneath it, the
// lock overlay last so that it lies over both. The article has to be set before the view loads,
// since the page, the lock and the like are read from it here.
void ArticleDetailVC::viewDidLoad() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::ViewController::viewDidLoad();
    const auto root = view();
    const auto bar = anvi();
    const auto tools = bottomToolView();
    // Everything below is pinned to these two bars, so without either of them nothing is built.
    if (!bar || !tools) {
        return;
    }
    const auto self = weakSelf().lock();

    // 1. The bars.
    const double toolHeight = tallScreen() ? 74 : 54;
    (void)paddingHeight_.setConstant(tallScreen() ? 44 : 20);
    (void)bottomToolViewHeight_.setConstant(toolHeight);
    auto gradient = ui::make<ui::GradientLayer>();
    gradient->setStartPoint({0, 0});
    gradient->setEndPoint({0, 1});
    gradient->setColors({WidgetStyle::hexColor("3532A1"), WidgetStyle::hexColor("2F2881")});
    // A layer takes no part in the constraints, so its frame is given by hand with the same height
    // as the bar's constraint. Index 0 keeps it behind the buttons.
    gradient->setFrame({0, 0, ui::Screen::size().width, toolHeight});
    tools->layer().insertSublayer(gradient, 0);

    const std::string page = articleModel ? articleModel->htmlPage() : std::string();

    // 2. The page the user reads.
    root->addSubview(webView);
    root->bringSubviewToFront(webView.get());
    webView->setOpaque(false);
    webView->setBackgroundColor(gfx::colors::clear);
    const auto scroll = webView->scrollView();
    scroll->setDelegate(self);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setContentSize({ui::Screen::size().width, 0});
    scroll->setContentInset({0, 0, kInsetWithoutBanner, 0});
    if (articleModel) {
        printLog("articleID = " + std::to_string(articleModel->id));
        webView->loadHTMLString(page);
    }
    webView->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(*root);
        make.top().equalTo(bar->bottom());
        make.bottom().equalTo(tools->top());
    });

    // 3. The copy behind it, for the screenshot.
    root->addSubview(shotWebView);
    if (const auto separator = seperatorView()) {
        // Just added, the copy would lie on top of the page the user reads; placing it under the
        // separator puts it below webView, which was brought to the front before.
        root->insertSubviewBelow(shotWebView, separator.get());
    }
    shotWebView->setOpaque(false);
    shotWebView->scrollView()->setBackgroundColor(WidgetStyle::hexColor("1D244B"));
    shotWebView->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*webView); });
    shotWebView->loadHTMLString(page);
    shotWebView->scrollView()->setContentInset({0, 0, kShotInset, 0});
    // This observation only logs; prepareShot asks for the progress itself.
    progressObservation_ = shotWebView->observeEstimatedProgress([](double progress) {
        char text[32];
        std::snprintf(text, sizeof text, "progress = %.2f", progress);
        printLog(std::string(text));
    });

    // 4. The lock.
    decideLock();

    // 5. The like.
    if (const auto button = likeBtn(); button && articleModel) {
        const auto liked = UserHelper::likedArticleIds();
        const bool selected = std::find(liked.begin(), liked.end(), articleModel->id) != liked.end();
        button->setSelected(selected);
        // An article already liked opens with the button selected and switched off, the same state
        // a tap on like leaves behind.
        button->setUserInteractionEnabled(!selected);
    }

    // 6. The album.
    albumHelper = AlbumHelper::make(sharedController());
    albumHelper->facialEnterType = FacialEnterType::Banner;
}

// Settles whether the overlay is needed. An article that is not lockable, or whose level is below
// kLockLevel, is unlocked and gets none; a level equal to kLockLevel already locks. Without an
// article isUnlocked is left as it was.
void ArticleDetailVC::decideLock() {
    if (!articleModel) {
        return;
    }
    if (!articleModel->isLockable) {
        isUnlocked = true;
        return;
    }
    const long long level = articleModel->unlockLevel();
    printLog("articleID = " + std::to_string(articleModel->id) + " 所需体力值：" + std::to_string(level));
    isUnlocked = level < ArticleModel::kLockLevel;
    if (isUnlocked) {
        return;
    }
    const auto root = view();
    const auto bar = anvi();
    root->addSubview(unlockBtn);
    unlockBtn->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(bar->bottom());
        make.left().right().bottom().equalTo(*root);
    });
    // When no reward entry may be shown the overlay is hidden but stays in the tree, so code that
    // moves the entry tests isHidden as well as the superview.
    unlockBtn->setHidden(!RewardADManager::shared().isCanShowRewardEnter());
    rewardObservation_ =
        addNotificationObserver(kRewardNotification, [weak = weakSelf()](const foundation::Notification&) {
            if (const auto self = weak.lock()) {
                self->rewardVideoWatchSuccess();
            }
        });
}

// Taking the overlay out of the tree is what opens the page. A banner that loaded over the overlay
// was moved to the foot of the screen, where it would now cover the tool bar, so it goes back
// above the bar.
void ArticleDetailVC::rewardVideoWatchSuccess() {
    unlockBtn->removeFromSuperview();
    if (bannerV) {
        layBannerAboveToolBar();
    }
}

// Runs again on each return to the screen, so the event is logged each time and a banner is asked
// for again if none is held.
void ArticleDetailVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    logOperationEvent("f000_article_detail", enter, tab(), position());
    showBannerIfAllowed();
}

void ArticleDetailVC::showBannerIfAllowed() {
    auto& banners = BannerAdsManager::shared();
    // Nothing is requested when the manager refuses, when a banner is already held, while another
    // screen is presented over this one, or after a banner was hidden, which clears
    // canRequestBannerAds.
    if (!banners.canLoadBanner(BannerADType::InsidePage) || bannerV || presentedViewController() ||
        !canRequestBannerAds) {
        return;
    }
    auto banner = banners.showBannerAd(std::dynamic_pointer_cast<BannerViewDelegate>(sharedController()),
                                       BannerADType::InsidePage);
    // Without a banner bannerV stays empty, so the next appearance tries again.
    if (!banner) {
        return;
    }
    attachBanner(std::move(banner));
}

// The screen holds the banner and the banner holds these callbacks, so they refer back weakly to
// avoid a cycle. The first layout is above the tool bar; bannerAdDidLoad changes it if the overlay
// is in place.
void ArticleDetailVC::attachBanner(std::shared_ptr<BannerView> banner) {
    banner->enterType = ADEnterType::QuestionandArticlePage;
    banner->toggleHiddenCallBack = [weak = weakSelf()](bool hidden) {
        if (const auto self = weak.lock()) {
            self->bannerHiddenChanged(hidden);
        }
    };
    banner->closeBtnActionCallBack = [weak = weakSelf()](const std::string&) {
        if (const auto self = weak.lock()) {
            self->closeBanner();
        }
    };
    bannerV = std::move(banner);
    view()->addSubview(bannerV);
    layBannerAboveToolBar();
}

void ArticleDetailVC::layBannerAboveToolBar() {
    const auto tools = bottomToolView();
    const auto root = view();
    // The constraints are remade, not added to, because the banner may still be tied to the foot
    // of the screen, and two different bottoms would conflict. Callers make sure that bannerV is
    // set.
    bannerV->remakeConstraints([&](ConstraintMaker& make) {
        make.height().equalTo(kBannerHeight);
        make.left().right().equalTo(*root);
        make.bottom().equalTo(tools->top());
    });
}

void ArticleDetailVC::bannerAdDidLoad() {
    // The load can be reported after closeBanner has dropped the banner.
    if (!bannerV) {
        return;
    }
    bannerV->setHidden(false);
    // The larger bottom inset lets the end of the article scroll clear of the banner.
    webView->scrollView()->setContentInset({0, 0, kInsetWithBanner, 0});
    const auto root = view();
    // The overlay was never added, or a reward has removed it: the banner then stays above the
    // tool bar, where attachBanner put it.
    if (unlockBtn->superview() != root.get()) {
        return;
    }
    if (!unlockBtn->isHidden()) {
        unlockBtn->relayEntry(true);
    }
    // Over the overlay the banner sits at the foot of the screen, under the entry.
    root->bringSubviewToFront(bannerV.get());
    bannerV->remakeConstraints([&](ConstraintMaker& make) {
        make.height().equalTo(kBannerHeight);
        make.left().right().equalTo(*root);
        make.bottom().equalTo(*root).offset(tallScreen() ? -34 : 0);
    });
}

void ArticleDetailVC::bannerHiddenChanged(bool hidden) {
    // Only hiding is handled here; what showing needs is done in bannerAdDidLoad.
    if (!hidden) {
        return;
    }
    // From now on showBannerIfAllowed asks for no further banner on this screen. The inset and the
    // entry return to their places without one.
    canRequestBannerAds = false;
    webView->scrollView()->setContentInset({0, 0, kInsetWithoutBanner, 0});
    if (unlockBtn->superview() && !unlockBtn->isHidden()) {
        unlockBtn->relayEntry(false);
    }
}

// Takes both the manager's current banner and the one held here out of the view tree. Clearing
// bannerV afterwards lets a later appearance request a new one, unless hiding has ruled that out.
void ArticleDetailVC::closeBanner() {
    if (const auto& current = BannerAdsManager::shared().currentShowBannerView) {
        current->removeFromSuperview();
    }
    if (bannerV) {
        bannerV->removeFromSuperview();
    }
    bannerV = nullptr;
}

void ArticleDetailVC::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // A screen presented over this one also makes it disappear; the banner is kept then and is
    // still there when the user comes back.
    if (bannerV && !presentedViewController()) {
        closeBanner();
    }
}

void ArticleDetailVC::didMoveToParentViewController(ui::ViewController* parent) {
    ui::ViewController::didMoveToParentViewController(parent);
    // A null parent means the screen has left its container. Logging here rather than in the
    // button handlers covers ways of leaving that use neither button.
    if (!parent) {
        logOperationEvent("c000_article_close", enter, tab(), position());
    }
}

void ArticleDetailVC::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != webView->scrollView().get()) {
        return;
    }
    // The copy lies under a web view with a clear background, so both have to stay at the same
    // offset.
    shotWebView->scrollView()->setContentOffset(scrollView.contentOffset());
    // True once what remains below the offset fits in the frame. With a content height of 2000, a
    // bottom inset of 50 and a frame of 600, that starts at an offset of 1450, as 2000 + 50 - 1450
    // = 600. The value is worked out anew on each scroll.
    isHaveRead =
        scrollView.contentSize().height + scrollView.contentInset().bottom - scrollView.contentOffset().y <=
        scrollView.frame().size.height;
    if (isHaveRead) {
        printLog("滑到最底部了");
    }
}

void ArticleDetailVC::leave(bool toRoot) {
    if (isHaveRead) {
        // The delayed block captures nothing of the screen, which is usually gone by then, and
        // looks up the rating call only when it runs.
        foundation::DispatchQueue::main().asyncAfter(kRatingDelay, [] {
            if (const auto& showGradeGuide = articleconnections::rating().showGradeGuide) {
                showGradeGuide("4");
            }
        });
    }
    auto* navigation = navigationController();
    if (!navigation) {
        return;
    }
    if (toRoot) {
        navigation->popToRootViewController(true);
    } else {
        navigation->popViewController(true);
    }
}

void ArticleDetailVC::backBtnClick() {
    leave(false);
}

void ArticleDetailVC::homeBtnClick() {
    leave(true);
}

void ArticleDetailVC::toolBtnClick(ui::Control& sender) {
    switch (sender.tag()) {
        case save: {
            logOperationEvent("c000_article_save", enter, tab());
            // The answer may come after the screen was closed, hence the weak reference. Only a
            // granted permission leads on to saveShot; a refusal logs an event and shows the
            // permission alert.
            AuthTool::requestPhotoAuthorization("2", [weak = weakSelf()](bool granted) {
                const auto self = weak.lock();
                if (!self) {
                    return;
                }
                if (!granted) {
                    logOperationEvent("f000_sys_guide", "2");
                    AuthTool::showPermissionAlert(PermissionKind::album, *self, {});
                    return;
                }
                self->saveShot();
            });
            break;
        }
        case like: {
            const auto& rating = articleconnections::rating();
            if (rating.uploadRateLikeClick) {
                rating.uploadRateLikeClick("4");
            }
            // The button's own state decides the new one. The stored likes follow it, and a
            // selected button is then switched off, so a second tap cannot undo the like.
            const bool selected = !sender.isSelected();
            sender.setSelected(selected);
            if (articleModel) {
                UserHelper::setLiked(articleModel->id, selected);
            }
            sender.setUserInteractionEnabled(!selected);
            // canShowSystemGrade does more than answer, as it may schedule the prompt, so it is
            // asked last and only for a new like. Both functions may be empty and are tested
            // before they are called.
            if (selected && rating.canShowSystemGrade && rating.canShowSystemGrade() &&
                rating.uploadSystemRateEvent) {
                rating.uploadSystemRateEvent("1", "4");
            }
            break;
        }
        case share:
            shareShot();
            break;
        default:
            break;
    }
}

// Gets the hidden copy ready for capture and returns false, with a toast, while its page is still
// loading, since the picture would be incomplete.
bool ArticleDetailVC::prepareShot() {
    if (shotWebView->estimatedProgress() < 1) {
        ui::Toast::show(*view(), std::string("Article is loading..."));
        return false;
    }
    const auto scroll = shotWebView->scrollView();
    const double contentHeight = scroll->contentSize().height;
    bgView->setContentMode(ui::ContentMode::scaleAspectFill);
    // The background reaches past the page by the gap and the tail. The tail starts at
    // contentHeight + kTailGap, so its foot and the background's foot meet.
    bgView->setFrame(
        {0, 0, webView->scrollView()->contentSize().width, contentHeight + kTailGap + kTailHeight});
    scroll->insertSubview(bgView, 0);
    // The tail is placed only the first time; a later attempt, after a failed capture, finds it
    // already in the scroll view. Without a tail the background still leaves its room.
    if (tail && tail->superview() != scroll.get()) {
        tail->setFrame({0, contentHeight + kTailGap, ui::Screen::size().width, kTailHeight});
        scroll->insertSubviewAbove(tail, bgView.get());
    }
    return true;
}

// Hands the picture to use, at once when it has been made before, otherwise when the capture ends.
// use is dropped without a call if a capture is already running, the page is still loading, the
// capture fails or the screen has gone.
void ArticleDetailVC::withScreenShot(std::function<void(const gfx::Image&)> use) {
    if (screenShot) {
        use(*screenShot);
        return;
    }
    if (capturing_ || !prepareShot()) {
        return;
    }
    // Set before the capture starts, so a second tap on save or share meanwhile starts no other
    // one.
    capturing_ = true;
    LoadingIndicator::shared()->showInView(view());
    captureLongImage(*shotWebView->scrollView(),
                     [weak = weakSelf(), use = std::move(use)](std::optional<gfx::Image> image) {
                         // The indicator is shared by the whole app, so it is hidden before the
                         // screen is looked up; otherwise it would stay on when the screen has
                         // closed.
                         LoadingIndicator::shared()->hide();
                         const auto self = weak.lock();
                         if (!self) {
                             return;
                         }
                         self->capturing_ = false;
                         // screenShot stays empty after a failure and capturing_ is already
                         // cleared, so the next tap captures again.
                         if (!image) {
                             return;
                         }
                         self->screenShot = std::move(image);
                         use(*self->screenShot);
                     });
}

void ArticleDetailVC::saveShot() {
    withScreenShot([weak = weakSelf()](const gfx::Image& image) {
        const auto screen = weak.lock();
        if (!screen || !screen->albumHelper) {
            return;
        }
        // Saving ends later than this callback, so its answer looks the screen up again before the
        // toast is shown in it.
        screen->albumHelper->saveImageToAlbum(image, "screenShot", [weak](bool success) {
            const auto self = weak.lock();
            if (!self || !success) {
                return;
            }
            const auto root = self->view();
            ui::Toast::show(*root, localizedString("Save_Successfully_Slogan"), 3, root->bounds().center());
        });
    });
}

void ArticleDetailVC::shareShot() {
    withScreenShot([weak = weakSelf()](const gfx::Image& image) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        // The name that comes back with the answer goes into the share event as its last value,
        // and the toast follows in the middle of the view.
        ShareHelper::share(*self, self->view(), {sys::ShareItem::fromImage(image)},
                           [weak](const std::string& name) {
                               const auto screen = weak.lock();
                               if (!screen) {
                                   return;
                               }
                               logOperationEvent("c000_article_share", screen->enter, screen->tab(), name);
                               const auto root = screen->view();
                               ui::Toast::show(*root, localizedString("Share_Successfully_Slogan"), 3,
                                               root->bounds().center());
                           });
    });
}
