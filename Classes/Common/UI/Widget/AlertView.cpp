/*
 * Builds the confirmation alert in code and routes its button taps. loadFromNib makes the object
 * first and then runs build, which creates the views, ties them together with constraints,
 * registers the tap handlers and fills the weak outlets. The callbacks are looked up at the moment
 * of a tap, so a caller may set or replace them after loading. The close handler works on the key
 * window's subviews instead of on this alert alone, and layoutSubviews finishes the styling that
 * has to wait for real button sizes.
 */
#include "Classes/Common/UI/Widget/AlertView.h"

#include <vector>

#include "Extensions/ButtonExtension.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ViewExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kMargin = 20;
constexpr double kButtonHeight = 44;

// Falls back to the system font of the same size and weight when the named font can't be found, so
// a missing font file changes the look but never leaves a label without a font.
gfx::Font appFont(const char* name, double size, gfx::Font::Weight fallbackWeight) {
    return gfx::Font::named(name, size).value_or(gfx::Font::system(size, fallbackWeight));
}

// Shared look of the three answer buttons. The radius is half of kButtonHeight, 44 / 2 = 22, which
// gives fully round ends only while the constraints in build keep the buttons at that same height.
std::shared_ptr<ScaleEffectButton> answerButton(std::string_view key, const gfx::Color& titleColor) {
    auto button = ui::make<ScaleEffectButton>();
    button->titleLabel()->setFont(appFont("GothamRounded-Medium", 16, gfx::Font::Weight::medium));
    button->setTitleColor(titleColor, ui::ControlState::normal);
    ButtonExtension::setLocalizableKey(*button, key);
    ViewExtension::setCornerRadius(*button, kButtonHeight / 2);
    return button;
}

}  // namespace

AlertView::AlertView() : ui::View(ui::Screen::bounds()) {
    setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    setBackgroundColor(gfx::colors::black.withAlpha(0.5));
}

std::shared_ptr<AlertView> AlertView::loadFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto alert = ui::make<AlertView>();
    alert->build();
    return alert;
}

