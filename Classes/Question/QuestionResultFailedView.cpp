/*
 * Builds the failure bubble and the row around it, fills the bubble from the current quiz and
 * passes a retry tap to the delegate. Each class has a static builder that connects views under
 * names and a bindOutlets that takes them back by the same names. Waking the bubble runs setupUI,
 * which loads the layout with the bubble itself as owner, puts in the texts and the banner, then
 * adds the content. The outlets are weak, so the view hierarchy is what keeps the pieces alive.
 */
#include "Classes/Question/QuestionResultFailedView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionBubble.h"
#include "Classes/Question/QuestionCell.h"
#include "Classes/Question/QuestionDataManager.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "Classes/Question/QuestionResultView.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {
// Height over width of the banner: a frame 414 wide becomes 204 high.
constexpr double kBannerRatio = 408.0 / 828.0;
}  // namespace

// The tinted bubble: the banner in its frame, the quiz's title, the failure line and the retry.
void QuestionResultFailedView::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    // Only a starting frame: setupUI replaces it with the bubble's own bounds and then pins the
    // edges.
    auto content = file.make<ui::View>(gfx::Rect(0, 0, 282, 300));
    auto container = file.make<ui::View>();
    auto tint = file.make<ui::ImageView>();
    auto frame = file.make<ui::View>();
    auto banner = file.make<ui::ImageView>();
    // Aspect fill can spill over the frame on one axis, so the banner has to clip.
    banner->setContentMode(ui::ContentMode::scaleAspectFill);
    banner->setClipsToBounds(true);
    auto quizTitle = file.make<ui::Label>();
    quizTitle->setNumberOfLines(0);
    quizTitle->setFont(WidgetStyle::appFont(16));
    quizTitle->setTextColor(gfx::Color{1, 1, 1, 1});
    auto line = file.make<ui::Label>();
    line->setNumberOfLines(0);
    line->setFont(WidgetStyle::appFont(14));
    line->setTextColor(WidgetStyle::hexColor("FFD535"));
    auto retry = file.make<ui::Button>();
    retry->setTitle(localizedString(kRetryKey));
    retry->setTitleColor(gfx::Color{1, 1, 1, 1});
    retry->titleLabel()->setFont(WidgetStyle::appFont(15));
    retry->setBackgroundColor(WidgetStyle::hexColor("6A4BFF"));
    retry->layer().setCornerRadius(20);

    content->addSubview(container);
    container->addSubview(tint);
    container->addSubview(frame);
    frame->addSubview(banner);
    // The element type is spelled out because labels and a button share no type the loop could
    // deduce from a bare list.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{quizTitle, line, retry}) {
        container->addSubview(view);
    }
    container->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*content); });
    tint->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*container); });
    frame->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*container);
        make.height().equalTo(frame->width()).multipliedBy(kBannerRatio);
    });
    banner->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*frame); });
    quizTitle->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(frame->bottom()).offset(14);
        make.left().equalTo(*container).offset(20);
        make.right().equalTo(*container).offset(-14);
    });
    line->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(quizTitle->bottom()).offset(10);
        make.left().right().equalTo(*quizTitle);
    });
    retry->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(line->bottom()).offset(14);
        // The body begins kLeftInset in from the left, so its middle lies half that distance to
        // the right of the container's middle.
        make.centerX().equalTo(*container).offset(QuestionBubble::kLeftInset / 2);
        make.size().equalTo(gfx::Size{160, 40});
        // Closes the vertical chain of banner, title, line and button, so the height follows the
        // texts when they wrap.
        make.bottom().equalTo(*container).offset(-16);
    });
    // Without an owner of this class the button is still built, but a tap on it does nothing.
    if (auto owner = file.ownerAs<QuestionResultFailedView>()) {
        retry->addTarget(owner, &QuestionResultFailedView::onClickRetry, ui::ControlEvents::touchUpInside);
    }
    // The names must match those in bindOutlets. Note that "titleL" is the failure line, while the
    // quiz's title is "quesTitle".
    file.connect("titleL", std::shared_ptr<ui::View>(line));
    file.connect("quesTitle", std::shared_ptr<ui::View>(quizTitle));
    file.connect("bgIv", std::shared_ptr<ui::View>(tint));
    file.connect("bannerIv", std::shared_ptr<ui::View>(banner));
    file.connect("bannerContainer", frame);
    file.connect("container", container);
    file.connect("retryButton", std::shared_ptr<ui::View>(retry));
    file.addTopLevelObject(content);
}

