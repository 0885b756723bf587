/*
 * Lays a quiz result out in a view tree described in code, measures its texts, sizes the scroll
 * view to the sum and draws it into one image. renderResult() calls makeRender(), which loads the
 * tree, hands it the answer and has configure() fill it; once the banner is settled, snapshot()
 * draws and finish() reports. The drawing is posted to the main queue, so it runs after
 * makeRender() has completed the layout. snapshotScheduled_ keeps the paths that post a drawing
 * down to one, and finished_ lets the callback go out once. The posted blocks hold the view
 * strongly, because no superview does.
 */
#include "Classes/Question/QuestionToImageView.h"

#include <limits>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionDataManager.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "Extensions/StringFormatExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

// Height over width: a banner 414 wide is 204 high, one 375 wide about 184.8.
constexpr double kBannerRatio = 408.0 / 828.0;
constexpr double kTitleInset = 30;    // W - 60 for the result's title
constexpr double kContentInset = 24;  // W - 48 for its text
constexpr double kBannerToTitle = 24;
constexpr double kTitleToContent = 16;
constexpr double kContentToBottom = 20;
// What kGaps leaves after the three gaps above: 80 - 24 - 16 - 20 = 20. No constraint ties the
// closing block to the root's lower edge, so this rest becomes empty space beneath it, and a
// larger gap above eats into it unless kGaps grows too.
constexpr double kBottomMargin =
    QuestionToImageView::kGaps - kBannerToTitle - kTitleToContent - kContentToBottom;

double screenWidth() {
    return ui::Screen::size().width;
}

}  // namespace

