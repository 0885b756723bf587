/*
 * Runs the screen that turns two parents' photos into likeness pictures. Loading the view starts a
 * batch: each ratio key is requested on a background queue, its picture is downloaded, and the
 * result goes into BabySimilarManager's shared dictionary on the main thread. When every key has
 * left the dispatch group, the cards are rebuilt from that dictionary, so a retry only has to fill
 * a gap in it. Batch bookkeeping, view state and banner state belong to the main thread;
 * background blocks carry copies and a weak pointer. Saving works from the finished cards, either
 * from a card's own snapshot or by rendering the pictures one after another.
 */
#include "Classes/Facial/BabySimilar/VC/BabySimilarResultVC.h"

#include <algorithm>
#include <cstdio>

#include "Classes/BannerAds/AdManager.h"
#include "Classes/Common/Grade/GradeUtil.h"
#include "Classes/Common/UI/Widget/LoadingView.h"
#include "Classes/Facial/BabySimilar/Logic/BabySimilarManager.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarResultCollectionView.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarStyle.h"
#include "Classes/Photo/AlbumHelper.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ScreenScale.h"
#include "Extensions/ViewExtension.h"
#include "analytics/StatisticEditor.h"
#include "core/AppSettings.h"
#include "core/DownloadHelper.h"
#include "core/NumberFormatting.h"
#include "platform/foundation/Clock.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "platform/ui/layout/ConstraintMaker.h"

using nlohmann::json;
using ui::layout::ConstraintMaker;

namespace {

constexpr const char* kRequestEvent = "a000_effect_request";
constexpr const char* kResultEvent = "a000_effect_result";
constexpr const char* kClickEvent = "c000_babysimilar_resultcli";
constexpr const char* kPopupClickEvent = "c000_babysimilar_popcli";
// Written into the body by requestBody and read back by storeResultImage to choose the slot in the
// store. Both sides use this constant, so the two spellings cannot drift apart.
constexpr const char* kSliderKey = "apperance_slider";

// The keys of a full batch. They have to equal the raw values of the ratios that reloadCells walks
// through: a picture stored under any other key would not be found there, and its card would stay
// in the retry state.
const std::vector<std::string>& allRatioKeys() {
    static const std::vector<std::string> keys = {"0.3", "0.5", "0.7"};
    return keys;
}

}  // namespace

// Only plain members are set here. Whatever needs self() waits for the accessors, because
// shared_from_this does not work before a shared_ptr owns the object. startTime gets a first value
// and is set again by requestImages.
BabySimilarResultVC::BabySimilarResultVC(BabySimilarParamModel paramModel, FacialEnterType enterType)
    : paramModel(std::move(paramModel)),
      facialEnterType(enterType),
      startTime(foundation::nowSeconds()),
      helper(std::make_shared<BabySimilarDataHelper>()),
      dispatchGroup(std::make_shared<foundation::DispatchGroup>()),
      queue(foundation::DispatchQueue::makeConcurrent(kQueueLabel)) {}

// The store is shared beyond this object, and handleBatchFinished takes an empty store to mean
// that nothing came back. Pictures left in it would show up on the cards of the next couple.
BabySimilarResultVC::~BabySimilarResultVC() {
    BabySimilarManager::shared().effectImageDict.clear();
}

// Needs an owning shared_ptr, so it must not be called from the constructor or the destructor,
// where shared_from_this throws.
std::shared_ptr<BabySimilarResultVC> BabySimilarResultVC::self() {
    return std::static_pointer_cast<BabySimilarResultVC>(shared_from_this());
}

// ---- made on first use

const std::shared_ptr<ui::ImageView>& BabySimilarResultVC::bgImg() {
    if (!bgImg_) {
        bgImg_ = ui::make<ui::ImageView>(ui::imageNamed("bg"));
        ViewExtension::setCornerRadius(*bgImg_, 10);
    }
    return bgImg_;
}

// Loads the bar from its nib and falls back to a plainly made one. The title label is therefore
// checked for null here, and setupUI does the same for the left button.
const std::shared_ptr<CustomNavView>& BabySimilarResultVC::navView() {
    if (!navView_) {
        navView_ = CustomNavView::loadFromNib(this);
        if (!navView_) {
            navView_ = ui::make<CustomNavView>();
        }
        if (auto title = navView_->titleLab()) {
            title->setText(localizedString("babySimilar_title"));
        }
        navView_->setDel(std::static_pointer_cast<CustomNavDelegate>(self()));
        navView_->setBackgroundColor(gfx::colors::clear);
    }
    return navView_;
}

// The two photos are read from paramModel at the first call only. A later change to paramModel
// does not reach the view that was already made.
const std::shared_ptr<BabySimilarResultContentView>& BabySimilarResultVC::resultContentView() {
    if (!resultContentView_) {
        resultContentView_ = BabySimilarResultContentView::make({paramModel.fatherImg, paramModel.momImg});
        resultContentView_->delegate = std::static_pointer_cast<BabySimilarResultContenViewDelegate>(self());
    }
    return resultContentView_;
}

