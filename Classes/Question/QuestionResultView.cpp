/*
 * Shows the result picture above save, like and share buttons and turns touches into calls on a
 * delegate. Waking loads the layout first, because the outlets are empty until then, and
 * afterwards hooks up the lock and the picture's tap, may start a looping tip and lays a veil on
 * the picture. The bar's gradient and the bubble's outline follow in a later turn of the main run
 * loop. The picture arrives separately through setResultImage, which also sets the bubble's
 * height. The lock state comes from the shared QuestionDataManager, and user defaults remember
 * that the tip was shown.
 */
#include "Classes/Question/QuestionResultView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionBubble.h"
#include "Classes/Question/QuestionDataManager.h"
#include "Classes/Question/QuestionGradeHooks.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "Extensions/ViewExtension.h"
#include "analytics/QuestionStaticsHelper.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/layout/ConstraintMaker.h"
#include "statistics/ATDeviceInfo.h"

using ui::layout::ConstraintMaker;

namespace {
constexpr double kBarHeight = 50;
// Picture height until setResultImage gets a bitmap it can measure; with the bar the bubble then
// stands 200 + 50 = 250 high.
constexpr double kInitialImageHeight = 200;
// The tip's box is measured from the bubble's top right corner. It spans 110 to 200 downwards, so
// it ends level with the bottom of a picture at its initial height.
constexpr double kTipTop = 110;
constexpr double kTipRight = 10;
constexpr gfx::Size kTipSize{70, 90};
}  // namespace

QuestionResultView::~QuestionResultView() = default;

// The bubble: the picture on top, the button bar under it, the lock over both.
void QuestionResultView::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto content = file.make<ui::View>(gfx::Rect(0, 0, 282, kInitialImageHeight + kBarHeight));
    auto container = file.make<ui::View>();
    auto picture = file.make<ui::ImageView>();
    picture->setContentMode(ui::ContentMode::scaleAspectFill);
    picture->setClipsToBounds(true);
    auto bar = file.make<ui::View>();
    auto save = file.make<ui::Button>();
    save->setImage(ui::imageNamed("question_save"));
    auto like = file.make<ui::Button>();
    like->setImage(ui::imageNamed("question_like"));
    // Shown once like() marks the button as selected.
    like->setImage(ui::imageNamed("question_like_selected"), ui::ControlState::selected);
    auto share = file.make<ui::Button>();
    share->setImage(ui::imageNamed("question_share"));
    auto unlock = file.make<QuestionUnlockView>();

    content->addSubview(container);
    container->addSubview(picture);
    container->addSubview(bar);
    for (const auto& button : {save, like, share}) {
        bar->addSubview(button);
    }
    // Later subviews lie on top, so the lock has to be added last to cover both the picture and
    // the bar.
    container->addSubview(unlock);

    container->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*content); });
    // Kept outside the block so the height constraint can be connected as "bannerH" and changed
    // later.
    ui::layout::LayoutConstraint imageHeight;
    picture->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*container);
        imageHeight = make.height().equalTo(kInitialImageHeight).constraint();
    });
    bar->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(picture->bottom());
        make.left().right().bottom().equalTo(*container);
        make.height().equalTo(kBarHeight);
    });
    save->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{44, 44});
        make.centerY().equalTo(*bar);
        // The factors 1/3, 1 and 5/3 of the bar's middle centre the buttons in three equal
        // columns. On a bar 282 wide the middle is 141, which puts them at 47, 141 and 235.
        make.centerX().equalTo(*bar).multipliedBy(1.0 / 3);
    });
    like->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{44, 44});
        make.center().equalTo(*bar);
    });
    share->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{44, 44});
        make.centerY().equalTo(*bar);
        make.centerX().equalTo(*bar).multipliedBy(5.0 / 3);
    });
    unlock->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*container); });

    if (auto owner = file.ownerAs<QuestionResultView>()) {
        save->addTarget(owner, &QuestionResultView::downClick, ui::ControlEvents::touchUpInside);
        like->addTarget(owner, &QuestionResultView::likeClick, ui::ControlEvents::touchUpInside);
        share->addTarget(owner, &QuestionResultView::shareClick, ui::ControlEvents::touchUpInside);
    }
    file.connect("btnParent", bar);
    file.connect("likeButton", std::shared_ptr<ui::View>(like));
    file.connect("saveButton", std::shared_ptr<ui::View>(save));
    file.connect("shareButton", std::shared_ptr<ui::View>(share));
    file.connect("contentIv", std::shared_ptr<ui::View>(picture));
    file.connect("container", container);
    file.connect("unlockV", std::shared_ptr<ui::View>(unlock));
    file.connect("bannerH", imageHeight);
    file.addTopLevelObject(content);
}

