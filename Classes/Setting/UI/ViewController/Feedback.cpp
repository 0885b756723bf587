/*
 * Lays out the feedback screen in code as a registered interface file, then runs the screen built
 * from it. Loading goes from the builder, which names its views and constraints, through outlet
 * binding to the load step, which scales the decoration, adds the bar and fills in any prepared
 * text. Text field callbacks keep the hint in step with the content. The bar's send button
 * collects the text, has the mail helper build and present the mail, and the mail's result comes
 * back to this screen as its delegate.
 */
#include "Classes/Setting/UI/ViewController/Feedback.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Setting/Helper/FeedbackMail.h"
#include "Classes/Setting/UI/Widgets/SettingFonts.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ViewControllerExtension.h"
#include "Extensions/ViewExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

namespace {

using ui::layout::ConstraintMaker;

// The file is drawn for the 414-point design; the screen scales the decoration's two constants.
constexpr double kDesignWidth = 414;
constexpr double kDecorationHeight = 298;
// The bar's height, the panel's offsets and the font sizes are used as they stand on each screen
// width; the scaling in viewDidLoad touches only the decoration.
constexpr double kNavHeight = 45;
constexpr double kPanelTop = 20;
constexpr double kPanelSide = 16;
constexpr double kPanelHeight = 260;
constexpr double kFieldInset = 12;
constexpr double kNoteTop = 16;
constexpr double kNoteSide = 20;
constexpr double kPanelRadius = 9;
constexpr double kTextFontSize = 15;
constexpr double kNoteFontSize = 12;
constexpr double kNoteLineSpacing = 5;

// The screen's interface file: the decoration at the top right, the bar's container under the
// safe area, the panel with the field and its hint, and the note under the panel.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto root = file.make<ui::View>(ui::Screen::bounds());
    root->setBackgroundColor(WidgetStyle::hexColor("2F2881"));

    auto decoration = file.make<ui::ImageView>();
    decoration->setImage(ui::imageNamed("BG"));
    root->addSubview(decoration);
    // Declared outside the lambdas that assign them, because the handles are still needed at the
    // end of the function, where they are connected by name.
    ui::layout::LayoutConstraint width, height, top, navHeight;
    decoration->makeConstraints([&](ConstraintMaker& make) {
        make.top().right().equalTo(*root);
        width = make.width().equalTo(kDesignWidth);
        height = make.height().equalTo(kDecorationHeight);
    });

    auto navView = file.make<ui::View>();
    root->addSubview(navView);
    navView->makeConstraints([&](ConstraintMaker& make) {
        // Tied to the safe area rather than the root's top edge, so the bar stays clear of the
        // status bar and notch. The panel hangs from the bar and the note from the panel, so all
        // three move together.
        top = make.top().equalTo(root->safeAreaTop());
        make.left().right().equalTo(*root);
        navHeight = make.height().equalTo(kNavHeight);
    });

