#include "Classes/Common/Grade/IllegalGradeAlert.h"

#include <algorithm>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kDesignWidth = 414;
constexpr double kCardWidth = 340;
constexpr double kButtonHeight = 44;
constexpr double kTitleFontSize = 18;
constexpr double kTextFontSize = 15;
constexpr double kTagFontSize = 14;
constexpr double kFeedbackLineHeight = 21;

double scale() {
    return ui::Screen::size().width / kDesignWidth;
}

std::shared_ptr<ui::Label> makeLabel(ui::InterfaceFileBuilder& file, const std::string& text, double size) {
    auto label = file.make<ui::Label>();
    label->setText(text);
    label->setFont(WidgetStyle::appFont(size));
    label->setTextColor(gfx::colors::white);
    label->setNumberOfLines(0);
    label->setTextAlignment(gfx::TextAlignment::center);
    return label;
}

std::shared_ptr<ui::Button> makeButton(ui::InterfaceFileBuilder& file,
                                       const std::string& title,
                                       const char* hex) {
    auto button = file.make<ui::Button>();
    button->setTitle(title);
    button->setTitleColor(gfx::colors::white);
    button->setBackgroundColor(WidgetStyle::hexColor(hex));
    button->layer().setCornerRadius(kButtonHeight / 2);
    return button;
}

// A page: the dimmed backdrop over the whole alert and its card in the middle.
std::pair<std::shared_ptr<ui::View>, std::shared_ptr<ui::View>> makePage(ui::InterfaceFileBuilder& file,
                                                                         ui::View& alert) {
    auto page = file.make<ui::View>();
    page->setBackgroundColor(gfx::colors::black.withAlpha(0.6));
    alert.addSubview(page);
    page->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(alert); });
    auto card = file.make<ui::View>();
    page->addSubview(card);
    card->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*page);
        make.width().equalTo(kCardWidth);
    });
    return {page, card};
}