// The scroll view is what gets drawn; everything else sits in its content view, whose height is the
// sum of the parts and the gaps.
void QuestionToImageView::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    // The 375 and 812 used here and in the constraints are starting values: awakeFromNib()
    // replaces the root's width, configure() its height and the sizes of banner, title and
    // content. Only bottomH keeps the value given here.
    auto view = file.make<QuestionToImageView>();
    view->setFrame({0, 0, 375, 812});
    auto scroll = file.make<ui::ScrollView>();
    auto root = file.make<ui::View>();
    auto banner = file.make<ui::ImageView>();
    banner->setContentMode(ui::ContentMode::scaleAspectFill);
    banner->setClipsToBounds(true);
    auto topName = file.make<ui::Label>();
    topName->setNumberOfLines(2);
    topName->setFont(WidgetStyle::appFont(18));
    topName->setTextColor(gfx::Color{1, 1, 1, 1});
    auto title = file.make<ui::Label>();
    title->setNumberOfLines(0);
    title->setFont(WidgetStyle::appFont(20));
    title->setTextColor(WidgetStyle::hexColor("FFD535"));
    title->setTextAlignment(gfx::TextAlignment::center);
    auto content = file.make<ui::Label>();
    content->setNumberOfLines(0);
    content->setFont(WidgetStyle::appFont(15));
    content->setTextColor(gfx::Color{1, 1, 1, 1});
    auto bottom = file.make<ui::View>();
    auto intro = file.make<ui::Label>();
    intro->setNumberOfLines(0);
    intro->setTextAlignment(gfx::TextAlignment::center);
    auto mask = file.make<ui::View>();
    mask->setBackgroundColor(WidgetStyle::hexColor("2F2881", 0.92));

    view->addSubview(scroll);
    scroll->addSubview(root);
    // Siblings added later are drawn over earlier ones, so the mask has to come after the content
    // it covers.
    for (const auto& part :
         std::initializer_list<std::shared_ptr<ui::View>>{banner, title, content, mask, bottom}) {
        root->addSubview(part);
    }
    banner->addSubview(topName);
    bottom->addSubview(intro);

    scroll->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*view); });
    // Handles to the constraints whose constants change later; they are connected as outlets
    // below, so that configure() can adjust them in place instead of adding competing constraints.
    ui::layout::LayoutConstraint rootW, rootH, bannerW, bannerH, titleH, contentH, bottomH;
    root->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().equalTo(*scroll);
        rootW = make.width().equalTo(375.0).constraint();
        rootH = make.height().equalTo(812.0).constraint();
    });
    banner->makeConstraints([&](ConstraintMaker& make) {
        make.top().centerX().equalTo(*root);
        bannerW = make.width().equalTo(375.0).constraint();
        bannerH = make.height().equalTo(375 * kBannerRatio).constraint();
    });
    topName->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*banner).offset(kTitleInset);
        make.right().equalTo(*banner).offset(-kTitleInset);
        make.bottom().equalTo(*banner).offset(-14);
    });
    title->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(banner->bottom()).offset(kBannerToTitle);
        make.left().equalTo(*root).offset(kTitleInset);
        make.right().equalTo(*root).offset(-kTitleInset);
        titleH = make.height().equalTo(24.0).constraint();
    });
    content->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(title->bottom()).offset(kTitleToContent);
        make.left().equalTo(*root).offset(kContentInset);
        make.right().equalTo(*root).offset(-kContentInset);
        contentH = make.height().equalTo(100.0).constraint();
    });
    // Covers the lower half of the text and half of the gap under it. With a text 200 high the
    // mask is 100 + 10 = 110 high and ends 10 above the closing block.
    mask->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content->centerY());
        make.bottom().equalTo(content->bottom()).offset(kContentToBottom / 2);
        make.left().right().equalTo(*root);
    });
    bottom->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content->bottom()).offset(kContentToBottom);
        make.left().right().equalTo(*root);
        bottomH = make.height().equalTo(kBottomHeight).constraint();
    });
    intro->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*bottom).offset(kContentInset);
        make.right().equalTo(*bottom).offset(-kContentInset);
        make.centerY().equalTo(*bottom);
    });
    (void)kBottomMargin;

    file.connect(view, "rootV", root);
    file.connect(view, "scrollV", std::shared_ptr<ui::View>(scroll));
    file.connect(view, "bannerV", std::shared_ptr<ui::View>(banner));
    file.connect(view, "topNameL", std::shared_ptr<ui::View>(topName));
    file.connect(view, "titleL", std::shared_ptr<ui::View>(title));
    file.connect(view, "contentL", std::shared_ptr<ui::View>(content));
    file.connect(view, "appIntroduceL", std::shared_ptr<ui::View>(intro));
    file.connect(view, "imageAlphaMaskView", mask);
    file.connect(view, "rootW", rootW);
    file.connect(view, "rootH", rootH);
    file.connect(view, "bannerW", bannerW);
    file.connect(view, "bannerH", bannerH);
    file.connect(view, "titleH", titleH);
    file.connect(view, "contentH", contentH);
    file.connect(view, "bottomH", bottomH);
    file.addTopLevelObject(view);
}

// Each name must match the one connected in buildInterfaceFile(). The views are bound weakly,
// since the view tree owns them, which is why every accessor can return null and is checked before
// use.
void QuestionToImageView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("rootV", rootV_);
    binder.outlet("scrollV", scrollV_);
    binder.outlet("bannerV", bannerV_);
    binder.outlet("topNameL", topNameL_);
    binder.outlet("titleL", titleL_);
    binder.outlet("contentL", contentL_);
    binder.outlet("appIntroduceL", appIntroduceL_);
    binder.outlet("imageAlphaMaskView", imageAlphaMaskView_);
    binder.outlet("rootW", rootW_);
    binder.outlet("rootH", rootH_);
    binder.outlet("bannerW", bannerW_);
    binder.outlet("bannerH", bannerH_);
    binder.outlet("titleH", titleH_);
    binder.outlet("contentH", contentH_);
    binder.outlet("bottomH", bottomH_);
}