    auto panel = file.make<ui::View>();
    panel->setBackgroundColor(WidgetStyle::hexColor("B9A8FF", 0.15));
    root->addSubview(panel);
    panel->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(navView->bottom()).offset(kPanelTop);
        make.left().equalTo(*root).offset(kPanelSide);
        make.right().equalTo(*root).offset(-kPanelSide);
        make.height().equalTo(kPanelHeight);
    });

    auto field = file.make<ui::TextView>();
    field->setBackgroundColor(gfx::colors::clear);
    field->setTextColor(gfx::colors::white);
    field->setFont(WidgetStyle::appFont(kTextFontSize));
    panel->addSubview(field);
    field->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*panel).inset(kFieldInset); });

    auto hint = file.make<ui::Label>();
    // Zero lines means no limit, so a long translation wraps instead of being cut off.
    hint->setNumberOfLines(0);
    hint->setTextColor(WidgetStyle::hexColor("FFFFFF", 0.4));
    LabelExtension::setLocalizableKey(*hint, "Feedback_input_tip");
    panel->addSubview(hint);
    hint->makeConstraints([&](ConstraintMaker& make) {
        // The hint is placed relative to the panel, not the field: 12 + 8 = 20 points down and 12
        // + 5 = 17 points in. Both offsets include the field's inset, so the hint follows if that
        // changes.
        make.top().equalTo(*panel).offset(kFieldInset + 8);
        make.left().equalTo(*panel).offset(kFieldInset + 5);
        make.right().equalTo(*panel).offset(-kFieldInset);
    });

    auto note = file.make<ui::Label>();
    note->setNumberOfLines(0);
    note->setTextColor(WidgetStyle::hexColor("FFFFFF", 0.15));
    LabelExtension::setLocalizableKey(*note, "Feedback_bottom_tip");
    root->addSubview(note);
    note->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(panel->bottom()).offset(kNoteTop);
        make.left().equalTo(*root).offset(kNoteSide);
        make.right().equalTo(*root).offset(-kNoteSide);
    });

    // These names must match the ones in bindOutlets letter for letter; a view or constraint is
    // found by its name alone. "view" is the exception there, being the screen's own root view
    // rather than an outlet of this class.
    file.connect("view", std::shared_ptr<ui::View>(root));
    file.connect("txBGView", std::shared_ptr<ui::View>(panel));
    file.connect("inputTip", std::shared_ptr<ui::View>(hint));
    file.connect("navView", std::shared_ptr<ui::View>(navView));
    file.connect("textView", std::shared_ptr<ui::View>(field));
    file.connect("bgView", std::shared_ptr<ui::View>(decoration));
    file.connect("bottomLab", std::shared_ptr<ui::View>(note));
    file.connect("top", top);
    file.connect("bgWidth", width);
    file.connect("bgHeight", height);
    file.connect("navHeight", navHeight);
    // The screen's view outlets are weak, so it is this root and its subviews that keep them
    // alive.
    file.addTopLevelObject(root);
}

}  // namespace

void Feedback::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<Feedback> Feedback::fromInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Registers only when the name is still free, so a file registered earlier under it stays in
    // use.
    if (!ui::InterfaceFileRegistry::shared().contains(kInterfaceFileName)) {
        registerInterfaceFile();
    }
    return ui::make<Feedback>();
}

// Builds the bar on the first call and returns the same one afterwards. The screen must already be
// owned by a shared pointer, so this cannot be called from the constructor.
const std::shared_ptr<CustomNav>& Feedback::nav() {
    if (!nav_) {
        nav_ = CustomNav::initWithLocalizableKey("Feedback_title");
        nav_->otherButton()->setImage(ui::imageNamed("send"), ui::ControlState::normal);
        // The screen owns the bar and the bar owns this callback; a strong pointer here would
        // close a cycle and keep the screen alive for good.
        std::weak_ptr<Feedback> weak = std::dynamic_pointer_cast<Feedback>(sharedController());
        nav_->otherCallBack = [weak] {
            if (auto self = weak.lock()) {
                self->sendFeedback();
            }
        };
    }
    return nav_;
}

void Feedback::bindOutlets(ui::OutletBinder& binder) {
    ui::ViewController::bindOutlets(binder);
    binder.outlet("txBGView", txBGView_);
    binder.outlet("inputTip", inputTip_);
    binder.outlet("navView", navView_);
    binder.outlet("textView", textView_);
    binder.outlet("bgView", bgView_);
    binder.outlet("bottomLab", bottomLab_);
    binder.outlet("top", top_);
    binder.outlet("bgWidth", bgWidth_);
    binder.outlet("bgHeight", bgHeight_);
    binder.outlet("navHeight", navHeight_);
}

