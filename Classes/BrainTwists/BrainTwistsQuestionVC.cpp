/*
 * Shows one level, either to be played or already passed, and wires its views to a single
 * QuestionLogic. Loading the view adds and lays out the parts, builds the card from `model` and
 * fills in the interpretation. loadNextQuestion() then swaps the shared store's current question
 * into the same screen, and backAction() pauses the countdown before leaving or asking. The view
 * accessors create on first call, so code that must not create a view tests the field instead.
 */
#include "Classes/BrainTwists/BrainTwistsQuestionVC.h"

#include "Classes/BrainTwists/BrainAlert.h"
#include "Classes/BrainTwists/BrainModelHelp.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Extensions/ButtonExtension.h"
#include "Extensions/ViewControllerExtension.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kNavHeight = 45;
constexpr double kSeeButtonWidth = 234;
constexpr double kSeeButtonHeight = 49.5;

// Stops the countdown for good.
void dropTimer(const std::shared_ptr<QuestionTimeView>& countdown) {
    if (countdown && countdown->timer) {
        countdown->timer->invalidate();
        countdown->timer.reset();
    }
}

}  // namespace

BrainTwistsQuestionVC::BrainTwistsQuestionVC(Token, BrainTwistsQuestionVCType type)
    : type(type), logic(std::make_shared<QuestionLogic>()) {}

std::shared_ptr<BrainTwistsQuestionVC> BrainTwistsQuestionVC::initWithType(BrainTwistsQuestionVCType type) {
    auto screen = ui::make<BrainTwistsQuestionVC>(Token{}, type);
    // Set here and not in the constructor, because a weak pointer back to the screen needs the
    // shared object to exist already.
    screen->logic->vc = screen;
    // The button is created in both modes, although setupViews() puts it on screen only in
    // QuestionType.
    screen->seeButton()->addTarget(screen->logic, &QuestionLogic::seeButtonClick,
                                   ui::ControlEvents::touchUpInside);
    return screen;
}

const std::shared_ptr<QuestionTimeView>& BrainTwistsQuestionVC::timeView() {
    if (!timeView_) {
        timeView_ = ui::make<QuestionTimeView>();
        timeView_->setDelegate(logic);
    }
    return timeView_;
}

const std::shared_ptr<ui::ImageView>& BrainTwistsQuestionVC::bgImageView() {
    if (!bgImageView_) {
        bgImageView_ = ui::make<ui::ImageView>(ui::imageNamed("BG"));
    }
    return bgImageView_;
}

const std::shared_ptr<CustomNav>& BrainTwistsQuestionVC::nav() {
    if (!nav_) {
        nav_ = CustomNav::initWithLocalizableKey(kTitleKey);
        // nav_ must be filled by now: setNavTitle() calls nav() again, which would recurse without
        // end on an empty field. The current level is only a first title, which updateTitle()
        // replaces with questionNumber.
        setNavTitle(BrainModelHelp::shared().nowLevel());
        if (type == BrainTwistsQuestionVCType::QuestionType) {
            nav_->backButton()->setImage(ui::imageNamed(kCloseImageName));
        }
        // The screen owns the bar and the bar owns this callback, so a strong pointer would form a
        // cycle and keep the screen alive.
        std::weak_ptr<BrainTwistsQuestionVC> weak =
            std::static_pointer_cast<BrainTwistsQuestionVC>(sharedController());
        nav_->backCallBack = [weak] {
            if (auto self = weak.lock()) {
                self->backAction();
            }
        };
    }
    return nav_;
}

const std::shared_ptr<ui::ScrollView>& BrainTwistsQuestionVC::scrollView() {
    if (!scrollView_) {
        scrollView_ = ui::make<ui::ScrollView>();
        scrollView_->setBackgroundColor(gfx::Color{0, 0, 0, 0});
    }
    return scrollView_;
}

const std::shared_ptr<BTQuestionView>& BrainTwistsQuestionVC::questionView() {
    if (!questionView_) {
        questionView_ = ui::make<BTQuestionView>();
        questionView_->type = type;
        // buildCard() uses questionView_ directly, so the field has to be filled first. The card
        // takes whatever `model` holds at this moment, which is why `model` is set before the view
        // loads.
        buildCard();
        questionView_->setDelegate(logic);
    }
    return questionView_;
}