void QuestionResultFailedView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("titleL", titleL_);
    binder.outlet("quesTitle", quesTitle_);
    binder.outlet("bgIv", bgIv_);
    binder.outlet("bannerIv", bannerIv_);
    binder.outlet("bannerContainer", bannerContainer_);
    binder.outlet("container", container_);
    binder.outlet("retryButton", retryButton_);
}

void QuestionResultFailedView::awakeFromNib() {
    View::awakeFromNib();
    setupUI();
}

// Runs once: the flag is set before the load, so a repeated call returns at once, even if the
// first load gave no content.
void QuestionResultFailedView::setupUI() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (loaded_) {
        return;
    }
    loaded_ = true;
    questionfile::registerQuestionInterfaceFiles();
    // Passing this as owner fills the outlets and gives the retry button its target. Until
    // addSubview below, this local pointer holds the content, so the weak outlets must not be used
    // after an early return.
    auto content = ui::InterfaceFile::load(kInterfaceFileName, this).first<ui::View>();
    if (!content) {
        return;
    }
    content->setFrame(bounds());
    if (auto line = titleL()) {
        questionfile::setLineHeightText(*line, localizedString(kFailedKey));
    }
    if (auto tint = bgIv()) {
        tint->setBackgroundColor(WidgetStyle::hexColor("B9A8FF", 0.15));
    }
    // There may be no quiz: the title is then empty and the banner is the placeholder.
    const auto quiz = QuestionDataManager::shared()->quizModel;
    if (auto title = quesTitle()) {
        questionfile::setLineHeightText(*title, quiz ? quiz->title : std::string(),
                                        gfx::TextAlignment::center);
    }
    // A picture already held locally wins over the address, which is used only if it is not empty.
    // A quiz with both never starts a load here.
    if (auto banner = bannerIv()) {
        if (quiz && quiz->localOvrviewImg) {
            banner->setImage(*quiz->localOvrviewImg);
        } else if (quiz && !quiz->overviewImg.empty()) {
            ui::setImageWithURL(*banner, quiz->overviewImg, ui::imageNamed(kPlaceholderImageName));
        } else {
            banner->setImage(ui::imageNamed(kPlaceholderImageName));
        }
    }
    // Posted rather than called directly, so that the mask is cut after the content has been added
    // and pinned below.
    masking_ = foundation::RunLoop::main().post([this] {
        if (auto bubble = container()) {
            QuestionBubble::mask(*bubble);
        }
    });
    addSubview(content);
    // Ties the bubble's height to the chain inside the content, which in turn drives the row.
    content->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
}

// The delegate is held weakly; once it is gone, a tap is ignored.
void QuestionResultFailedView::onClickRetry(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto d = del()) {
        d->retryResultRequest();
    }
}

void QuestionResultFailedCell::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto failed = file.make<QuestionResultFailedView>();
    auto cell = file.make<QuestionResultFailedCell>();
    auto& content = *cell->contentView();
    auto icon = file.make<ui::ImageView>();
    icon->setImage(ui::imageNamed(QuestionCell::kIconImageName));
    content.addSubview(icon);
    content.addSubview(failed);
    icon->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(15);
        make.top().equalTo(content).offset(8);
        make.size().equalTo(gfx::Size{36, 36});
    });
    failed->makeConstraints([&](ConstraintMaker& make) {
        // The icon ends at 15 + 36 = 51. The view starts kLeftInset before that, so the body
        // inside the inset begins right at the icon's edge.
        make.left().equalTo(content).offset(51 - QuestionBubble::kLeftInset);
        // Together with the left edge this makes the view as wide as the row less
        // kImageWidthInset, plus kLeftInset - 6.
        make.right().equalTo(content).offset(-(QuestionResultView::kImageWidthInset - 45));
        make.top().equalTo(content).offset(8);
        make.bottom().equalTo(content).offset(-8);
    });
    // Here the outlet belongs to the cell made above, not to the file's owner, so the cell is
    // named as its holder.
    file.connect(cell, "failedV", std::shared_ptr<ui::View>(failed));
    file.addTopLevelObject(cell);
}

void QuestionResultFailedCell::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("failedV", failedV_);
}

void QuestionResultFailedCell::awakeFromNib() {
    QuestionBaseCell::awakeFromNib();
    // Lets whatever lies behind the row show around the bubble's outline.
    setBackgroundColor(gfx::colors::clear);
}