const std::shared_ptr<ui::ScrollView>& BabySimilarResultVC::scrollView() {
    if (!scrollView_) {
        scrollView_ = ui::make<ui::ScrollView>();
        scrollView_->setShowsVerticalScrollIndicator(false);
        scrollView_->setShowsHorizontalScrollIndicator(false);
        scrollView_->setBackgroundColor(gfx::colors::clear);
        scrollView_->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    }
    return scrollView_;
}

const std::shared_ptr<ui::View>& BabySimilarResultVC::contentView() {
    if (!contentView_) {
        contentView_ = ui::make<ui::View>();
        contentView_->setBackgroundColor(gfx::colors::clear);
    }
    return contentView_;
}

const std::shared_ptr<ui::Label>& BabySimilarResultVC::descriptionLabel() {
    if (!descriptionLabel_) {
        descriptionLabel_ = ui::make<ui::Label>();
        descriptionLabel_->setTextColor(gfx::colors::white.withAlpha(0.7));
        descriptionLabel_->setFont(babysimilar::font("GothamRounded-Book", 14));
        descriptionLabel_->setNumberOfLines(0);
        descriptionLabel_->setTextAlignment(gfx::TextAlignment::center);
        LabelExtension::setLocalizableKey(*descriptionLabel_, "babySimilar_description");
    }
    return descriptionLabel_;
}

const std::shared_ptr<PhotoEditAlertView>& BabySimilarResultVC::alertView() {
    if (!alertView_) {
        alertView_ = PhotoEditAlertView::loadFromNib();
        if (!alertView_) {
            alertView_ = ui::make<PhotoEditAlertView>();
        }
        alertView_->del = std::static_pointer_cast<PhotoEditAlertDelegate>(self());
    }
    return alertView_;
}

// Built from a plain view with an icon and a label. A button without content is added last and
// stretched over both, so a tap anywhere on the pill counts.
const std::shared_ptr<ui::View>& BabySimilarResultVC::saveAllBtn() {
    if (!saveAllBtn_) {
        saveAllBtn_ = ui::make<ui::View>();
        saveAllBtn_->setBackgroundColor(ColorExtension::initWithHex("#5FA4FF"));
        ViewExtension::setCornerRadius(*saveAllBtn_, 15);
        auto icon = ui::make<ui::ImageView>(ui::imageNamed("download_babysimilar"));
        saveAllBtn_->addSubview(icon);
        icon->makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(*saveAllBtn_).offset(9);
            make.centerY().equalTo(*saveAllBtn_);
            make.size().equalTo(gfx::Size{19, 19});
        });
        auto label = ui::make<ui::Label>();
        LabelExtension::setLocalizableKey(*label, "babySimilar_saveAll");
        label->setTextColor(gfx::colors::white);
        label->setTextAlignment(gfx::TextAlignment::left);
        label->setFont(babysimilar::font("GothamRounded-Book", 12));
        saveAllBtn_->addSubview(label);
        label->makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(icon->right()).offset(4);
            make.centerY().equalTo(*saveAllBtn_);
            make.height().equalTo(static_cast<double>(screenScaled(12)));
            make.right().equalTo(*saveAllBtn_).offset(-1);
        });
        auto button = ui::make<ui::Button>();
        // The screen owns this button through saveAllBtn_, so a strong pointer in the action would
        // be a cycle that keeps the screen alive.
        std::weak_ptr<BabySimilarResultVC> weak = self();
        button->addAction(
            [weak](ui::Control&) {
                if (auto screen = weak.lock()) {
                    screen->saveAllAction();
                }
            },
            ui::ControlEvents::touchUpInside);
        saveAllBtn_->addSubview(button);
        button->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*saveAllBtn_); });
    }
    return saveAllBtn_;
}

const std::shared_ptr<BabySimilarResultImage>& BabySimilarResultVC::aiResultRenderView() {
    if (!aiResultRenderView_) {
        aiResultRenderView_ = ui::make<BabySimilarResultImage>();
    }
    return aiResultRenderView_;
}

// ---- layout

