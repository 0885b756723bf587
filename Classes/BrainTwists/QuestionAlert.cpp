/*
 * Builds, fills and answers for the result panel laid over a riddle. The view tree is made in code
 * and wired by name: buildInterfaceFile() connects each part under a string, and bindOutlets()
 * must ask for the same string. Once style, question, interpretation and last-level flag are set,
 * configureForStyle() picks one filler, which reads them on the spot, so later changes do not
 * reach the labels. Fillers expect a freshly loaded alert, since what a miss hides or moves is not
 * put back. A tap goes out as a usage event and then either to the delegate or to leaving the
 * screen.
 */
#include "Classes/BrainTwists/QuestionAlert.h"

#include "Classes/BrainTwists/BrainAlert.h"
#include "Classes/BrainTwists/BrainModelHelp.h"
#include "Classes/BrainTwists/BrainPanelStyle.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/StringFormatExtension.h"
#include "analytics/StatisticEditor.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kPanelWidth = 315;
constexpr double kButtonWidth = 234;
constexpr double kButtonHeight = 44;
constexpr double kLineSpacing = 5;
constexpr double kFontSize = 15;
// The content's top follows the question title; raised above this, its other top constraint (on
// the title) wins, for the styles that hide the question title.
constexpr double kContentOnTitlePriority = 250;
constexpr double kContentOnQuestionPriority = 900;
constexpr double kContentOnTitleRaised = 950;

const gfx::Color kWhite{1, 1, 1, 1};

// The level in the usage events: the current level in decimal, "0" without one.
std::string levelTab() {
    // Read afresh for each event, so the tab is the level stored at that moment. Progress and its
    // level can each be absent, and both cases give "0".
    const auto& progress = BrainModelHelp::shared().brainTwistsModel;
    return progress && progress->nowLevel ? std::to_string(*progress->nowLevel) : "0";
}

std::shared_ptr<ui::Label> makeLabel(ui::InterfaceFileBuilder& file, double size) {
    auto label = file.make<ui::Label>();
    // Zero means no limit: the text wraps and the label grows, which in turn stretches the panel.
    label->setNumberOfLines(0);
    label->setFont(WidgetStyle::appFont(size));
    label->setTextColor(kWhite);
    label->setTextAlignment(gfx::TextAlignment::center);
    return label;
}

}  // namespace