// Both pages; the second starts hidden. The constraints the alert scales on awake are the design's.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto alert = file.make<IllegalGradeAlert>();
    alert->setFrame({{0, 0}, ui::Screen::size()});

    auto [first, firstCard] = makePage(file, *alert);
    auto question = makeLabel(file, localizedString("Illegal_Grade_Title"), kTitleFontSize);
    firstCard->addSubview(question);
    question->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*firstCard).offset(32);
        make.left().right().equalTo(*firstCard).inset(24);
    });
    auto dislike = makeButton(file, localizedString("Illegal_Grade_Dislike"), "5B55C9");
    auto like = makeButton(file, localizedString("Illegal_Grade_Like"), "FF6A8B");
    firstCard->addSubview(dislike);
    firstCard->addSubview(like);
    ui::layout::LayoutConstraint width;
    ui::layout::LayoutConstraint left;
    ui::layout::LayoutConstraint right;
    dislike->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(question->bottom()).offset(28);
        left = make.left().equalTo(*firstCard).offset(24);
        width = make.width().equalTo(143.0);
        make.height().equalTo(kButtonHeight);
        make.bottom().equalTo(*firstCard).offset(-28);
    });
    like->makeConstraints([&](ConstraintMaker& make) {
        make.top().bottom().width().equalTo(*dislike);
        right = make.right().equalTo(*firstCard).offset(-24);
    });

    auto [second, secondCard] = makePage(file, *alert);
    second->setHidden(true);
    auto sorry = makeLabel(file, localizedString("Illegal_FeedBack_Sorry"), kTitleFontSize);
    secondCard->addSubview(sorry);
    ui::layout::LayoutConstraint sorryLeft;
    ui::layout::LayoutConstraint sorryRight;
    ui::layout::LayoutConstraint top;
    sorry->makeConstraints([&](ConstraintMaker& make) {
        top = make.top().equalTo(*secondCard).offset(25);
        sorryLeft = make.left().equalTo(*secondCard).offset(24);
        sorryRight = make.right().equalTo(*secondCard).offset(-24);
    });
    auto feedback = makeLabel(file, "", kTextFontSize);
    secondCard->addSubview(feedback);
    feedback->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(sorry->bottom()).offset(12);
        make.left().right().equalTo(*secondCard).inset(24);
    });
    std::shared_ptr<ui::View> above = feedback;
    ui::layout::LayoutConstraint height;
    for (std::size_t i = 0; i < IllegalGradeAlert::kTagCount; ++i) {
        auto icon = file.make<ui::ImageView>(ui::imageNamed("grade_border"));
        auto tag = file.make<ui::Button>();
        tag->setTag(static_cast<int>(i));
        tag->setTitle(localizedString("Illegal_FeedBack_SubTitle" + std::to_string(i + 1)));
        tag->setTitleColor(gfx::colors::white);
        tag->titleLabel()->setFont(WidgetStyle::appFont(kTagFontSize));
        tag->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::left);
        secondCard->addSubview(icon);
        secondCard->addSubview(tag);
        ui::layout::LayoutConstraint space;
        tag->makeConstraints([&](ConstraintMaker& make) {
            space = make.top().equalTo(above->bottom()).offset(18);
            make.left().equalTo(*secondCard).offset(56);
            make.right().equalTo(*secondCard).offset(-24);
            const auto tall = make.height().equalTo(20.0);
            if (i == 0) {
                height = tall;
            }
        });
        icon->makeConstraints([&](ConstraintMaker& make) {
            make.centerY().equalTo(*tag);
            make.right().equalTo(tag->left()).offset(-10);
            make.size().equalTo(gfx::Size{18, 18});
        });
        tag->addTarget(alert, &IllegalGradeAlert::selectedBtnClick, ui::ControlEvents::touchUpInside);
        alert->selBtnSpace.push_back(space);
        alert->selectedIcons.push_back(icon);
        alert->selectedBtns.push_back(tag);
        above = tag;
    }
    auto submit = makeButton(file, localizedString("Illegal_FeedBack_Submit"), "FF6A8B");
    submit->setEnabled(false);
    secondCard->addSubview(submit);
    submit->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(above->bottom()).offset(28);
        make.left().right().equalTo(*secondCard).inset(24);
        make.height().equalTo(kButtonHeight);
    });
    auto notNow = file.make<ui::Button>();
    notNow->setTitle(localizedString("Illegal_FeedBack_NotNow"));
    notNow->setTitleColor(gfx::colors::white.withAlpha(0.6));
    secondCard->addSubview(notNow);
    notNow->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(submit->bottom()).offset(8);
        make.centerX().equalTo(*secondCard);
        make.height().equalTo(kButtonHeight);
        make.bottom().equalTo(*secondCard).offset(-12);
    });

    like->addTarget(alert, &IllegalGradeAlert::configBtnClick, ui::ControlEvents::touchUpInside);
    dislike->addTarget(alert, &IllegalGradeAlert::cancleBtnClick, ui::ControlEvents::touchUpInside);
    submit->addTarget(alert, &IllegalGradeAlert::submitBtnClick, ui::ControlEvents::touchUpInside);
    notNow->addTarget(alert, &IllegalGradeAlert::notNowBtnClick, ui::ControlEvents::touchUpInside);

    file.connect(alert, "firstContainer", std::shared_ptr<ui::View>(first));
    file.connect(alert, "firstSubContainer", std::shared_ptr<ui::View>(firstCard));
    file.connect(alert, "secondContainer", std::shared_ptr<ui::View>(second));
    file.connect(alert, "secondSubContainer", std::shared_ptr<ui::View>(secondCard));
    file.connect(alert, "feedbackLabel", std::shared_ptr<ui::View>(feedback));
    file.connect(alert, "submitButton", std::shared_ptr<ui::View>(submit));
    file.connect(alert, "likeButton", std::shared_ptr<ui::View>(like));
    file.connect(alert, "dislikeButton", std::shared_ptr<ui::View>(dislike));
    file.connect(alert, "notNowButton", std::shared_ptr<ui::View>(notNow));
    file.connect(alert, "btnWidth", width);
    file.connect(alert, "dislikeBtnLeft", left);
    file.connect(alert, "likeBtnRight", right);
    file.connect(alert, "sorrySloganLeft", sorryLeft);
    file.connect(alert, "sorrySloganRight", sorryRight);
    file.connect(alert, "second_firstView_top", top);
    file.connect(alert, "selectedBtnHeight", height);
    file.addTopLevelObject(alert);
}