void BabySimilarResultVC::setupUI() {
    auto& root = *view();
    const double renderSide = screenScaled(296);
    // Added before the background image, which then covers the whole root and hides it. The render
    // view has to sit in the view tree to be laid out for saveNextPicture, but it must not be
    // seen, so keep this order.
    root.addSubview(aiResultRenderView());
    aiResultRenderView_->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{renderSide, renderSide});
        make.center().equalTo(root);
    });
    root.addSubview(bgImg());
    bgImg_->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(root); });
    root.addSubview(navView());
    navView_->makeConstraints(
        [&](ConstraintMaker& make) { make.left().top().right().equalTo(root).offset(0); });
    navView_->addSubview(saveAllBtn());
    auto back = navView_->leftBtn();
    saveAllBtn_->makeConstraints([&](ConstraintMaker& make) {
        make.width().equalTo(static_cast<double>(screenScaled(91)));
        make.height().equalTo(static_cast<double>(screenScaled(30)));
        make.right().equalTo(*navView_).offset(-7);
        // A bar made without its nib may have no left button. The pill then sits 7 points above
        // the bar's bottom edge instead of being centred on the button.
        if (back) {
            make.centerY().equalTo(back->centerY());
        } else {
            make.bottom().equalTo(*navView_).offset(-7);
        }
    });
    root.addSubview(scrollView());
    scrollView_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(navView_->bottom());
        make.left().right().bottom().equalTo(root);
    });
    scrollView_->addSubview(contentView());
    // The page is at least the screen below the bar: the bar is laid out first, so its height is
    // its own and not the file's placeholder size.
    root.layoutIfNeeded();
    // For example, a screen 812 high with a bar of 88 gives a page of at least 724.
    const double minimumHeight = ui::Screen::size().height - navView_->frame().height();
    // The platform's scroll view takes its content size from its owner rather than from
    // constraints: the page is pinned at the top, as wide as the scroll view, and its laid-out
    // size becomes the content size (viewDidLayoutSubviews).
    contentView_->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().equalTo(*scrollView_);
        make.width().equalTo(*scrollView_);
        make.height().greaterThanOrEqualTo(minimumHeight);
    });
    contentView_->addSubview(resultContentView());
    resultContentView_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*contentView_).offset(0);
        make.left().right().equalTo(*contentView_);
        make.height().equalTo(BabySimilarCarouselSizes::shared().similarCellHeight);
    });
    contentView_->addSubview(descriptionLabel());
    descriptionLabel_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(resultContentView_->bottom()).offset(20);
        make.left().equalTo(*contentView_).offset(16);
        make.right().equalTo(*contentView_).offset(-16);
        // Ties the page's height to the text. With a carousel of 500 and a description of 300, the
        // page must reach 500 + 20 + 300 + 20 = 840, which exceeds a minimum of 724 and makes it
        // scroll. A short text leaves the minimum in force.
        make.bottom().lessThanOrEqualTo(contentView_->bottom()).offset(-20);
    });
}

// ---- view life

void BabySimilarResultVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupUI();
    // No key list means all the ratios, and false keeps the retry toast out of
    // handleBatchFinished.
    requestImages(std::nullopt, false);
    FacialStaticsHelper::shared().facialEnterType = facialEnterType;
    FacialStaticsHelper::shared().logFullEvent("f000_babysimilar_resultshow", "", "", "", "");
    (void)AdManager::shared().requestIntersAdIfAllowed(ADType::Feature, ADEnterType::Feature);
}

void BabySimilarResultVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // Reads the fields and not the accessors, so a layout pass that comes early does not create
    // the views. The size is set only when it differs, which keeps repeated passes from setting it
    // again and again.
    if (scrollView_ && contentView_) {
        const gfx::Size page = contentView_->frame().size;
        if (scrollView_->contentSize() != page) {
            scrollView_->setContentSize(page);
        }
    }
}

void BabySimilarResultVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    showBannerIfAllowed();
}

void BabySimilarResultVC::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // A presented controller also makes this screen disappear, but only for a while, so the banner
    // is kept in that case. When the screen is popped or another one is pushed, the banner is
    // released.
    if (bannerV && !presentedViewController()) {
        destroyBanners();
    }
}

// ---- batches