// A dimmed screen with a centred panel: the outcome's picture, title, question title and text over
// the main button and the quit button; the energy panel sits in the panel's top-right corner.
void QuestionAlert::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto alert = file.make<QuestionAlert>();
    alert->setBackgroundColor(brainpanel::dimColor());
    auto panel = file.make<ui::View>();
    panel->layer().setCornerRadius(16);
    panel->setClipsToBounds(true);
    auto background = file.make<ui::ImageView>();
    auto head = file.make<ui::ImageView>();
    head->setContentMode(gfx::ContentMode::scaleAspectFit);
    auto title = makeLabel(file, 20);
    auto questionTitle = makeLabel(file, kFontSize);
    questionTitle->setTextColor(WidgetStyle::hexColor("41E7DA"));
    auto content = makeLabel(file, kFontSize);
    auto next = file.make<ui::Button>();
    auto quit = file.make<ui::Button>();
    quit->setTitleColor(kWhite);
    quit->titleLabel()->setFont(WidgetStyle::appFont(kFontSize));
    quit->setTitle(localizedString(kQuitKey));
    auto power = file.make<ui::View>();
    power->setBackgroundColor(WidgetStyle::hexColor("B9A8FF", 0.15));
    power->layer().setCornerRadius(13.5);

    alert->addSubview(panel);
    // Later subviews draw over earlier ones, so the background must come first.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             background, head, title, questionTitle, content, next, quit, power}) {
        panel->addSubview(view);
    }
    // No height is given: it follows from the vertical chain that runs from the picture down to
    // the quit button's bottom. The fixed parts add up to 312 (28+96+14+12+10+28+44+12+44+24),
    // plus the heights of the three labels. Without one of the links the panel's height would be
    // undefined.
    panel->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*alert);
        make.width().equalTo(kPanelWidth);
    });
    background->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*panel); });
    power->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*panel).offset(12);
        make.right().equalTo(*panel).offset(-12);
        make.size().equalTo(gfx::Size{57, 27});
    });
    head->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*panel).offset(28);
        make.centerX().equalTo(*panel);
        make.size().equalTo(gfx::Size{96, 96});
    });
    title->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(head->bottom()).offset(14);
        make.left().equalTo(*panel).offset(24);
        make.right().equalTo(*panel).offset(-24);
    });
    questionTitle->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(title->bottom()).offset(12);
        make.left().right().equalTo(*title);
    });
    ui::layout::LayoutConstraint contentTop;
    // Two competing tops. At rest 900 beats 250 and the text sits 10 below the question title; the
    // weaker one is kept in contentTop so that fillMiss() can raise it later, which puts the text
    // 16 below the title.
    content->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(questionTitle->bottom()).offset(10).priority(kContentOnQuestionPriority);
        contentTop =
            make.top().equalTo(title->bottom()).offset(16).priority(kContentOnTitlePriority).constraint();
        make.left().right().equalTo(*title);
    });
    next->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content->bottom()).offset(28);
        make.centerX().equalTo(*panel);
        make.size().equalTo(gfx::Size{kButtonWidth, kButtonHeight});
    });
    quit->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(next->bottom()).offset(12);
        make.centerX().equalTo(*panel);
        make.size().equalTo(gfx::Size{kButtonWidth, kButtonHeight});
        make.bottom().equalTo(*panel).offset(-24);
    });
    next->addTarget(alert, &QuestionAlert::NextClick, ui::ControlEvents::touchUpInside);
    quit->addTarget(alert, &QuestionAlert::quitClick, ui::ControlEvents::touchUpInside);

    file.connect(alert, "headImageView", std::shared_ptr<ui::View>(head));
    file.connect(alert, "titleLab", std::shared_ptr<ui::View>(title));
    file.connect(alert, "questionTitleLab", std::shared_ptr<ui::View>(questionTitle));
    file.connect(alert, "AnswerContentLab", std::shared_ptr<ui::View>(content));
    file.connect(alert, "NextButton", std::shared_ptr<ui::View>(next));
    file.connect(alert, "quitButton", std::shared_ptr<ui::View>(quit));
    file.connect(alert, "powerView", std::shared_ptr<ui::View>(power));
    file.connect(alert, "alertBGView", std::shared_ptr<ui::View>(panel));
    file.connect(alert, "alertBGImageView", std::shared_ptr<ui::View>(background));
    file.connect(alert, "contentLabTop", contentTop);
    file.addTopLevelObject(alert);
}

// The view outlets are weak: the view tree owns the parts, and a getter returns null once its part
// is gone, which is why the fillers test each one. The constraint is held by value instead.
void QuestionAlert::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("headImageView", headImageView_);
    binder.outlet("titleLab", titleLab_);
    binder.outlet("questionTitleLab", questionTitleLab_);
    binder.outlet("AnswerContentLab", AnswerContentLab_);
    binder.outlet("NextButton", NextButton_);
    binder.outlet("quitButton", quitButton_);
    binder.outlet("powerView", powerView_);
    binder.outlet("alertBGView", alertBGView_);
    binder.outlet("alertBGImageView", alertBGImageView_);
    binder.outlet("contentLabTop", contentLabTop_);
}

// Made on first use and owned by the alert, so unlike the outlets it is never null and the fillers
// dereference it without a test.
const std::shared_ptr<ui::Label>& QuestionAlert::nextButtonLab() {
    if (!nextButtonLab_) {
        nextButtonLab_ = ui::make<ui::Label>();
        nextButtonLab_->setFont(WidgetStyle::appFont(kFontSize));
        nextButtonLab_->setTextColor(kWhite);
        nextButtonLab_->setAdjustsFontSizeToFitWidth(true);
        nextButtonLab_->setTextAlignment(gfx::TextAlignment::center);
    }
    return nextButtonLab_;
}

void QuestionAlert::awakeFromNib() {
    View::awakeFromNib();
    if (auto content = AnswerContentLab()) {
        content->setTextAlignment(gfx::TextAlignment::center);
    }
    if (auto next = NextButton()) {
        next->addSubview(nextButtonLab());
        nextButtonLab()->makeConstraints([&](ConstraintMaker& make) {
            make.centerY().equalTo(*next);
            make.left().equalTo(*next).offset(5);
            make.right().equalTo(*next).offset(-5);
        });
    }
}