std::shared_ptr<ui::GradientLayer> verticalGradient(const char* from, const char* to) {
    auto gradient = ui::GradientLayer::make();
    gradient->setColors({WidgetStyle::hexColor(from), WidgetStyle::hexColor(to)});
    gradient->setStartPoint({0, 0});
    gradient->setEndPoint({0, 1});
    return gradient;
}

}  // namespace

IllegalGradeAlert::IllegalGradeAlert()
    : firstGradientLayer(verticalGradient("3532A1", "2F2881")),
      secondGradientLayer(verticalGradient("3532A1", "3532A1")) {
    for (std::size_t i = 0; i < kTagCount; ++i) {
        tagTitles[i] = localizedString("Illegal_FeedBack_SubTitle" + std::to_string(i + 1));
    }
}

void IllegalGradeAlert::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<IllegalGradeAlert> IllegalGradeAlert::loadFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return widgetfile::loadFirst<IllegalGradeAlert>(kInterfaceFileName, registerInterfaceFile);
}

void IllegalGradeAlert::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("firstContainer", firstContainer_) ||
        binder.outlet("firstSubContainer", firstSubContainer_) ||
        binder.outlet("secondContainer", secondContainer_) ||
        binder.outlet("secondSubContainer", secondSubContainer_) ||
        binder.outlet("feedbackLabel", feedbackLabel_) || binder.outlet("submitButton", submitButton_) ||
        binder.outlet("likeButton", likeButton_) || binder.outlet("dislikeButton", dislikeButton_) ||
        binder.outlet("notNowButton", notNowButton_) || binder.outlet("btnWidth", btnWidth_) ||
        binder.outlet("dislikeBtnLeft", dislikeBtnLeft_) || binder.outlet("likeBtnRight", likeBtnRight_) ||
        binder.outlet("sorrySloganLeft", sorrySloganLeft_) ||
        binder.outlet("sorrySloganRight", sorrySloganRight_) ||
        binder.outlet("second_firstView_top", second_firstView_top_) ||
        binder.outlet("selectedBtnHeight", selectedBtnHeight_);
}

void IllegalGradeAlert::awakeFromNib() {
    ui::View::awakeFromNib();
    const double s = scale();
    (void)btnWidth_.setConstant(143 * s);
    (void)dislikeBtnLeft_.setConstant(24 * s);
    (void)likeBtnRight_.setConstant(-24 * s);
    (void)second_firstView_top_.setConstant(25 * s);
    (void)selectedBtnHeight_.setConstant(20 * s);
    for (auto& space : selBtnSpace) {
        (void)space.setConstant(18 * s);
    }
    if (auto label = feedbackLabel()) {
        gfx::ParagraphStyle paragraph;
        paragraph.minimumLineHeight = kFeedbackLineHeight * s;
        paragraph.alignment = gfx::TextAlignment::center;
        gfx::TextStyle style;
        style.font = label->font();
        style.color = label->textColor();
        label->setAttributedText(
            gfx::AttributedText(localizedString("Illegal_FeedBack_Title"), style, paragraph));
    }
    if (auto card = firstSubContainer()) {
        card->layer().insertSublayer(firstGradientLayer, 0);
    }
    if (auto card = secondSubContainer()) {
        card->layer().insertSublayer(secondGradientLayer, 0);
    }
}

void IllegalGradeAlert::layoutSubviews() {
    ui::View::layoutSubviews();
    layoutIfNeeded();
    for (const auto& [card, gradient] : {std::pair{firstSubContainer(), firstGradientLayer},
                                         std::pair{secondSubContainer(), secondGradientLayer}}) {
        if (!card) {
            continue;
        }
        gradient->setFrame(card->bounds());
        card->layer().setCornerRadius(kCornerRadius);
        card->layer().setMasksToBounds(true);
    }
}

