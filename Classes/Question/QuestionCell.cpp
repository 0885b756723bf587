/*
 * Builds the question row's view tree, fills it from the question record and turns taps into
 * answers. configure stores the record and calls refresh, which recreates the option views, each
 * tagged with its index and given a tap recognizer. A tap comes back through
 * itemSelectedWithSender to selectOption, which writes the answer into the record before telling
 * the delegate. The record is shared with whoever configured the row, so the choice outlives the
 * row's views.
 */
#include "Classes/Question/QuestionCell.h"

#include "Classes/Common/UI/Widget/StretchableImage.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

// The app's avatar on the left, the bubble beside it (question, progress, options), the reply
// bubble under it.
void QuestionCell::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    // Made before the row, so the reply bubble has its content when the row awakes.
    auto answer = file.make<QuestionAnswerView>();
    auto cell = file.make<QuestionCell>();
    auto& content = *cell->contentView();
    auto icon = file.make<ui::ImageView>();
    icon->setImage(ui::imageNamed(kIconImageName));
    auto bubble = file.make<ui::ImageView>();
    auto body = file.make<ui::View>();
    auto question = file.make<ui::Label>();
    question->setNumberOfLines(0);
    question->setFont(WidgetStyle::appFont(15));
    question->setTextColor(gfx::Color{1, 1, 1, 1});
    auto progress = file.make<ui::Label>();
    progress->setFont(WidgetStyle::appFont(12));
    progress->setTextColor(WidgetStyle::hexColor("41E7DA"));
    auto options = file.make<ui::View>();

    // The bubble image goes in before the body, so it is drawn behind the texts and options.
    content.addSubview(icon);
    content.addSubview(bubble);
    content.addSubview(body);
    body->addSubview(question);
    body->addSubview(progress);
    body->addSubview(options);
    content.addSubview(answer);

    icon->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(15);
        make.top().equalTo(content).offset(8);
        make.size().equalTo(gfx::Size{36, 36});
    });
    // No bottom is set here: the body's height follows from the chain question, progress, options,
    // whose last link pins the options 10 points above the body's bottom. With content 320 wide
    // the body runs from 15 + 36 + 8 = 59 to 272, which leaves the question 185 points.
    body->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(icon->right()).offset(8);
        make.right().equalTo(content).offset(-48);
        make.top().equalTo(content).offset(8);
    });
    bubble->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*body); });
    question->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*body).offset(16);
        make.right().equalTo(*body).offset(-12);
        make.top().equalTo(*body).offset(12);
    });
    progress->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(*question);
        make.top().equalTo(question->bottom()).offset(6);
    });
    ui::layout::LayoutConstraint panelHeight;
    options->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*body).offset(4);
        make.right().equalTo(*body).offset(-4);
        make.top().equalTo(progress->bottom()).offset(6);
        make.bottom().equalTo(*body).offset(-10);
        panelHeight = make.height().greaterThanOrEqualTo(0.0).constraint();
    });
    // This closes the vertical chain from the content's top to its bottom, which lets the row's
    // height be worked out from its contents.
    answer->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(content);
        make.top().equalTo(body->bottom()).offset(12);
        make.bottom().equalTo(content).offset(-8);
    });

    file.connect(cell, "bgV", std::shared_ptr<ui::View>(bubble));
    file.connect(cell, "iconV", std::shared_ptr<ui::View>(icon));
    file.connect(cell, "questionL", std::shared_ptr<ui::View>(question));
    file.connect(cell, "progressL", std::shared_ptr<ui::View>(progress));
    file.connect(cell, "optionsContainer", options);
    file.connect(cell, "answerPanel", std::shared_ptr<ui::View>(answer));
    file.connect(cell, "optionPanelH", panelHeight);
    file.addTopLevelObject(cell);
}

void QuestionCell::bindOutlets(ui::OutletBinder& binder) {
    QuestionBaseCell::bindOutlets(binder);
    binder.outlet("bgV", bgV_);
    binder.outlet("iconV", iconV_);
    binder.outlet("questionL", questionL_);
    binder.outlet("progressL", progressL_);
    binder.outlet("optionsContainer", optionsContainer_);
    binder.outlet("answerPanel", answerPanel_);
    binder.outlet("optionPanelH", optionPanelH_);
}

void QuestionCell::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    QuestionBaseCell::awakeFromNib();
    // The reply view reports its take-back tap to the row, which passes it on in
    // answerRevokeClicked.
    if (auto panel = answerPanel()) {
        panel->setDelegate(std::dynamic_pointer_cast<QuestionCell>(sharedView()));
    }
    if (auto bubble = bgV()) {
        bubble->setImage(StretchableImage::aboutCentre(ui::imageNamed(kBubbleImageName)));
    }
    setBackgroundColor(gfx::colors::clear);
}