void QuestionResultView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("btnParent", btnParent_);
    binder.outlet("likeButton", likeButton_);
    binder.outlet("saveButton", saveButton_);
    binder.outlet("shareButton", shareButton_);
    binder.outlet("contentIv", contentIv_);
    binder.outlet("container", container_);
    binder.outlet("unlockV", unlockV_);
    // Unlike the others this is a constraint, not a view; setResultImage resizes the bubble
    // through it.
    binder.outlet("bannerH", bannerH_);
}

void QuestionResultView::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    View::awakeFromNib();
    loadNibContent();
    if (auto unlock = unlockV()) {
        // This is how onUnlockSuccess gets called. sharedView() yields the base type, hence the
        // cast.
        unlock->setDelegate(std::static_pointer_cast<QuestionResultView>(sharedView()));
    }
    if (auto picture = contentIv()) {
        // The picture must accept touches, or the tap recognizer added below would hear nothing.
        picture->setUserInteractionEnabled(true);
        // For this phone type the picture is stretched to its box instead of being cropped to fill
        // it.
        if (ATDeviceInfo::phoneType() == 2) {
            picture->setContentMode(ui::ContentMode::scaleToFill);
        }
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(std::static_pointer_cast<QuestionResultView>(sharedView()),
                       &QuestionResultView::imageClickWithSender);
        picture->addGestureRecognizer(tap);
    }
    // Needs the container outlet, so it cannot move ahead of loadNibContent.
    showTipAnimationIfNeeded();
    // Darkens the picture slightly: at 0.12 black, a full white of 1.0 shows as 0.88. As a subview
    // of the picture it leaves the bar and the tip untouched.
    if (auto picture = contentIv()) {
        auto veil = ui::make<ui::ImageView>();
        veil->setBackgroundColor(gfx::Color{0, 0, 0, 0.12});
        picture->addSubview(veil);
        veil->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*picture); });
    }
}

// Loads the content at most once; the flag is set before the load, so a load that yields nothing
// is not tried again.
void QuestionResultView::loadNibContent() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (loaded_) {
        return;
    }
    loaded_ = true;
    questionfile::registerQuestionInterfaceFiles();
    auto content = ui::InterfaceFile::load(kInterfaceFileName, this).first<ui::View>();
    if (!content) {
        return;
    }
    content->setFrame(bounds());
    if (auto unlock = unlockV()) {
        // The lock is set before the content is added, so the bubble first appears in the right
        // state.
        unlock->setLocked(QuestionDataManager::shared()->isResultLocked());
    }
    addSubview(content);
    content->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
    // Posted so that the gradient and the mask are applied after the content has been added and
    // pinned.
    styling_ = foundation::RunLoop::main().post([this] { styleButtonBar(); });
}

void QuestionResultView::styleButtonBar() {
    if (auto bar = btnParent()) {
        // The gradient runs straight down the middle, from the first colour at the top to the
        // second at the bottom.
        ViewExtension::insertGradientLayer(*bar, "#3532A1", "#2F2881", {0.5, 0}, {0.5, 1});
    }
    maskBubble();
}

void QuestionResultView::maskBubble() {
    if (auto bubble = container()) {
        QuestionBubble::mask(*bubble);
    }
}