// The drawing is put off to a later main-queue turn, after this pass has ended, so it works on
// laid-out sizes. The weak pointer lets an alert that was removed in the meantime go away undrawn.
// Each pass queues its own block, so the work must bear repeating.
void QuestionAlert::layoutSubviews() {
    View::layoutSubviews();
    std::weak_ptr<QuestionAlert> weak = std::static_pointer_cast<QuestionAlert>(sharedView());
    foundation::DispatchQueue::main().async([weak] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        if (auto background = self->alertBGImageView()) {
            brainpanel::drawBackground(*background);
        }
        auto quit = self->quitButton();
        auto next = self->NextButton();
        if (quit && next) {
            brainpanel::addButtonGradients(*quit, *next);
        }
    });
}

// Takes the first match in option order: scores 0, 2, 1 give the second option. Null entries are
// skipped; without a model or a positive score the result is null, and the callers show an empty
// text.
std::shared_ptr<QuestionOptionModel> QuestionAlert::rightOption() const {
    if (!model) {
        return nullptr;
    }
    for (const auto& option : model->options) {
        if (option && option->score > 0) {
            return option;
        }
    }
    return nullptr;
}

void QuestionAlert::configureForStyle() {
    if (!style) {
        return;
    }
    switch (*style) {
        case QuestionAlertStyle::BingoStyle:
            showBingo();
            break;
        case QuestionAlertStyle::BingoPowerStyle:
            showBingoPower();
            break;
        case QuestionAlertStyle::WrongStyle:
            showWrong();
            break;
        case QuestionAlertStyle::TimeOutStyle:
            showTimeOut();
            break;
        case QuestionAlertStyle::SeeAnswerStyle:
            showSeeAnswer();
            break;
    }
}

// The two bingo styles differ only in the energy panel. The question title label carries the right
// option's description here, and the text below it the interpretation.
void QuestionAlert::fillBingo(bool hidePower) {
    if (auto power = powerView()) {
        power->setHidden(hidePower);
    }
    if (auto head = headImageView()) {
        head->setImage(ui::imageNamed("bingo"));
    }
    if (auto title = titleLab()) {
        LabelExtension::setLocalizableKey(*title, "Brain_Alert_Bingo");
    }
    if (auto questionTitle = questionTitleLab()) {
        const auto right = rightOption();
        questionTitle->setText(right ? right->descript : std::string());
    }
    fillAnswerContent();
    // The caption matches what NextClick() will do: on the last level there is no next one to
    // load, so the tap leaves the screen.
    LabelExtension::setLocalizableKey(*nextButtonLab(), isLastQuestion ? "Brain_Coming" : "Brain_Alert_Next");
    StatisticEditor().userAction.operateCode("f000_brain_bingo_pop").tab(levelTab()).upload104();
}

void QuestionAlert::showBingo() {
    fillBingo(true);
}

void QuestionAlert::showBingoPower() {
    fillBingo(false);
}

// Wrong answer and time-out share everything but title and event code. The text is the general
// hint, not the interpretation, so the answer stays hidden until the main button asks for it.
void QuestionAlert::fillMiss(const char* titleKey, const char* eventCode) {
    if (auto power = powerView()) {
        power->setHidden(true);
    }
    if (auto head = headImageView()) {
        head->setImage(ui::imageNamed("cry"));
    }
    if (auto title = titleLab()) {
        LabelExtension::setLocalizableKey(*title, titleKey);
    }
    if (auto questionTitle = questionTitleLab()) {
        // A hidden view still takes part in layout, so hiding alone would leave a gap; the raised
        // constraint below closes it.
        questionTitle->setHidden(true);
    }
    fillHintContent();
    LabelExtension::setLocalizableKey(*nextButtonLab(), BrainAlert::kShowAnswerKey);
    // 950 now beats 900, so the text hangs directly below the title. A constraint that is not
    // active is left alone.
    if (contentLabTop_.isActive()) {
        (void)contentLabTop_.setPriority(kContentOnTitleRaised);
    }
    StatisticEditor().userAction.operateCode(eventCode).tab(levelTab()).upload104();
}

void QuestionAlert::showWrong() {
    fillMiss("Brain_Alert_Wrong", "f000_brain_wrong_pop");
}

void QuestionAlert::showTimeOut() {
    fillMiss("Brain_Alert_TimeOut", "f000_brain_time_pop");
}