// Kept out of the constructor because it needs sharedView(), the shared pointer that owns this
// object, which exists only once ui::make has finished. Run it once per alert: a second run would
// add another panel and point the outlets at that one.
void AlertView::build() {
    auto self = std::static_pointer_cast<AlertView>(sharedView());

    auto panel = ui::make<ui::View>();
    panel->setBackgroundColor(gfx::colors::white);
    ViewExtension::setCornerRadius(*panel, 20);
    addSubview(panel);

    auto close = ui::make<ScaleEffectButton>();
    close->setImage(ui::imageNamed("alert_close"), ui::ControlState::normal);
    ButtonExtension::setEnlarge(*close, 10);
    panel->addSubview(close);

    auto message = ui::make<ui::Label>();
    message->setFont(appFont("GothamRounded-Medium", 16, gfx::Font::Weight::medium));
    message->setTextColor(ColorExtension::initWithHex("1E1B4B"));
    message->setTextAlignment(gfx::TextAlignment::center);
    message->setNumberOfLines(0);
    panel->addSubview(message);

    auto line = ui::make<ui::View>();
    line->setBackgroundColor(ColorExtension::initWithHex("E6E7EE"));
    panel->addSubview(line);

    // Only this button gets a fill here. The yes and positive buttons have white titles on no
    // background until layoutSubviews gives them the theme gradient.
    auto no = answerButton("alert_no", ColorExtension::initWithHex("5A5F73"));
    no->setBackgroundColor(ColorExtension::initWithHex("EEF0F6"));
    panel->addSubview(no);
    auto yes = answerButton("alert_yes", gfx::colors::white);
    panel->addSubview(yes);
    auto positive = answerButton("ok", gfx::colors::white);
    positive->setHidden(true);
    panel->addSubview(positive);

    // Sets no height for the panel: the chain from its top through message, line and button row to
    // its bottom decides it. The fixed parts add up to 44 + 24 + 1 + 16 + 44 + 20 = 149, so a
    // message 40 points high gives a panel of 189. Breaking any link of the chain leaves the
    // height undefined.
    panel->makeConstraints([this](ui::layout::ConstraintMaker& make) {
        make.center().equalTo(*this);
        make.width().equalTo(kPanelWidth);
    });
    close->makeConstraints([&](ui::layout::ConstraintMaker& make) {
        make.top().equalTo(*panel).offset(12);
        make.trailing().equalTo(*panel).offset(-12);
        make.size().equalTo(gfx::Size{24, 24});
    });
    message->makeConstraints([&](ui::layout::ConstraintMaker& make) {
        make.top().equalTo(*panel).offset(44);
        // Both side constraints are kept so that the message's insets can be reached after build.
        // With 24 on either side the text has 295 - 48 = 247 points of width; the trailing offset
        // is negative because offsets count towards the right.
        infoLLeading_ = make.leading().equalTo(*panel).offset(24);
        infoLTrailing_ = make.trailing().equalTo(*panel).offset(-24);
    });
    line->makeConstraints([&](ui::layout::ConstraintMaker& make) {
        make.top().equalTo(message->bottom()).offset(24);
        make.leading().trailing().equalTo(*panel);
        make.height().equalTo(1);
    });
    no->makeConstraints([&](ui::layout::ConstraintMaker& make) {
        make.top().equalTo(line->bottom()).offset(16);
        make.leading().equalTo(*panel).offset(kMargin);
        make.height().equalTo(kButtonHeight);
        make.bottom().equalTo(*panel).offset(-kMargin);
    });
    // Equal widths plus the fixed gaps split the row: (295 - 20 - 12 - 20) / 2 = 121.5 points for
    // each answer.
    yes->makeConstraints([&](ui::layout::ConstraintMaker& make) {
        make.top().bottom().width().equalTo(*no);
        make.leading().equalTo(no->right()).offset(12);
        make.trailing().equalTo(*panel).offset(-kMargin);
    });
    // Lies over the same row as the two answers, 295 - 40 = 255 points wide, so a caller that
    // shows it has to hide the other two.
    positive->makeConstraints([&](ui::layout::ConstraintMaker& make) {
        make.top().bottom().equalTo(*no);
        make.leading().equalTo(*panel).offset(kMargin);
        make.trailing().equalTo(*panel).offset(-kMargin);
    });

    no->addTarget(self, &AlertView::onBtnClick, ui::ControlEvents::touchUpInside);
    yes->addTarget(self, &AlertView::yesBtnClick, ui::ControlEvents::touchUpInside);
    positive->addTarget(self, &AlertView::positiveClick, ui::ControlEvents::touchUpInside);
    close->addTarget(self, &AlertView::closeClick, ui::ControlEvents::touchUpInside);

    // The locals are the last strong references held here; from now on the view tree keeps the
    // views alive, and an outlet yields null once its view is gone.
    mainView_ = panel;
    closeBtn_ = close;
    infoL_ = message;
    divider_ = line;
    noBtn_ = no;
    yesBtn_ = yes;
    positiveBtn_ = positive;
}

void AlertView::onBtnClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Calling an empty std::function throws, so an unset callback has to be tested for first; the
    // other two answer handlers do the same.
    if (noAction) {
        noAction();
    }
}

void AlertView::yesBtnClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (yesAction) {
        yesAction();
    }
}

void AlertView::positiveClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (positiveAction) {
        positiveAction();
    }
}

void AlertView::closeClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto window = ui::Window::keyWindow();
    if (!window) {
        return;
    }
    // Removing changes the list; this alert may be among the removed.
    std::shared_ptr<ui::View> keep = sharedView();
    // The loop runs over its own copy, whose shared pointers also keep each view alive until the
    // loop has ended.
    const std::vector<std::shared_ptr<ui::View>> subviews = window->subviews();
    for (const auto& view : subviews) {
        if (dynamic_cast<AlertView*>(view.get())) {
            view->removeFromSuperview();
        }
    }
}

void AlertView::layoutSubviews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::View::layoutSubviews();
    // The action gradient needs the buttons' sizes; it is added once.
    for (const auto& button : {yesBtn(), positiveBtn()}) {
        // Buttons are null in an alert that was constructed without build, and empty before their
        // first layout; both cases wait for a later pass. The hidden positive button is handled as
        // well, so it is ready when shown.
        if (button && !button->bounds().isEmpty()) {
            ViewExtension::addThemeGradientBorder(*button);
        }
    }
}