// Takes the width of the screen, not of the frame handed to makeRender(). configure() measures the
// texts against the same width, so the measured heights fit the way the lines wrap.
void QuestionToImageView::awakeFromNib() {
    View::awakeFromNib();
    if (rootW_) {
        (void)rootW_.setConstant(screenWidth());
    }
    // The background sits on the scroll view's own layer because snapshot() renders just that
    // view; on the outer view it would be absent from the picture.
    if (auto scroll = scrollV()) {
        scroll->layer().setContents(ui::imageNamed(kBackgroundImageName));
        scroll->layer().setContentsGravity(gfx::ContentMode::scaleAspectFill);
    }
}

// Returns null when the interface file yields no view, and the callback is then not called from
// here: renderResult() does that itself.
std::shared_ptr<QuestionToImageView> QuestionToImageView::makeRender(
    std::shared_ptr<QuestionAnswerModel> answer,
    Callback callback,
    bool showMask,
    const gfx::Rect& frame) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto view = questionfile::loadFirst<QuestionToImageView>(kInterfaceFileName);
    if (!view) {
        return nullptr;
    }
    if (!showMask) {
        if (auto mask = view->imageAlphaMaskView()) {
            mask->setHidden(true);
        }
    }
    // The callback and the answer must be in place before configure(), which returns at once
    // without an answer and otherwise starts the work that ends in the callback.
    view->setFrame(frame);
    view->callback = std::move(callback);
    view->answerModel = std::move(answer);
    view->configure();
    // Forces the layout pass now, so the constants set by configure() have taken effect before the
    // posted drawing runs.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    return view;
}

void QuestionToImageView::renderResult(std::shared_ptr<QuestionAnswerModel> answer,
                                       Callback callback,
                                       bool showMask,
                                       const gfx::Rect& frame) {
    // The callback is copied, not moved, because the branch below still needs it when no view
    // could be made.
    auto view = makeRender(std::move(answer), callback, showMask, frame);
    if (!view) {
        // Nothing to draw with: the caller still hears once.
        foundation::DispatchQueue::main().async([callback] {
            if (callback) {
                callback(std::nullopt);
            }
        });
        return;
    }
    // Without a result there is nothing to wait for: the layout is drawn as it stands.
    if (!view->answerModel) {
        view->scheduleSnapshot();
    }
}