std::string BabySimilarResultVC::templateCode() const {
    const auto& extra = paramModel.extraParam;
    if (!extra || !extra->is_object()) {
        return {};
    }
    // A missing code and a code of another type both give an empty string. {"baby_template_code":
    // 12} is reported as empty, because get<std::string>() on a number would throw.
    const auto it = extra->find("baby_template_code");
    return it != extra->end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string BabySimilarResultVC::moduleId() const {
    return paramModel.race_id.value_or("");
}

// Static, so that the background queue can call it with its copy of the parameters and without the
// screen. requestImages also calls it with an empty key, just to learn whether the input is
// complete.
std::optional<BabySimilarResultVC::RequestBody> BabySimilarResultVC::requestBody(
    const BabySimilarParamModel& param,
    const std::string& ratioKey) {
    if (!param.fatherImg || !param.momImg || !param.fatherFaceModel || !param.motherFaceModel ||
        !param.extraParam) {
        return std::nullopt;
    }
    // Parameters that are not an object are replaced by an empty one, since indexing a JSON array
    // or number by a string key throws. {"baby_template_code": "x"} with the key "0.5" becomes
    // {"apperance_slider": "0.5", "baby_template_code": "x"}.
    json body = param.extraParam->is_object() ? *param.extraParam : json::object();
    body[kSliderKey] = ratioKey;
    return RequestBody{*param.fatherImg, *param.momImg, std::move(body)};
}

void BabySimilarResultVC::logEffectEvent(const std::string& operateCode, const std::string& result) const {
    // Only result events carry the time since startTime. A batch begun at 1000 and reported at
    // 1012.5 gives 12.5 seconds; a request event leaves the field empty.
    const std::string position =
        operateCode == kResultEvent ? doubleDescription(foundation::nowSeconds() - startTime) : std::string();
    StatisticEditor editor;
    editor.userAction.operateCode(operateCode)
        .enter("5")
        .position(position)
        .associate(result)
        .tab(templateCode())
        .upload104();
}

void BabySimilarResultVC::logClick(const std::string& operateCode,
                                   const std::string& tab,
                                   const std::string& position,
                                   const std::string& remark) const {
    FacialStaticsHelper::shared().logFullEvent(operateCode, "", tab, position, remark);
}

void BabySimilarResultVC::logRequestFailure(const std::optional<std::string>& error) const {
    printLog("宝宝图片请求失败 " + error.value_or("nil"));
}

void BabySimilarResultVC::requestImages(std::optional<std::vector<std::string>> ratioKeys, bool isRetry) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Set ahead of the reachability check, because handleRequestFailure logs a result event whose
    // elapsed time is counted from here.
    startTime = foundation::nowSeconds();
    logEffectEvent(kRequestEvent, "");
    const std::vector<std::string> keys = ratioKeys ? std::move(*ratioKeys) : allRatioKeys();
    // Incomplete input and a running batch both end the call without a message. Batches must not
    // overlap because they share one dispatchGroup: keys entered by a second batch would hold back
    // the end of the first.
    if (!requestBody(paramModel, "") || isRequesting) {
        return;
    }
    auto probe = net::Reachability::forInternetConnection();
    // A probe that could not be made counts as offline. isRequesting is not raised yet and no
    // loading view is up, so this exit has nothing to undo and the user can try again.
    if (!probe || probe->currentReachabilityStatus() == net::NetworkStatus::NotReachable) {
        handleRequestFailure();
        return;
    }
    isRequesting = true;
    // The screen holds the loading view and the deadline timer, and both hold a callback. A weak
    // pointer in those callbacks avoids a cycle.
    std::weak_ptr<BabySimilarResultVC> weak = self();
    fullLoadingView = BabySimilarLoadingView::show(paramModel.fatherImg, paramModel.momImg, true, [weak] {
        auto screen = weak.lock();
        if (!screen) {
            return;
        }
        screen->isRequesting = false;
        screen->removeLoadingView();
    });

    // Shared by every callback of this batch. A late answer therefore meets the expired flag of
    // its own batch and not the state of a newer one.
    auto batch = std::make_shared<Batch>();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        // The stagger counts the index in the list, skipped entries included. For {"0.3", "0.3",
        // "0.5"} two buckets open, and "0.5" is sent 10 seconds after the start.
        if (batch->left.contains(key)) {
            continue;  // a key asked for twice is one bucket
        }
        batch->left[key] = false;
        // Entered here and not inside the delayed block. Otherwise the group would still be empty
        // when notify is registered below, and the batch would be reported as finished at once.
        dispatchGroup->enter();
        // The queue never holds the screen: it works from a copy of the inputs, and every result
        // goes back to the main queue, where the screen is looked up again.
        queue->asyncAfter(kRequestStagger * static_cast<double>(i), [weak, batch, key, param = paramModel,
                                                                     sender = helper] {
            // While buckets are open, the notification below keeps the screen alive. If the screen
            // is gone, the batch is over and there is no bucket left to leave.
            if (weak.expired()) {
                return;
            }
            auto body = requestBody(param, key);
            if (!body) {
                // Batch has no lock. Its map and flag are used on the main thread only, so even
                // this early exit goes there to leave its bucket.
                foundation::dispatchToMain([weak, batch, key] {
                    if (auto screen = weak.lock()) {
                        screen->leaveBucket(batch, key);
                    }
                });
                return;
            }
            // Both face records can be dereferenced because requestBody has just returned a value,
            // which it does only when they are present. The body travels on with the answer, since
            // storeResultImage takes the store key from it.
            sender->request(body->body, *param.motherFaceModel, *param.fatherFaceModel,
                            [weak, batch, key, sent = body->body](const std::optional<std::string>& url,
                                                                  const std::optional<std::string>&) {
                                foundation::dispatchToMain([weak, batch, key, sent, url] {
                                    if (auto screen = weak.lock()) {
                                        screen->handleRequestResult(batch, key, url, sent);
                                    }
                                });
                            });
        });
    }
    deadline_ = foundation::Timer::scheduled(kBatchDeadline, foundation::Repeats::No, [weak, batch] {
        if (auto screen = weak.lock()) {
            screen->batchDeadlinePassed(batch);
        }
    });
    // The notification keeps the screen until its batch has ended.
    auto screen = self();
    dispatchGroup->notify(foundation::DispatchQueue::main(),
                          [screen, isRetry] { screen->handleBatchFinished(isRetry); });
}

