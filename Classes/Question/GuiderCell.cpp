/*
 * Builds the two rows that greet the user at the start of a quiz: one with a button under the
 * greeting, and one that shows the button's text as the given answer. Both take avatar, bubble and
 * title from makeGreeting and fill them through showGreeting when they awake. The builders connect
 * the views by name, bindOutlets stores them, and awakeFromNib then sets the localized texts. A
 * tap on the button only goes to the delegate; the row does not change itself.
 */
#include "Classes/Question/GuiderCell.h"

#include "Classes/Common/UI/Widget/StretchableImage.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionCell.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

// Handed back to the builders so that they can hang further views and constraints on the shared
// ones.
struct GreetingParts {
    std::shared_ptr<ui::ImageView> icon;
    std::shared_ptr<ui::ImageView> bubble;
    std::shared_ptr<ui::View> body;
    std::shared_ptr<ui::Label> title;
};

// The avatar and the greeting's bubble, as the question rows place them.
GreetingParts makeGreeting(ui::InterfaceFileBuilder& file, ui::View& content) {
    GreetingParts parts;
    parts.icon = file.make<ui::ImageView>();
    parts.icon->setImage(ui::imageNamed(QuestionCell::kIconImageName));
    parts.bubble = file.make<ui::ImageView>();
    parts.body = file.make<ui::View>();
    parts.title = file.make<ui::Label>();
    parts.title->setNumberOfLines(0);
    parts.title->setFont(WidgetStyle::appFont(15));
    parts.title->setTextColor(gfx::Color{1, 1, 1, 1});
    content.addSubview(parts.icon);
    // Added before the body, so the bubble is drawn behind the text. It is a sibling that follows
    // the body's edges and so grows with whatever the body holds.
    content.addSubview(parts.bubble);
    content.addSubview(parts.body);
    parts.body->addSubview(parts.title);
    parts.icon->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(15);
        make.top().equalTo(content).offset(8);
        make.size().equalTo(gfx::Size{36, 36});
    });
    parts.body->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(parts.icon->right()).offset(8);
        make.right().equalTo(content).offset(-48);
        make.top().equalTo(content).offset(8);
    });
    parts.bubble->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*parts.body); });
    parts.title->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*parts.body).offset(16);
        make.right().equalTo(*parts.body).offset(-12);
        make.top().equalTo(*parts.body).offset(12);
    });
    return parts;
}

// Either pointer may be null, and that part is then skipped.
void showGreeting(ui::Label* title, ui::ImageView* bubble) {
    if (title) {
        questionfile::setLineHeightText(*title, localizedString(GuiderGreeting::titleKey()));
    }
    if (bubble) {
        bubble->setImage(StretchableImage::aboutCentre(ui::imageNamed(QuestionCell::kBubbleImageName)));
    }
}

}  // namespace

// A flag that was never stored reads as false and so picks the first-time greeting. The flag is
// only read here, each time a row awakes, so an existing row keeps the greeting it got.
const char* GuiderGreeting::titleKey() {
    return foundation::UserDefaults::standard().boolForKey(kFirstEnterKey) ? kNormalTitleKey : kFirstTitleKey;
}

void GuiderCell::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto cell = file.make<GuiderCell>();
    auto& content = *cell->contentView();
    const auto parts = makeGreeting(file, content);
    auto holder = file.make<ui::View>();
    auto button = file.make<ui::Button>();
    button->setTitleColor(gfx::Color{1, 1, 1, 1});
    button->titleLabel()->setFont(WidgetStyle::appFont(15));
    button->setBackgroundColor(WidgetStyle::hexColor("6A4BFF"));
    // Half of the holder's height of 40, which gives the button fully round ends.
    button->layer().setCornerRadius(20);
    parts.body->addSubview(holder);
    holder->addSubview(button);
    // Closes the body from the inside: title, 14, button 40, 14. With the outer margins the row is
    // 8 + 12 + title + 14 + 40 + 14 + 8 high, so a title 20 high makes 116.
    holder->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(*parts.title);
        make.top().equalTo(parts.title->bottom()).offset(14);
        make.bottom().equalTo(*parts.body).offset(-14);
        make.height().equalTo(40);
    });
    button->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*holder); });
    button->addTarget(cell, &GuiderCell::onClick, ui::ControlEvents::touchUpInside);
    // Adds to the constraints from makeGreeting and ties the row's height to the body.
    parts.body->makeConstraints([&](ConstraintMaker& make) { make.bottom().equalTo(content).offset(-8); });
    // The names have to be the same as in bindOutlets.
    file.connect(cell, "titleL", std::shared_ptr<ui::View>(parts.title));
    file.connect(cell, "buttonB", std::shared_ptr<ui::View>(button));
    file.connect(cell, "bg", std::shared_ptr<ui::View>(parts.bubble));
    file.connect(cell, "parentMB", holder);
    file.addTopLevelObject(cell);
}

void GuiderCell::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("titleL", titleL_);
    binder.outlet("buttonB", buttonB_);
    binder.outlet("bg", bg_);
    binder.outlet("parentMB", parentMB_);
}

// Texts are set here, when the outlets are in place, because showGreeting needs the title and
// bubble.
void GuiderCell::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    QuestionBaseCell::awakeFromNib();
    if (auto button = buttonB()) {
        button->setTitle(localizedString(GuiderGreeting::kButtonKey));
    }
    showGreeting(titleL().get(), bg().get());
    setBackgroundColor(gfx::colors::clear);
}

// Without a delegate the tap has no effect.
void GuiderCell::onClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto d = delegate()) {
        d->guiderButtonClicked();
    }
}

void GuiderClickedCell::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    // Made before the row, so the reply bubble has its content when the row awakes.
    auto answer = file.make<QuestionAnswerView>();
    auto cell = file.make<GuiderClickedCell>();
    auto& content = *cell->contentView();
    const auto parts = makeGreeting(file, content);
    // There is no button in this row, so the title itself closes the body.
    parts.title->makeConstraints(
        [&](ConstraintMaker& make) { make.bottom().equalTo(*parts.body).offset(-12); });
    content.addSubview(answer);
    // The reply spans the full content width and carries the row down to its bottom edge: 8 + 12 +
    // title + 12 + 12 + reply + 8.
    answer->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(content);
        make.top().equalTo(parts.body->bottom()).offset(12);
        make.bottom().equalTo(content).offset(-8);
    });
    file.connect(cell, "bgV", std::shared_ptr<ui::View>(parts.bubble));
    file.connect(cell, "titleL", std::shared_ptr<ui::View>(parts.title));
    file.connect(cell, "answerV", std::shared_ptr<ui::View>(answer));
    file.addTopLevelObject(cell);
}

void GuiderClickedCell::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("bgV", bgV_);
    binder.outlet("titleL", titleL_);
    binder.outlet("answerV", answerV_);
}

void GuiderClickedCell::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    QuestionBaseCell::awakeFromNib();
    if (auto answer = answerV()) {
        // The greeting's reply is not offered for revoking. The control is hidden rather than
        // removed, so constraints that refer to it still hold.
        if (auto revoke = answer->revokeB()) {
            revoke->setHidden(true);
        }
        if (auto label = answer->answerL()) {
            // The same key as the button in GuiderCell, so the reply repeats exactly what was
            // tapped.
            label->setText(localizedString(GuiderGreeting::kButtonKey));
        }
    }
    showGreeting(titleL().get(), bgV().get());
    setBackgroundColor(gfx::colors::clear);
}