// Fills the tree in a fixed order: banner, texts, measured heights, then the total. Without an
// answer it changes nothing and schedules no drawing, which leaves that to renderResult().
void QuestionToImageView::configure() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!answerModel) {
        return;
    }
    const double w = screenWidth();
    if (bannerW_) {
        (void)bannerW_.setConstant(w);
    }
    if (bannerH_) {
        (void)bannerH_.setConstant(w * kBannerRatio);
    }
    // The banner and its title come from the quiz the shared manager holds at this moment, not
    // from the answer; without a quiz the placeholder and an empty title are used.
    const auto quiz = QuestionDataManager::shared()->quizModel;
    auto self = std::static_pointer_cast<QuestionToImageView>(sharedView());
    if (auto banner = bannerV()) {
        if (quiz && quiz->localOvrviewImg) {
            // Copied so that the block draws this picture even if the manager has moved on to
            // another quiz by the time it runs.
            auto stored = *quiz->localOvrviewImg;
            foundation::DispatchQueue::main().async([self, stored] {
                if (auto b = self->bannerV()) {
                    b->setImage(stored);
                }
                self->snapshot();
            });
            // The block above draws by itself; marking it here keeps a later scheduleSnapshot()
            // from posting a second drawing.
            snapshotScheduled_ = true;
        } else if (quiz && !quiz->overviewImg.empty()) {
            // The completion ignores its arguments, so a failed download leads to a drawing as
            // well. It goes through scheduleSnapshot() so that even a completion arriving during
            // this call draws only after the texts below are set.
            ui::setImageWithURL(
                *banner, quiz->overviewImg, ui::imageNamed(kPlaceholderImageName), {},
                [self](const auto&, const auto&, auto, const auto&) { self->scheduleSnapshot(); });
        } else {
            banner->setImage(ui::imageNamed(kPlaceholderImageName));
            scheduleSnapshot();
        }
    }
    if (auto topName = topNameL()) {
        questionfile::setLineHeightText(*topName, quiz ? quiz->title : std::string(),
                                        gfx::TextAlignment::center);
        topName->setTextAlignment(gfx::TextAlignment::center);
    }
    if (auto title = titleL()) {
        title->setText(answerModel->title);
    }
    if (auto content = contentL()) {
        questionfile::setLineHeightText(*content, answerModel->descript);
    }
    // A height that never limits the text, yet a quarter of the largest double, so adding to it or
    // doubling it stays finite.
    constexpr double unbounded = std::numeric_limits<double>::max() / 4;
    if (auto title = titleL(); title && titleH_) {
        (void)titleH_.setConstant(title->sizeThatFits({w - 2 * kTitleInset, unbounded}).height);
    }
    if (auto content = contentL(); content && contentH_) {
        (void)contentH_.setConstant(content->sizeThatFits({w - 2 * kContentInset, unbounded}).height);
    }
    // Reads back the constants set above, so it must follow them. Banner 204, title 24, text 200
    // and closing block 60 make 488, and the gaps of 80 bring the root to 568.
    if (rootH_) {
        (void)rootH_.setConstant(bannerH_.constant() + titleH_.constant() + contentH_.constant() +
                                 bottomH_.constant() + kGaps);
    }
    // snapshot() takes the size of the picture from this content size, so it has to equal the
    // root's height or the picture would be cut or padded.
    if (auto scroll = scrollV()) {
        scroll->setContentSize({w, rootH_ ? rootH_.constant() : 0});
    }
    if (auto intro = appIntroduceL()) {
        const auto appName = localizedString(kAppNameKey);
        const auto line = StringFormatExtension::formatWithObjects(localizedString(kShareTipsKey), {appName});
        gfx::ParagraphStyle paragraph;
        paragraph.lineSpacing = 5;
        paragraph.alignment = gfx::TextAlignment::center;
        const auto font = WidgetStyle::appFont(12);
        gfx::AttributedText text(line, gfx::TextStyle{.font = font, .color = WidgetStyle::hexColor("FFFFFF")},
                                 paragraph);
        const gfx::TextStyle highlight{.font = font, .color = WidgetStyle::hexColor("FFD535")};
        // Highlights the app's name inside the line. With an empty name, or when the name was not
        // found in the line, the whole line gets the highlight instead.
        if (appName.empty() || !text.addStyleToFirst(appName, highlight)) {
            text.addStyle(highlight);
        }
        intro->setAttributedText(std::move(text));
    }
}

// Posts the drawing unless one is already posted. The captured pointer keeps the view alive until
// the block has run.
void QuestionToImageView::scheduleSnapshot() {
    if (snapshotScheduled_) {
        return;
    }
    snapshotScheduled_ = true;
    auto self = std::static_pointer_cast<QuestionToImageView>(sharedView());
    foundation::DispatchQueue::main().async([self] { self->snapshot(); });
}

void QuestionToImageView::snapshot() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto scroll = scrollV();
    if (!scroll) {
        finish(std::nullopt);
        return;
    }
    const auto size = scroll->contentSize();
    const auto savedOffset = scroll->contentOffset();
    const auto savedFrame = scroll->frame();
    // The frame grows to the full content and the offset returns to zero, so the part beyond the
    // visible frame is drawn too; both are restored afterwards.
    scroll->setContentOffset({0, 0});
    scroll->setFrame({{0, 0}, size});
    auto image = scroll->renderToImage(ui::Screen::scale(), gfx::Rect{{0, 0}, size});
    scroll->setContentOffset(savedOffset);
    scroll->setFrame(savedFrame);
    finish(std::move(image));
}

// Reports the first outcome and ignores later ones. The flag is set and the callback moved out
// before the call, so a call back into this view finds nothing left to report, and whatever the
// callback captured is released when this returns.
void QuestionToImageView::finish(std::optional<gfx::Image> image) {
    if (finished_) {
        return;
    }
    finished_ = true;
    auto done = std::move(callback);
    callback = nullptr;
    if (done) {
        done(std::move(image));
    }
}