// Lets a bucket leave the group once, whoever comes first: the answer or the deadline. A second
// leave would unbalance the group, so a key that is unknown or already marked is ignored.
void BabySimilarResultVC::leaveBucket(const std::shared_ptr<Batch>& batch, const std::string& ratioKey) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto it = batch->left.find(ratioKey);
    if (it == batch->left.end() || it->second) {
        return;
    }
    it->second = true;
    dispatchGroup->leave();
}

void BabySimilarResultVC::batchDeadlinePassed(const std::shared_ptr<Batch>& batch) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Raised before the buckets leave, so that an answer arriving later finds the batch closed.
    batch->expired = true;
    // leaveBucket changes values of this map but adds and removes no entries, so the loop stays
    // valid. If "0.3" left after 30 seconds, only the other open keys are logged and released
    // here.
    for (const auto& [key, left] : batch->left) {
        if (!left) {
            logRequestFailure("timed out");
            leaveBucket(batch, key);
        }
    }
}

void BabySimilarResultVC::handleRequestResult(const std::shared_ptr<Batch>& batch,
                                              const std::string& ratioKey,
                                              const std::optional<std::string>& url,
                                              const json& body) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The deadline has already released this bucket, so returning without leaveBucket does not
    // hold up the group.
    if (batch->expired) {
        return;
    }
    if (!url) {
        logRequestFailure(std::nullopt);
        leaveBucket(batch, ratioKey);
        return;
    }
    printLog("宝宝图片请求成功:" + *url);
    std::weak_ptr<BabySimilarResultVC> weak = self();
    // An address alone does not end the bucket; it stays in the group until storeResultImage
    // releases it. No hop to the main queue is made here, so the downloader has to answer on the
    // main thread, as storeResultImage asserts.
    downloadResultImage(*url, [weak, batch, ratioKey, body](std::optional<gfx::Image> image) {
        if (auto screen = weak.lock()) {
            screen->storeResultImage(batch, ratioKey, image, body);
        }
    });
}

void BabySimilarResultVC::downloadResultImage(const std::string& url,
                                              std::function<void(std::optional<gfx::Image>)> completion) {
    printLog("结果图开始下载:" + url);
    DownloadHelper::shared().download(
        DownloadHelper::DownloadType::custom(url, kDownloadFolder),
        [url](double fraction) { printLog(url + "下载进度 " + doubleDescription(fraction)); },
        [url, completion = std::move(completion)](const DownloadHelper::DownloadResult& result) {
            std::optional<gfx::Image> image;
            // A download that succeeds but yields a file that cannot be read as an image ends like
            // a failed one: the caller gets an empty optional. The completion runs in both cases,
            // since the bucket waits for it.
            if (result.isSuccess()) {
                image = gfx::Image::fromFile(result.path());
            }
            if (image) {
                printLog("结果图下载成功:" + url);
            } else {
                printLog("结果图下载失败:" + url);
            }
            completion(std::move(image));
        });
}

void BabySimilarResultVC::storeResultImage(const std::shared_ptr<Batch>& batch,
                                           const std::string& ratioKey,
                                           const std::optional<gfx::Image>& image,
                                           const json& body) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (batch->expired) {
        return;  // too late: the batch has ended without it
    }
    if (!image) {
        logRequestFailure("ImageDownloadError 1001 下载图片失败");
    } else if (body.is_object() && !body.empty()) {
        if (auto slider = body.find(kSliderKey); slider != body.end() && slider->is_string()) {
            // Overwrites an earlier picture under the same key, so the newest answer wins.
            BabySimilarManager::shared().effectImageDict.insert_or_assign(slider->get<std::string>(), *image);
        }
    }
    // Reached with and without a picture. Skipping it on a failed download would leave the batch
    // open until the deadline.
    leaveBucket(batch, ratioKey);
}

// Runs on the main queue once every bucket has left, whether through answers or the deadline.
// isRequesting comes down here when there is a picture to show, and otherwise after the toast of
// handleNoResult.
void BabySimilarResultVC::handleBatchFinished(bool isRetry) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::printf("所有请求已完成\n");
    std::fflush(stdout);
    // Without this the timer of a batch that ended early would still be pending when a retry
    // starts its own.
    if (deadline_) {
        deadline_->invalidate();
        deadline_.reset();
    }
    // Looks at the whole store, not just at this batch. If "0.3" is stored and a retry of "0.5"
    // fails, the screen stays open: the cards are rebuilt, "0.5" offers a retry again, and the
    // failure toast appears. Only an empty store leads to handleNoResult.
    if (BabySimilarManager::shared().effectImageDict.empty()) {
        handleNoResult();
        return;
    }
    reloadCells();
    if (isRetry && std::any_of(cellDataSource.begin(), cellDataSource.end(),
                               [](const auto& model) { return model.status != CellState::success; })) {
        handleRequestFailure();
    }
    finishLoading();
    isRequesting = false;
    removeLoadingView();
}