const std::shared_ptr<InterpretationView>& BrainTwistsQuestionVC::interpretationView() {
    if (!interpretationView_) {
        interpretationView_ = ui::make<InterpretationView>();
        interpretationView_->setupViews();
    }
    return interpretationView_;
}

const std::shared_ptr<ScaleEffectButton>& BrainTwistsQuestionVC::seeButton() {
    if (!seeButton_) {
        seeButton_ = ui::make<ScaleEffectButton>();
        seeButton_->setBackgroundColor(gfx::Color{0, 0, 0, 0});
        ButtonExtension::setLocalizableKey(*seeButton_, kShowAnswerKey);
        seeButton_->setTitleColor(gfx::Color{1, 1, 1, 1});
        seeButton_->titleLabel()->setFont(WidgetStyle::appFont(15));
    }
    return seeButton_;
}

// Runs on a new card and again on the one that showed the previous level, hence the clearing
// before new option buttons are made. It must not call questionView(), and it needs questionView_
// to exist.
void BrainTwistsQuestionVC::buildCard() {
    auto& card = *questionView_;
    card.model = model;
    card.clearOptions();
    card.addCardViews();
    card.layoutCard();
    card.makeOptionButtons();
    card.setQuestion();
    if (type != BrainTwistsQuestionVCType::AnswerType || !model) {
        return;
    }
    // Options and buttons are paired by position, and the shorter list ends the loop. Only the
    // first option with a positive score is coloured: scores 0, 0, 1, 0 highlight the third
    // button.
    for (std::size_t i = 0; i < model->options.size() && i < card.buttonList.size(); ++i) {
        if (model->options[i] && model->options[i]->score > 0) {
            card.buttonList[i]->setTitleColor(WidgetStyle::hexColor(kRightColour));
            break;
        }
    }
}

void BrainTwistsQuestionVC::setNavTitle(std::int64_t level) {
    nav()->title()->setText(localizedString(kQuestionTitleKey) + " " + std::to_string(level));
}

void BrainTwistsQuestionVC::updateTitle() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    setNavTitle(questionNumber.value_or(1));
}

void BrainTwistsQuestionVC::updateInterpretation() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Cleared first, so a question without an entry in answerDic does not keep the previous
    // question's answer.
    quectionAnswerModel = nullptr;
    if (answerDic && model) {
        if (const auto entry = answerDic->find(model->questionId); entry != answerDic->end()) {
            quectionAnswerModel = entry->second;
        }
    }
    // Passed on even when null, so the view is refreshed for a missing answer too. In QuestionType
    // this call creates the view, although setupViews() does not add it.
    interpretationView()->answerModel = quectionAnswerModel;
    interpretationView()->refresh();
}

void BrainTwistsQuestionVC::viewDidLoad() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::ViewController::viewDidLoad();
    ViewControllerExtension::addBackgroundImage(*this);
    setupViews();
    updateInterpretation();
}

void BrainTwistsQuestionVC::setupViews() {
    auto& root = *view();
    root.addSubview(bgImageView());
    root.addSubview(nav());
    root.addSubview(scrollView());
    root.addSubview(questionView());
    const bool playing = type == BrainTwistsQuestionVCType::QuestionType;
    if (playing) {
        root.addSubview(seeButton());
        // The first use of timeView(), so the countdown begins while the view loads.
        nav()->addSubview(timeView());
    } else {
        root.addSubview(interpretationView());
    }

    const double screenWidth = foundation::DeviceInfo::current().screenWidth();
    bgImageView()->makeConstraints([&](ConstraintMaker& make) {
        make.top().right().equalTo(root);
        make.width().equalTo(screenWidth);
        // Keeps the proportion 298 to 414: a 375-point screen gets a height of about 270.
        make.height().equalTo(screenWidth * 298 / 414);
    });
    nav()->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root.safeAreaTop());
        make.left().right().equalTo(root);
        make.height().equalTo(kNavHeight);
    });
    scrollView()->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(nav()->bottom());
        make.left().right().equalTo(root);
        // With the usual gap the reveal button's top is 90 + 49.5 = 139.5 points above the bottom,
        // so the scroll area ends just over it.
        make.bottom().equalTo(root).offset(-140);
    });
    questionView()->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(nav()->bottom()).offset(24);
        make.left().right().equalTo(root);
    });
    if (playing) {
        // The narrowest screen has no room for the design's 90 points below the button.
        const double below = screenWidth == 320 ? screenWidth / 414 * 30 : 90;
        seeButton()->makeConstraints([&](ConstraintMaker& make) {
            make.centerX().equalTo(root);
            make.size().equalTo(gfx::Size{kSeeButtonWidth, kSeeButtonHeight});
            // On a 320-point screen the gap is 320 / 414 * 30, about 23 points.
            make.bottom().equalTo(root).offset(-below);
        });
        timeView()->makeConstraints([&](ConstraintMaker& make) {
            make.right().equalTo(*nav()).offset(-12);
            make.centerY().equalTo(*nav());
            make.size().equalTo(gfx::Size{57, 27});
        });
    } else {
        interpretationView()->makeConstraints([&](ConstraintMaker& make) {
            // Tied to the card's bottom edge, so a longer question pushes the interpretation down.
            make.top().equalTo(questionView()->bottom()).offset(26);
            make.left().right().equalTo(root);
        });
    }
}

void BrainTwistsQuestionVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // Reads the field so that a layout pass never creates the view.
    const double contentBottom = interpretationView_ ? interpretationView_->frame().maxY() : 0;
    scrollView()->setContentSize(gfx::Size{0, contentBottom});
    if (type != BrainTwistsQuestionVCType::QuestionType || borderAdded_) {
        return;
    }
    // Set before the block is queued, so a further layout pass cannot queue a second border.
    borderAdded_ = true;
    std::weak_ptr<ScaleEffectButton> weak = seeButton();
    // Deferred so that the border is added after this layout pass, and weakly held because the
    // screen may be gone by then.
    foundation::DispatchQueue::main().async([weak] {
        if (auto button = weak.lock()) {
            ViewExtension::addGradientBorder(
                *button, false, {WidgetStyle::hexColor("4558FF"), WidgetStyle::hexColor("BB47FF")}, 0, 1.5);
        }
    });
}

void BrainTwistsQuestionVC::loadNextQuestion() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto& store = BrainModelHelp::shared();
    // Levels count from 1 and the list from 0: current level 4 loads index 3. With 20 questions
    // all passed, the level is 21 and index 20 is out of range.
    const std::int64_t index = store.nowLevel() - 1;
    // Past the last level (or a list shorter than the progress) there is nothing to load.
    if (index < 0 || static_cast<std::size_t>(index) >= store.dataSource.size()) {
        return;
    }
    // Assigned before view() is called, because a first load builds the card from it.
    model = store.dataSource[static_cast<std::size_t>(index)];
    (void)view();
    updateInterpretation();
    // The view is loaded by now, so questionView_ exists as buildCard() requires.
    buildCard();
    view()->setNeedsLayout();
    // Restarted only after the new card is built, so the player's time is not spent on building
    // it.
    timeView()->restart();
    // Taken from the shared store, not from questionNumber, which this method leaves unchanged.
    setNavTitle(store.nowLevel());
}

void BrainTwistsQuestionVC::backAction() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Tested through the field, since timeView() would create and start a countdown on an answered
    // level.
    if (timeView_ && timeView_->timer) {
        // A date in the distant future pauses the timer but keeps it valid, so the player can
        // still choose to go on.
        timeView_->timer->setFireDate(foundation::Timer::kDistantFuture);
    }
    // An answered level has no attempt to lose, so it closes without asking.
    if (type == BrainTwistsQuestionVCType::AnswerType) {
        dropTimer(timeView_);
        if (auto* navigation = navigationController()) {
            navigation->popViewController(true);
        }
        return;
    }
    // Both callbacks hold the screen weakly, so an open alert does not keep it alive. The first
    // resumes the countdown, the second leaves the screen.
    std::weak_ptr<BrainTwistsQuestionVC> weak =
        std::static_pointer_cast<BrainTwistsQuestionVC>(sharedController());
    BrainAlert::show(
        "Brain_Back_Alert_Title", "Question_Test_Exit_Negtive", "Question_Test_Exit_Positive",
        [weak] {
            auto self = weak.lock();
            // Checked again, because the screen or its timer may be gone by the time the player
            // answers.
            if (self && self->timeView_ && self->timeView_->timer) {
                // A past date: one second is counted at once, then every second again.
                self->timeView_->timer->setFireDate(foundation::currentClock()->now() - 1);
            }
        },
        [weak] {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            // Stopped before the pop, so the countdown cannot run out while the screen is leaving.
            dropTimer(self->timeView_);
            if (auto* navigation = self->navigationController()) {
                navigation->popViewController(true);
            }
        });
}