void Feedback::viewDidLoad() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::ViewController::viewDidLoad();
    // On a 390-point screen the ratio is 390 / 414, about 0.942, so the decoration becomes 390
    // wide and about 281 high instead of 414 by 298. Height follows the width ratio too, which
    // keeps the proportions. The constants are multiplied in place, so this must run once per
    // loaded view; a second pass would scale them again.
    const double ratio = ui::Screen::size().width / kDesignWidth;
    if (bgWidth_) {
        (void)bgWidth_.setConstant(bgWidth_.constant() * ratio);
    }
    if (bgHeight_) {
        (void)bgHeight_.setConstant(bgHeight_.constant() * ratio);
    }
    ViewControllerExtension::addBackgroundImage(*this);
    auto field = textView();
    if (field) {
        // Set before the prefilled text is focused below, so the hint logic already hears about
        // that first edit.
        field->setDelegate(std::dynamic_pointer_cast<Feedback>(sharedController()));
    }
    if (auto container = navView()) {
        container->addSubview(nav());
        // nav_ can be used directly because the nav() call just above has created it.
        nav_->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*container); });
    }
    if (auto hint = inputTip()) {
        hint->setFont(WidgetStyle::appFont(kTextFontSize));
    }
    if (auto note = bottomLab()) {
        LabelExtension::setLineSpacingColor(*note, kNoteLineSpacing,
                                            settingfonts::named("GothamRounded-Book", kNoteFontSize),
                                            WidgetStyle::hexColor("FFFFFF", 0.15));
    }
    // The text goes in before focus is requested, so textViewShouldBeginEditing finds it non-empty
    // and hides the hint. A refused focus is remembered for viewDidAppear.
    if (field && !emailContent.empty()) {
        field->setText(emailContent);
        focusWhenShown_ = !field->becomeFirstResponder();
    }
}

void Feedback::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (focusWhenShown_) {
        // Cleared before the attempt, so focus is retried once only. Later appearances, such as
        // after a cancelled mail, do not bring the keyboard up again by themselves.
        focusWhenShown_ = false;
        if (auto field = textView()) {
            (void)field->becomeFirstResponder();
        }
    }
}

void Feedback::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // Repeated in each layout pass, because the panel's width follows the screen and is not
    // settled when the view loads.
    if (auto panel = txBGView()) {
        ViewExtension::addRoundedCorners(*panel, gfx::RectCorner::allCorners, kPanelRadius);
    }
    if (auto decoration = bgView()) {
        // Puts the decoration behind its sibling views again, including those added after the
        // interface file was built.
        view()->sendSubviewToBack(decoration.get());
    }
}

void Feedback::setHintHidden(bool hidden) {
    if (auto hint = inputTip()) {
        hint->setHidden(hidden);
    }
}

bool Feedback::textViewShouldBeginEditing(ui::TextView& textView) {
    // An empty field keeps its hint when editing starts; the first character then hides it through
    // textViewDidChange.
    if (!textView.text().empty()) {
        setHintHidden(true);
    }
    return true;
}

void Feedback::textViewDidChange(ui::TextView& textView) {
    // Works in both directions: typing hides the hint, and deleting the last character brings it
    // back while the keyboard is still open.
    setHintHidden(!textView.text().empty());
}

bool Feedback::textViewShouldEndEditing(ui::TextView& textView) {
    if (textView.text().empty()) {
        setHintHidden(false);
    }
    return true;
}

bool Feedback::textViewShouldChangeText(ui::TextView& textView,
                                        ui::TextRange,
                                        const std::string& replacement) {
    // Only a replacement that is exactly one line feed counts as the return key. Pasting "a\nb"
    // differs from "\n" and goes in whole. Returning false keeps the line feed out of the text.
    if (replacement == "\n") {
        (void)textView.resignFirstResponder();
        return false;
    }
    return true;
}

void Feedback::sendFeedback() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto field = textView();
    // Ends editing before anything is presented, so the keyboard does not stay up over the
    // composer or the alert.
    if (field) {
        (void)field->resignFirstResponder();
    }
    // Without a field the message is empty text, and the mail still carries the device facts.
    const auto body = feedbackmail::feedbackBody(field ? field->text() : std::string());
    if (!body) {
        return;
    }
    feedbackmail::presentFeedbackMail(*body, *this, std::dynamic_pointer_cast<Feedback>(sharedController()));
}

// The error text is left unnamed because the result alone decides what happens; a failure arrives
// as its own result value.
void Feedback::mailComposeControllerDidFinish(sys::MailComposeViewController& controller,
                                              sys::MailComposeResult result,
                                              const std::optional<std::string>&) {
    feedbackmail::handleFeedbackMailResult(controller, result, *this);
}