// May run more than once for the same view, as both the loading view's callback and the end of a
// batch call it. The pointer is kept until the next batch replaces it.
void BabySimilarResultVC::removeLoadingView() {
    if (fullLoadingView) {
        fullLoadingView->setAlpha(0);
        fullLoadingView->removeFromSuperview();
    }
}

// Rebuilds all the cards from the store in the fixed order 0.3, 0.5, 0.7, which is also the row
// order saveNowTapped relies on. A store with "0.3" and "0.7" gives success, retry, success.
void BabySimilarResultVC::reloadCells() {
    const auto& store = BabySimilarManager::shared().effectImageDict;
    std::vector<BabySimilarResultCellModel> models;
    for (const auto ratio :
         {BabySimilarRatio::ratio_03, BabySimilarRatio::ratio_05, BabySimilarRatio::ratio_07}) {
        BabySimilarResultCellModel model;
        model.similarRatio = ratio;
        if (auto found = store.find(std::string(rawValue(ratio))); found != store.end()) {
            model.babyImage = found->second;
            model.status = CellState::success;
        } else {
            model.status = CellState::retry;
        }
        models.push_back(std::move(model));
    }
    cellDataSource = models;
    // The content view hands the pages to its carousel, which reloads them all.
    resultContentView()->setItems(cellDataSource);
    // Sent for a partial result too: handleBatchFinished gets here as soon as the store holds one
    // picture.
    logEffectEvent(kResultEvent, "suc");
}

// Shows the toast after a short delay and holds the screen until then, because its view is the
// fallback host. A callback passed as ended runs when the toast is over, about 3.2 seconds after
// this call; an empty one is left out.
void BabySimilarResultVC::showToastLater(const std::string& key, std::function<void()> ended) {
    auto screen = self();
    foundation::DispatchQueue::main().asyncAfter(kToastDelay, [screen, key, ended = std::move(ended)] {
        ui::View* host = ui::Window::keyWindow().get();
        if (!host) {
            host = screen->view().get();
        }
        ui::Toast::Options options;
        options.duration = kToastSeconds;
        options.position = ui::ToastPosition::center;
        if (ended) {
            options.completion = [ended](bool) { ended(); };
        }
        ui::Toast::show(*host, localizedString(key), std::move(options));
    });
}

void BabySimilarResultVC::handleNoResult() {
    logEffectEvent(kResultEvent, "fail");
    FacialStaticsHelper::shared().logOperation("u000_face_result");
    std::weak_ptr<BabySimilarResultVC> weak = self();
    // The loading view and isRequesting stay up until the toast has ended, so no new batch can
    // start on a screen that is about to close.
    showToastLater("BP_Error_Occurred", [weak] {
        auto screen = weak.lock();
        if (!screen) {
            return;
        }
        // The locked pointer keeps the screen alive after the navigation stack lets go of it, so
        // the lines below can still use it. Without a navigation controller only the pop is
        // skipped.
        if (auto* navigation = screen->navigationController()) {
            (void)navigation->popViewController(true);
        }
        screen->finishLoading();
        screen->isRequesting = false;
        screen->removeLoadingView();
    });
}

// Reports a failure and leaves the screen open. It touches neither isRequesting nor the loading
// view, because one caller has not started a batch yet and the other clears both itself.
void BabySimilarResultVC::handleRequestFailure() {
    FacialStaticsHelper::shared().logOperation("u000_face_result");
    logEffectEvent(kResultEvent, "fail");
    showToastLater("BP_Network_Disconnected", nullptr);
}

void BabySimilarResultVC::finishLoading() {
    if (fullLoadingView) {
        const auto& bar = fullLoadingView->progressView();
        // The flag is set before the timer starts, so that the first tick already finds it.
        bar->startSecondAnimation = true;
        bar->startProgressTimer();
    }
    // closeResult reads this to decide whether to bring up the rating guide.
    hasRequestOnceSuccess = true;
}

// ---- save, retry and leave

void BabySimilarResultVC::saveNowTapped(std::optional<int> row, std::optional<gfx::Image> snapshot) {
    // The list is empty until a batch has delivered, so an early tap is dropped here. With three
    // cards, rows 0 to 2 pass.
    if (!row || *row < 0 || static_cast<std::size_t>(*row) >= cellDataSource.size()) {
        return;
    }
    const BabySimilarResultCellModel model = cellDataSource[static_cast<std::size_t>(*row)];
    const std::string ratio = model.similarRatio ? std::string(rawValue(*model.similarRatio)) : std::string();
    // Logged before the card's state is looked at. A tap on a card without a picture therefore
    // sends "savenow" first and then "retrynow" from retryTapped.
    logClick(kClickEvent, "savenow", moduleId(), ratio);
    if (model.status == CellState::retry) {
        if (model.similarRatio) {
            retryTapped(*model.similarRatio);
        }
    } else if (model.status == CellState::success) {
        saveImage(snapshot);
    }
}

void BabySimilarResultVC::retryTapped(BabySimilarRatio ratio) {
    logClick(kClickEvent, "retrynow");
    requestImages(std::vector<std::string>{std::string(rawValue(ratio))}, true);
}

