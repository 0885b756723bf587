/*
 * Shows a reply as a text bubble with a take-back button beside it. buildFile() creates the views,
 * constraints and outlets of an interface file; loadNib() sees that this builder is registered,
 * loads the file with the view as its owner and pins the content to the view's edges. make() and
 * awakeFromNib() both lead to loadNib(), one for views made in code, the other for views that come
 * out of an interface file. A tap on the button goes through revokeClick() to the delegate.
 */
#include "Classes/Common/UI/Widget/QuestionAnswerView.h"

#include "Classes/Common/UI/Widget/StretchableImage.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kRightInset = 15;
constexpr double kTextInsetX = 14;
constexpr double kTextInsetY = 10;
constexpr double kRevokeSide = 22;
constexpr double kRevokeGap = 10;
constexpr double kMinBubbleWidth = 60;
// On a screen 375 points wide the text may take 0.7 * 375 - 2 * 14 = 234.5 points before it wraps.
constexpr double kMaxBubbleShare = 0.7;

// The reply bubble hugs the right edge; the take-back button sits left of it, centred on it.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto content = file.make<ui::View>(gfx::Rect(0, 0, 375, 44));
    auto container = file.make<ui::View>();
    auto bubble = file.make<ui::ImageView>();
    auto answer = file.make<ui::Label>();
    answer->setNumberOfLines(0);
    // The bubble hugs a short answer and wraps a long one at its widest.
    answer->setPreferredMaxLayoutWidth(ui::Screen::size().width * kMaxBubbleShare - 2 * kTextInsetX);
    answer->setFont(WidgetStyle::appFont(14));
    answer->setTextColor(gfx::Color{1, 1, 1, 1});
    auto revoke = file.make<ui::Button>();
    revoke->setImage(ui::imageNamed(QuestionAnswerView::kRevokeImageName));

    content->addSubview(container);
    container->addSubview(bubble);
    container->addSubview(answer);
    content->addSubview(revoke);

    container->makeConstraints([&](ConstraintMaker& make) {
        make.top().bottom().equalTo(*content);
        make.right().equalTo(*content).offset(-kRightInset);
        // The text sizes the bubble between these limits: at least 60 points, at most 70 % of the
        // row, which is 262.5 points in a 375-point row.
        make.width().greaterThanOrEqualTo(kMinBubbleWidth);
        make.width().lessThanOrEqualTo(*content).multipliedBy(kMaxBubbleShare);
    });
    bubble->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*container); });
    answer->makeConstraints([&](ConstraintMaker& make) {
        // Pinning the label on all four sides makes the container, and with it the row, grow with
        // the text's height.
        make.edges().equalTo(*container).insets({kTextInsetY, kTextInsetX, kTextInsetY, kTextInsetX});
    });
    revoke->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{kRevokeSide, kRevokeSide});
        make.centerY().equalTo(*container);
        make.right().equalTo(container->left()).offset(-kRevokeGap);
    });

    // Without an owner of this type the button is still built but gets no action.
    if (auto owner = file.ownerAs<QuestionAnswerView>()) {
        revoke->addTarget(owner, &QuestionAnswerView::revokeClick, ui::ControlEvents::touchUpInside);
    }
    file.connect("revokeB", std::shared_ptr<ui::View>(revoke));
    file.connect("answerL", std::shared_ptr<ui::View>(answer));
    file.connect("answerBg", std::shared_ptr<ui::View>(bubble));
    file.connect("answerContainer", container);
    file.addTopLevelObject(content);
}

}  // namespace

std::shared_ptr<QuestionAnswerView> QuestionAnswerView::make(const gfx::Rect& frame) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto view = ui::make<QuestionAnswerView>(frame);
    view->loadNib();
    return view;
}

void QuestionAnswerView::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

void QuestionAnswerView::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    View::awakeFromNib();
    loadNib();
}

void QuestionAnswerView::loadNib() {
    if (loaded_) {
        return;
    }
    // Set before loading, so the content is added at most once and a failed load is not tried
    // again.
    loaded_ = true;
    // The file is looked up by name, so its builder has to be registered before the load.
    widgetfile::ensureRegistered(kInterfaceFileName, registerInterfaceFile);
    auto content = ui::InterfaceFile::load(kInterfaceFileName, this).first<ui::View>();
    if (!content) {
        return;
    }
    // Replaces the 375 by 44 size the builder used; the constraints below keep the content fitted
    // from then on.
    content->setFrame(bounds());
    if (auto bubble = answerBg()) {
        bubble->setImage(StretchableImage::aboutCentre(ui::imageNamed(kBubbleImageName)));
    }
    addSubview(content);
    content->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
}

void QuestionAnswerView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("revokeB", revokeB_);
    binder.outlet("answerL", answerL_);
    binder.outlet("answerBg", answerBg_);
    binder.outlet("answerContainer", answerContainer_);
}

void QuestionAnswerView::revokeClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto d = delegate()) {
        d->answerRevokeClicked();
    }
}