void IllegalGradeAlert::show() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto top = topViewController();
    const auto host = top ? top->view() : nullptr;
    if (!host) {
        return;
    }
    host->addSubview(sharedView());
    makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*host); });
    if (auto page = firstContainer()) {
        page->setAlpha(0.8);
        ui::View::animate(kAnimationDuration, [page] { page->setAlpha(1); });
    }
    updateSubmit();
}

void IllegalGradeAlert::configBtnClick(ui::Control&) {
    logOperationEvent("c000_rate_cli", "1", tap);
    const auto self = sharedView();
    if (auto page = firstContainer()) {
        ui::View::animate(
            kAnimationDuration, [page] { page->setAlpha(0.5); },
            [self](bool) { self->removeFromSuperview(); });
    } else {
        removeFromSuperview();
    }
    const auto grade = delegate.lock();
    if (!grade) {
        return;
    }
    if (grade->canShowSystemGrade(true)) {
        grade->uploadSystemRateEvent("2", grade->gradeTab());
    } else if (type == IllegalGradeType::HandIllegalGrade) {
        // No review will close for the palm-analysis screen to hear of; it hears now.
        grade->gradeClosedWithoutReview();
    }
}

void IllegalGradeAlert::cancleBtnClick(ui::Control&) {
    logOperationEvent("c000_rate_cli", "2", tap);
    if (type == IllegalGradeType::HandIllegalGrade) {
        const auto keep = sharedView();
        removeFromSuperview();
        if (auto grade = delegate.lock()) {
            grade->gradeClosedWithoutReview();
        }
        return;
    }
    if (auto page = firstContainer()) {
        page->setHidden(true);
    }
    if (auto page = secondContainer()) {
        page->setHidden(false);
        page->setAlpha(0.8);
        ui::View::animate(kAnimationDuration, [page] { page->setAlpha(1); });
    }
}

void IllegalGradeAlert::selectedBtnClick(ui::Control& sender) {
    sender.setSelected(!sender.isSelected());
    const auto index = static_cast<std::size_t>(sender.tag());
    if (index < selectedIcons.size()) {
        selectedIcons[index]->setImage(ui::imageNamed(sender.isSelected() ? "grade_check" : "grade_border"));
    }
    updateSubmit();
}

void IllegalGradeAlert::updateSubmit() {
    auto submit = submitButton();
    if (!submit) {
        return;
    }
    const bool any =
        std::ranges::any_of(selectedBtns, [](const auto& button) { return button->isSelected(); });
    submit->setEnabled(any);
    submit->setAlpha(any ? 1 : kDisabledAlpha);
}

void IllegalGradeAlert::notNowBtnClick(ui::Control&) {
    logOperationEvent("c000_feedback_cli", "2", tap);
    const auto keep = sharedView();
    removeFromSuperview();
}

void IllegalGradeAlert::submitBtnClick(ui::Control&) {
    logOperationEvent("c000_feedback_cli", "1", tap);
    const auto self = std::static_pointer_cast<IllegalGradeAlert>(sharedView());
    removeFromSuperview();
    foundation::DispatchQueue::main().asyncAfter(kFeedbackDelay, [self] { self->openFeedback(); });
    GradeUtil::markFeedbackGiven();
}

std::string IllegalGradeAlert::feedbackText() const {
    std::string text;
    for (const auto& button : selectedBtns) {
        const int tag = button->tag();
        if (!button->isSelected() || tag == kOtherTag || tag < 0 || tag >= static_cast<int>(kTagCount)) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += tagTitles[static_cast<std::size_t>(tag)];
    }
    return text;
}

void IllegalGradeAlert::openFeedback() const {
    const auto top = topViewController();
    auto* navigation = top ? top->navigationController() : nullptr;
    const auto& open = gradeConnections().openFeedback;
    if (!navigation || !open) {
        return;
    }
    open(*navigation, feedbackText());
}