// Serves both the single save and each step of saving all. A missing image or a failed save ends
// without a message; only success shows a toast.
void BabySimilarResultVC::saveImage(const std::optional<gfx::Image>& image) {
    if (!image) {
        return;
    }
    std::weak_ptr<BabySimilarResultVC> weak = self();
    PhotoSaveHelper::savePhotoToSysPhotos(
        image, [weak](std::optional<std::string>, std::optional<photos::PhotosError> error) {
            // The toast needs the main thread, so the answer is passed there, reduced to whether
            // it failed.
            foundation::dispatchToMain([weak, failed = error.has_value()] {
                auto screen = weak.lock();
                if (!screen || failed) {
                    return;
                }
                ui::Toast::show(*screen->view(), localizedString("Save_Successfully_Slogan"), kToastSeconds,
                                ui::ToastPosition::center);
            });
        });
}

void BabySimilarResultVC::retryAlertTapped() {
    logClick("f000_babysimilar_popshow", "");
    logClick(kClickEvent, "retry");
    showResultAlert();
}

void BabySimilarResultVC::showResultAlert() {
    const auto& alert = alertView();
    alert->configure(1, "BP_Baby_Customization_back_Alert", "", "Illegal_FeedBack_NotNow",
                     "BP_Featured_Extension_Alert_Confirm");
    auto& root = *view();
    root.addSubview(alert);
    // The same alert is used each time, so its constraints are made anew rather than added to
    // those of the last showing.
    alert->remakeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(root); });
}

void BabySimilarResultVC::onAlertNegative() {
    if (alertView_) {
        alertView_->removeFromSuperview();
    }
    logClick(kPopupClickEvent, "notnow");
}

void BabySimilarResultVC::onAlertPositive() {
    // The alert is a subview of this screen and goes away with it. Leaving this way does not pass
    // through closeResult, so neither its ad flag nor the rating guide is triggered.
    if (auto* navigation = navigationController()) {
        (void)navigation->popViewController(true);
    }
    logClick(kPopupClickEvent, "confirm");
}

void BabySimilarResultVC::saveAllAction() {
    saveAll();
}

void BabySimilarResultVC::saveAll() {
    logClick(kClickEvent, "saveall", moduleId());
    saveAllImages(cellDataSource);
}

void BabySimilarResultVC::showLoadingBox() {
    const auto& box = LoadingView::shared();
    box->setFrame(view()->bounds());
    // The box is placed by its frame and not by constraints, so the mask is what makes it follow a
    // change of the view's size.
    box->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    view()->addSubview(box);
    view()->bringSubviewToFront(box.get());
    box->messageLabel()->setHidden(true);
    box->activityIndicator()->startAnimating();
}

void BabySimilarResultVC::hideLoadingBox() {
    const auto& box = LoadingView::shared();
    box->activityIndicator()->stopAnimating();
    box->removeFromSuperview();
}

// Takes the cards by value, so a retry that rebuilds cellDataSource during the run does not change
// what is saved.
void BabySimilarResultVC::saveAllImages(std::vector<BabySimilarResultCellModel> models) {
    std::weak_ptr<BabySimilarResultVC> weak = self();
    foundation::DispatchQueue::main().async([weak] {
        if (auto screen = weak.lock()) {
            screen->showLoadingBox();
        }
    });
    // One queue per run, kept by the run until it ends. Each step waits the pause on the clock,
    // then renders and starts the save of one picture in a single main-queue turn, so a run side
    // by side with another one cannot snapshot the other's picture.
    auto state = std::make_shared<SaveRun>();
    state->queue = foundation::DispatchQueue::makeSerial(kSaveQueueLabel);
    for (const auto& model : models) {
        // Cards without a picture are left out, and both lists grow together so that one index
        // serves both. With "0.5" missing, two pictures remain; they are saved after about 0.2 and
        // 0.4 seconds, and the step at about 0.6 finds nothing left and ends the run.
        if (model.babyImage) {
            state->pictures.push_back(*model.babyImage);
            state->ratios.push_back(model.similarRatio);
        }
    }
    state->queue->asyncAfter(kSavePause, [weak, state] { saveNextPicture(weak, state); });
}