// Fits the height to the bitmap's aspect ratio at the width left after the inset. With 300 points
// left, a 600 by 900 bitmap gives 300 * 900 / 600 = 450, and the bar adds 50. Passing no image
// clears the picture but keeps the height.
void QuestionResultView::setResultImage(std::optional<gfx::Image> image) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // A bitmap without width has no aspect ratio to follow: the height stays as it was.
    if (image && image->pixelWidth() > 0 && bannerH_) {
        (void)bannerH_.setConstant((ui::Screen::size().width - kImageWidthInset) * image->pixelHeight() /
                                   image->pixelWidth());
    }
    if (auto picture = contentIv()) {
        // The image is moved away here, so its size has to be read before this step.
        picture->setImage(std::move(image));
    }
}

// Shows the tip one time across launches. The early returns for a locked result, a missing
// animation or a missing container leave the flag unset, so a later bubble can still show it.
void QuestionResultView::showTipAnimationIfNeeded() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& defaults = foundation::UserDefaults::standard();
    if (defaults.boolForKey(USE_DEFAULT_SHOW_TEST_RESULT_TIPS)) {
        return;
    }
    if (QuestionDataManager::shared()->isResultLocked()) {
        return;
    }
    if (!aniView_) {
        auto view = ui::LottieAnimationView::named(kTipAnimationName);
        if (!view || !view->animation()) {
            return;
        }
        // The tip lies over the picture, so it must let taps through to it.
        view->setUserInteractionEnabled(false);
        aniView_ = std::move(view);
    }
    auto bubble = container();
    if (!bubble) {
        return;
    }
    bubble->addSubview(aniView_);
    aniView_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*bubble).offset(kTipTop);
        make.right().equalTo(*bubble).offset(-kTipRight);
        make.size().equalTo(kTipSize);
    });
    aniView_->setLoopMode(ui::LottieLoopMode::loop);
    aniView_->play();
    // The observer holds the view weakly, so waiting for the notification does not keep the bubble
    // alive.
    std::weak_ptr<QuestionResultView> weak = std::static_pointer_cast<QuestionResultView>(sharedView());
    // A running animation stops when the app goes to the background; this starts it again on
    // return.
    becameActive_ = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::UIApplicationDidBecomeActiveNotification, [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) {
                self->appDidBecome();
            }
        });
    // Set as soon as the tip starts playing, not when the user taps the picture.
    defaults.set(USE_DEFAULT_SHOW_TEST_RESULT_TIPS, true);
}

void QuestionResultView::appDidBecome() {
    if (aniView_) {
        aniView_->play();
    }
}

// The event is logged only if a delegate was there to open the viewer, while the tip goes away on
// the first tap either way.
void QuestionResultView::imageClickWithSender(ui::TapGestureRecognizer&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto d = delegate()) {
        d->openResultDetail();
        QuestionStaticsHelper::shared().logEvent("c000_test_result");
    }
    if (aniView_) {
        aniView_->removeFromSuperview();
    }
}

// Without a delegate nothing is saved, and no event is logged.
void QuestionResultView::downClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto d = delegate()) {
        d->saveResultImageToAlbum();
        QuestionStaticsHelper::shared().logEvent("c000_test_save");
    }
}

void QuestionResultView::likeClick(ui::Control&) {
    like();
}

// Liking goes one way: the button stays selected and takes no more taps. That happens before the
// delegate check, so the button changes even when nobody is there to receive the like.
void QuestionResultView::like() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto button = likeButton()) {
        button->setSelected(true);
        button->setUserInteractionEnabled(false);
    }
    auto d = delegate();
    if (!d) {
        return;
    }
    auto& grade = QuestionGradeHooks::shared();
    grade.rateLikeClick("3");
    d->setIsLiked(true);
    // The second event is sent only when the hooks report that the system's rating prompt was
    // scheduled.
    if (grade.systemGradeScheduled(false)) {
        grade.systemRateEvent("1", "3");
    }
}

void QuestionResultView::shareClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto d = delegate()) {
        d->shareResultImage();
    }
}

void QuestionResultView::onUnlockSuccess() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto unlock = unlockV()) {
        unlock->setHidden(true);
    }
    // Without a delegate the shared flag stays as it was, though the lock is still hidden and the
    // toast still appears.
    if (delegate()) {
        QuestionDataManager::shared()->showResultCell = true;
    }
    ui::Toast::show(*this, localizedString(kUnlockToastKey), 3, ui::ToastPosition::center);
}
