/*
 * Builds the waiting cover and ties its progress bar to the caller's completion block. make()
 * creates the view first and lays out its parts afterwards; show() then adds the photos, the
 * block, the window and the fade, and starts the bar last. At the end of the request run the bar
 * calls progressButtonRequestDidFinish(), which runs the block. Entering or leaving a window plays
 * or pauses the two animations but does not touch the bar's timer.
 */
#include "Classes/Facial/BabySimilar/View/BabySimilarLoadingView.h"

#include "Classes/Facial/BabySimilar/View/BabySimilarStyle.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ScreenScale.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

// With no key window the view is still built and its bar started, but nothing here except the
// returned pointer then keeps it alive.
std::shared_ptr<BabySimilarLoadingView> BabySimilarLoadingView::show(
    const std::optional<gfx::Image>& fatherImage,
    const std::optional<gfx::Image>& motherImage,
    bool animated,
    std::function<void()> requestFinish) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto view = make(ui::Screen::bounds());
    // make() has already started the parents' animation without an image folder, so play() set no
    // picture source and this one stays in place.
    view->parentsAnimationView_->setParentImages(fatherImage, motherImage);
    // The fade's starting value. When not animated the view is already at 1, and the zero-length
    // animation below changes nothing.
    view->setAlpha(animated ? 0 : 1);
    view->requestFinishBlock = std::move(requestFinish);
    if (auto window = ui::Window::keyWindow()) {
        window->addSubview(view);
    }
    // The fade holds the view weakly, so a cover dropped during the 0.3 s is not kept alive by its
    // own animation.
    std::weak_ptr<BabySimilarLoadingView> weak = view;
    ui::View::animate(animated ? kFadeInSeconds : 0, [weak] {
        if (auto shown = weak.lock()) {
            shown->setAlpha(1);
        }
    });
    view->progressView()->startProgressTimer();
    return view;
}

std::shared_ptr<BabySimilarLoadingView> BabySimilarLoadingView::make(const gfx::Rect& frame) {
    auto view = ui::make<BabySimilarLoadingView>(Key{}, frame);
    // The title bar and the bar hold the view weakly as their delegate, so they are wired once it
    // is owned.
    view->setupSubviews();
    return view;
}

// These two parts are made here because setupSubviews() uses the members directly, while the other
// parts are made by their accessors on first use.
BabySimilarLoadingView::BabySimilarLoadingView(Key, const gfx::Rect& frame) : View(frame) {
    parentsAnimationView_ = ui::make<BabySimilarAnimationView>();
    scrollAnimationView_ = ui::LottieAnimationView::named(kScrollAnimationName);
    scrollAnimationView_->setLoopMode(ui::LottieLoopMode::loop);
    scrollAnimationView_->setBackgroundBehavior(ui::LottieBackgroundBehavior::pauseAndRestore);
}

const std::shared_ptr<ui::ImageView>& BabySimilarLoadingView::bgView() {
    if (!bgView_) {
        bgView_ = ui::make<ui::ImageView>(ui::imageNamed("bg"));
    }
    return bgView_;
}

const std::shared_ptr<CustomNavView>& BabySimilarLoadingView::navView() {
    if (!navView_) {
        // When the nib gives no view, a plain one takes its place. Its label or button may then be
        // absent, hence the checks below.
        navView_ = CustomNavView::loadFromNib(this);
        if (!navView_) {
            navView_ = ui::make<CustomNavView>();
        }
        if (auto title = navView_->titleLab()) {
            title->setText(localizedString("babySimilar_title"));
            title->setTextColor(ColorExtension::initWithHex("#ffffff"));
            title->setFont(babysimilar::font("GothamRounded-Book", 18));
        }
        navView_->setDel(std::static_pointer_cast<BabySimilarLoadingView>(sharedView()));
        if (auto back = navView_->leftBtn()) {
            back->setHidden(true);
        }
        navView_->setBackgroundColor(gfx::colors::clear);
    }
    return navView_;
}

// The bar is set up completely before anyone can start it, because the display link fixes its mode
// from `type` at the start. A run in normal mode would end in progressButtonDidFinish(), which
// this view ignores, and requestFinishBlock would not run.
const std::shared_ptr<BabySimilarProgressButton>& BabySimilarLoadingView::progressView() {
    if (!progressView_) {
        progressView_ = ui::make<BabySimilarProgressButton>();
        progressView_->setBackgroundColor(gfx::colors::clear);
        progressView_->type = ProgressType::Progress_Request;
        progressView_->normalStep = kRequestNormalStep;
        progressView_->isBackflow = false;
        progressView_->delegate = std::static_pointer_cast<BabySimilarLoadingView>(sharedView());
        progressView_->prepareProgress();
    }
    return progressView_;
}

// Parts are added from back to front, so later ones lie over earlier ones. Each is added before
// its constraints are made, and those refer only to this view or to siblings added earlier: the
// parents' animation and the bar both need the scroll animation in place.
void BabySimilarLoadingView::setupSubviews() {
    setBackgroundColor(gfx::colors::white);
    addSubview(bgView());
    bgView_->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });

    addSubview(navView());
    navView_->makeConstraints([&](ConstraintMaker& make) { make.left().top().right().equalTo(*this); });

    addSubview(scrollAnimationView_);
    scrollAnimationView_->makeConstraints([&](ConstraintMaker& make) {
        // Centre and left edge together fix the full width, and the height follows from it: 375
        // wide gives 256 high.
        make.center().equalTo(*this);
        make.left().equalTo(*this);
        make.height().equalTo(scrollAnimationView_->width()).multipliedBy(kScrollAspect);
    });
    scrollAnimationView_->play();

    addSubview(parentsAnimationView_);
    parentsAnimationView_->makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(*this);
        make.left().equalTo(*this);
        // The middle sits on the scroll animation's lower edge. At 375 wide the parents' animation
        // is 100 high, 50 above that edge and 50 below.
        make.centerY().equalTo(scrollAnimationView_->bottom());
        make.height().equalTo(parentsAnimationView_->width()).multipliedBy(kParentsAspect);
    });
    parentsAnimationView_->setHidden(false);
    parentsAnimationView_->play(kParentsAnimationName);

    addSubview(progressView());
    // On a 375-point screen this is 63 points between the bar's bottom and the scroll animation's
    // top; the negative offset moves the bar up.
    const double gap = kBarAboveScroll * ui::Screen::size().width;
    progressView_->makeConstraints([&](ConstraintMaker& make) {
        make.bottom().equalTo(scrollAnimationView_->top()).offset(-gap);
        make.centerX().equalTo(*this);
        make.width().equalTo(static_cast<double>(screenScaled(kBarWidth)));
    });
}

// Called after the view is added and after it is removed; window() is null in the second case.
void BabySimilarLoadingView::didMoveToWindow() {
    View::didMoveToWindow();
    const auto& parents = parentsAnimationView_->animationView();
    if (window()) {
        scrollAnimationView_->play();
        parents->play();
    } else {
        scrollAnimationView_->pause();
        parents->pause();
    }
}

void BabySimilarLoadingView::progressButtonRequestDidFinish() {
    if (requestFinishBlock) {
        // The block usually removes this view; keep it alive until the call returns.
        auto keep = sharedView();
        // The call goes through a copy, so a block that clears or replaces requestFinishBlock does
        // not destroy the function while it is running.
        auto block = requestFinishBlock;
        block();
    }
}