// One step of a run, executed on the run's own serial queue. It must not be called on the main
// thread, because the synchronous hop below would then wait for itself.
void BabySimilarResultVC::saveNextPicture(const std::weak_ptr<BabySimilarResultVC>& weak,
                                          const std::shared_ptr<SaveRun>& run) {
    if (weak.expired()) {
        // A pending step holds the run, and the run holds its queue. Letting go of the queue here
        // ends that tie.
        run->queue = nullptr;
        return;
    }
    bool rendered = false;
    if (run->next < run->pictures.size()) {
        // Being synchronous, it allows the captures by reference: rendered and run outlive the
        // block. It also keeps next unchanged while the main thread reads it.
        foundation::DispatchQueue::main().sync([&] {
            auto screen = weak.lock();
            if (!screen) {
                return;
            }
            const auto& render = screen->aiResultRenderView();
            render->configure(run->pictures[run->next], run->ratios[run->next], screen->paramModel.fatherImg,
                              screen->paramModel.momImg);
            // Applies the new picture's layout at once, since the snapshot is taken in the same
            // turn and would otherwise show the earlier layout.
            render->layoutIfNeeded();
            auto image = render->renderToImage(ui::Screen::scale());
            if (!image) {
                return;
            }
            // Says that the picture was rendered, not that it was saved. The save finishes on its
            // own, and its failure does not stop the run.
            rendered = true;
            screen->saveImage(image);
        });
    }
    if (!rendered) {
        // The last picture is saved, or one would not render: the run ends here.
        foundation::DispatchQueue::main().async([weak] {
            if (auto screen = weak.lock()) {
                screen->hideLoadingBox();
            }
        });
        run->queue = nullptr;
        return;
    }
    ++run->next;
    run->queue->asyncAfter(kSavePause, [weak, run] { saveNextPicture(weak, run); });
}

void BabySimilarResultVC::closeResult() {
    logClick(kClickEvent, "close");
    // Set before the pop, so that it is already in place when the screen underneath comes back.
    AdManager::shared().showIntersAdBackResult = true;
    if (hasRequestOnceSuccess) {
        // Nothing of the screen is held: it has gone by then.
        foundation::DispatchQueue::main().asyncAfter(kRatingDelay, [] {
            GradeUtil::shared().tab = kRatingTab;
            (void)GradeUtil::shared().canShowGradeGuide(kRatingTab, IllegalGradeType::NoramlIllegalGrade,
                                                        nullptr);
        });
    }
    if (auto* navigation = navigationController()) {
        (void)navigation->popViewController(true);
    }
}

// ---- the banner

void BabySimilarResultVC::showBannerIfAllowed() {
    auto& banners = BannerAdsManager::shared();
    // One banner at a time, and none under a presented controller. canRequestBannerAds is lowered
    // when the banner is hidden, and nothing in this class raises it again, so a hidden banner is
    // not requested anew on this screen.
    if (!banners.canLoadBanner(BannerADType::InsidePage) || bannerV || presentedViewController() ||
        !canRequestBannerAds) {
        return;
    }
    auto banner =
        banners.showBannerAd(std::static_pointer_cast<BannerViewDelegate>(self()), BannerADType::InsidePage);
    if (!banner) {
        return;
    }
    banner->enterType = ADEnterType::InsidePage_Banner;
    // The screen holds the banner and the banner holds these callbacks, so they must not hold the
    // screen in return.
    std::weak_ptr<BabySimilarResultVC> weak = self();
    banner->toggleHiddenCallBack = [weak](bool hidden) {
        if (auto screen = weak.lock()) {
            screen->bannerToggleHidden(hidden);
        }
    };
    banner->closeBtnActionCallBack = [weak](const std::string&) {
        if (auto screen = weak.lock()) {
            screen->bannerClosed();
        }
    };
    // Both the superview and bannerV must be set before layOutBanner, which returns early if
    // either is missing.
    view()->addSubview(banner);
    bannerV = banner;
    layOutBanner(false);
}

void BabySimilarResultVC::layOutBanner(bool belowScreen) {
    if (!bannerV || !bannerV->superview()) {
        return;
    }
    auto& root = *view();
    // A positive offset points down: 54 puts the banner, itself 54 high, just under the lower
    // edge. When it is shown, a screen 812 or more high lifts it by 20, while one of 667 leaves it
    // flush with the edge.
    const double bottom = belowScreen                                      ? kBannerHeight
                          : ui::Screen::size().height >= kTallScreenHeight ? -kTallBannerInset
                                                                           : 0;
    bannerV->remakeConstraints([&](ConstraintMaker& make) {
        make.bottom().equalTo(root).offset(bottom);
        make.left().right().equalTo(root);
        make.height().equalTo(kBannerHeight);
    });
}

void BabySimilarResultVC::bannerDidLoad() {
    // The load can be reported while showBannerAd is still running and bannerV is not set. Nothing
    // is lost then, because showBannerIfAllowed lays the banner out itself.
    if (!bannerV) {
        return;
    }
    bannerV->setHidden(false);
    layOutBanner(false);
}

// Acts on hiding only. The banner is moved below the screen but not released, and bannerV stays
// set.
void BabySimilarResultVC::bannerToggleHidden(bool hidden) {
    if (!hidden || !bannerV) {
        return;
    }
    canRequestBannerAds = false;
    layOutBanner(true);
}

void BabySimilarResultVC::destroyBanners() {
    BannerAdsManager::shared().releaseBanners(bannerV);
}

// Closing releases the banner and, unlike hiding, leaves canRequestBannerAds as it is.
void BabySimilarResultVC::bannerClosed() {
    destroyBanners();
}