// The model has to be stored before refresh, which reads nothing else. A null question gives an
// empty title and a row without options or reply.
void QuestionCell::configure(const std::shared_ptr<QuestionModel>& question) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    model = question;
    if (auto label = questionL()) {
        questionfile::setLineHeightText(*label, question ? question->title : std::string());
    }
    refresh();
}

// Collects the option views in subview order, which is the order refresh added them; other kinds
// of subview are skipped.
std::vector<std::shared_ptr<QuestionOptionView>> QuestionCell::optionViews() const {
    std::vector<std::shared_ptr<QuestionOptionView>> views;
    if (auto container = optionsContainer()) {
        for (const auto& sub : container->subviews()) {
            if (auto option = std::dynamic_pointer_cast<QuestionOptionView>(sub)) {
                views.push_back(std::move(option));
            }
        }
    }
    return views;
}

void QuestionCell::refresh() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto container = optionsContainer();
    if (!container) {
        return;
    }
    // Walks a copy of the list, since removing a view changes the container's own. Without the
    // removal, each refresh would stack a second set of options on the first.
    for (auto sub : std::vector(container->subviews())) {
        sub->removeFromSuperview();
    }
    if (!model) {
        if (auto panel = answerPanel()) {
            panel->setHidden(true);
        }
        return;
    }
    auto self = std::static_pointer_cast<QuestionCell>(sharedView());
    const auto& options = model->options;
    std::shared_ptr<ui::View> previous;
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto view = QuestionOptionView::make();
        view->configure(options[i]);
        // The tag is the only link from a view back to its option: the third view carries 2, and a
        // tap on it leads to options[2].
        view->setTag(static_cast<int>(i));
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(self, &QuestionCell::itemSelectedWithSender);
        view->addGestureRecognizer(tap);
        container->addSubview(view);
        // Each view hangs from the one above, and the last also pins the container's bottom, so
        // the container is as tall as its options together. A single option is first and last at
        // once and gets both pins.
        const bool last = i + 1 == options.size();
        view->makeConstraints([&](ConstraintMaker& make) {
            if (previous) {
                make.top().equalTo(previous->bottom());
            } else {
                make.top().equalTo(*container);
            }
            make.left().right().equalTo(*container);
            if (last) {
                make.bottom().equalTo(*container);
            }
        });
        // Compares pointers, not contents, so two options with the same name are not both marked.
        // The answer must therefore be the very object held in options, as selectOption stores it.
        view->setSelect(model->answer != nullptr && model->answer == options[i]);
        previous = view;
    }
    if (model->showProgress.has_value()) {
        if (auto progress = progressL()) {
            progress->setHidden(!*model->showProgress);
            progress->setText(localizedString(kProgressKey) + " " + model->progress);
        }
    }
    if (auto panel = answerPanel()) {
        // The reply is drawn from the record alone, so clearing the answer and refreshing hides it
        // again. The take-back button is shown only while the record's showRevoke is set.
        if (model->answer) {
            panel->setHidden(false);
            if (auto label = panel->answerL()) {
                label->setText(localizedString(kChooseKey) + " " + model->answer->name);
            }
            if (auto revoke = panel->revokeB()) {
                revoke->setHidden(!model->showRevoke);
            }
        } else {
            panel->setHidden(true);
        }
    }
}

void QuestionCell::itemSelectedWithSender(ui::TapGestureRecognizer& sender) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto view = sender.view()) {
        selectOption(view->tag());
    }
}

// Marks the chosen view, records the answer and notifies the delegate. It does not call refresh
// itself, so the reply bubble and the hidden progress appear when the row is next refreshed or
// configured.
void QuestionCell::selectOption(int index) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // An answered question ignores further taps, so the delegate hears of one choice until the
    // record's answer is cleared.
    if (model && model->answer) {
        return;
    }
    for (const auto& view : optionViews()) {
        view->setSelect(view->tag() == index);
    }
    std::int64_t jump = 0;
    if (model) {
        // The index is checked before use; one outside the list stores no answer and leaves jump
        // at 0.
        if (index >= 0 && static_cast<std::size_t>(index) < model->options.size()) {
            const auto& option = model->options[static_cast<std::size_t>(index)];
            model->answer = option;
            jump = option->jumpQuestionId;
        }
        model->showProgress = false;
    }
    // Comes last, so that a delegate looking at the record already finds the new answer and
    // progress flag.
    if (auto d = delegate()) {
        d->questionOptionSelected(jump);
    }
}

// Only passes the request on: the record's answer is untouched here, and the row keeps its reply
// until the record changes and the row is refreshed.
void QuestionCell::answerRevokeClicked() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto d = delegate()) {
        d->questionAnswerRevoked();
    }
}