// Here the title names the right option and the question title becomes the heading of the
// interpretation. Unlike the other styles, this one sends no event when shown.
void QuestionAlert::showSeeAnswer() {
    if (auto power = powerView()) {
        power->setHidden(true);
    }
    if (auto head = headImageView()) {
        head->setImage(ui::imageNamed("bingo"));
    }
    if (auto title = titleLab()) {
        const auto right = rightOption();
        title->setText(StringFormatExtension::formatWithObjects(localizedString("Brain_Alert_Answer"),
                                                                {right ? right->name : std::string()}));
    }
    if (auto questionTitle = questionTitleLab()) {
        questionTitle->setText(localizedString("Brain_Question_Interpretation") + ":");
    }
    fillAnswerContent();
    LabelExtension::setLocalizableKey(*nextButtonLab(), isLastQuestion ? "Brain_Coming" : "Brain_Alert_Next");
}

void QuestionAlert::setContent(const std::string& text) {
    if (auto content = AnswerContentLab()) {
        content->setText(text);
        LabelExtension::setLineSpacingColor(*content, kLineSpacing, WidgetStyle::appFont(kFontSize), kWhite);
    }
}

void QuestionAlert::fillAnswerContent() {
    setContent(answerModel ? answerModel->descript : std::string());
}

void QuestionAlert::fillHintContent() {
    setContent(localizedString(kHintKey));
}

// `enter` tells the buttons apart: "1" for the main one, "2" for quit. The main button after a
// wrong answer on level 7 sends c000_brain_wrong_pop with enter "1" and tab "7". Nothing is sent
// without a style or for the revealed answer.
void QuestionAlert::sendButtonEvent(const char* enter) const {
    if (!style) {
        return;
    }
    const char* code = nullptr;
    switch (*style) {
        case QuestionAlertStyle::BingoStyle:
        case QuestionAlertStyle::BingoPowerStyle:
            code = "c000_brain_bingo_pop";
            break;
        case QuestionAlertStyle::WrongStyle:
            code = "c000_brain_wrong_pop";
            break;
        case QuestionAlertStyle::TimeOutStyle:
            code = "c000_brain_time_pop";
            break;
        case QuestionAlertStyle::SeeAnswerStyle:
            return;
    }
    StatisticEditor().userAction.operateCode(code).enter(enter).tab(levelTab()).upload104();
}

// Pops whatever screen is in front, so it relies on the question screen being the top one. Without
// a navigation controller nothing happens.
void QuestionAlert::popQuestionScreen() {
    if (auto top = topViewController()) {
        if (auto* navigation = top->navigationController()) {
            navigation->popViewController(true);
        }
    }
}

void QuestionAlert::NextClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Holds the alert to the end of this call: the delegate may replace it, and
    // removeFromSuperview() may drop the last other reference.
    auto keep = sharedView();
    sendButtonEvent("1");
    // An alert without a style counts as a pass, as an empty optional equals neither value.
    const bool isContinue =
        style != QuestionAlertStyle::WrongStyle && style != QuestionAlertStyle::TimeOutStyle;
    // Passing the last level ends here: the delegate is not told, since it would go on to load a
    // further level.
    if (isContinue && isLastQuestion) {
        popQuestionScreen();
        removeFromSuperview();
        return;
    }
    if (auto d = delegate()) {
        d->alertNextClicked(isContinue);
    }
    // After a miss the delegate's showAlert() has already taken this alert down while putting up
    // the answer; after a pass the alert removes itself.
    if (style == QuestionAlertStyle::BingoStyle || style == QuestionAlertStyle::SeeAnswerStyle) {
        removeFromSuperview();
    }
}

void QuestionAlert::quitClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto keep = sharedView();
    sendButtonEvent("2");
    const bool passed = style == QuestionAlertStyle::BingoStyle ||
                        style == QuestionAlertStyle::BingoPowerStyle ||
                        style == QuestionAlertStyle::SeeAnswerStyle;
    // Only a pass with levels still to come asks for confirmation; a miss or the last level leaves
    // at once.
    if (!isLastQuestion && passed) {
        std::weak_ptr<QuestionAlert> weak = std::static_pointer_cast<QuestionAlert>(sharedView());
        // The empty callback keeps the alert up; the other one leaves. It holds the alert weakly,
        // as the confirmation may outlast it.
        BrainAlert::show(
            "Brain_Back_Alert_Title", "Question_Test_Exit_Negtive", "Question_Test_Exit_Positive", [] {},
            [weak] {
                auto self = weak.lock();
                if (!self) {
                    return;
                }
                self->popQuestionScreen();
                self->removeFromSuperview();
            });
        return;
    }
    popQuestionScreen();
    removeFromSuperview();
}
