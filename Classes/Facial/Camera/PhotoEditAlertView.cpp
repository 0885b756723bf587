/*
 * Shows a message on a centred panel over a dimmed screen, with either one confirm button or a
 * negative and positive pair, and passes taps on to a weakly held delegate. Loading comes first:
 * it binds the outlets, and awakeFromNib then wires the buttons and creates the corner close
 * button. After that, configure fills in the texts and picks the buttons for a style. Layout
 * passes keep the gradient and the button borders in step with the panel's size. No tap handler
 * here takes the alert off the screen; that is left to the receiver.
 */
#include "Classes/Facial/Camera/PhotoEditAlertView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ScreenScale.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/AttributedText.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kPanelWidth = 310;
constexpr double kPanelSideInset = 24;
constexpr double kButtonHeight = 44;
constexpr double kButtonGap = 15;
// The close button is a square of 30 inside the top right corner. On a panel 310 wide it spans
// 270.5 to 300.5 across and 7 to 37 down, which ends just above the message at 40.
constexpr double kCloseTop = 7;
constexpr double kCloseTrailing = 9.5;
constexpr double kCloseSide = 30;
constexpr double kBorderWidth = 1.5;

// Filled buttons carry the solid violet, the other kind a faint white. The radius of half the
// height, 22, gives fully round ends and holds only while the button's height constraint uses
// kButtonHeight too.
std::shared_ptr<ui::Button> makeButton(ui::InterfaceFileBuilder& file, bool filled) {
    auto button = file.make<ui::Button>();
    button->setTitleColor(gfx::colors::white);
    button->titleLabel()->setFont(WidgetStyle::appFont(16));
    if (filled) {
        button->setBackgroundColor(ColorExtension::initWithHex("4B3FD0"));
    } else {
        button->setBackgroundColor(ColorExtension::initWithHexAlpha("FFFFFF", 0.12));
    }
    ViewExtension::setCornerRadius(*button, kButtonHeight / 2);
    return button;
}

// The file: a dimmed full-screen view with the panel in its middle; the message at the top of the
// panel, and below it either the confirm button or the row of the negative and positive buttons,
// both in the same place.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto alert = file.make<PhotoEditAlertView>();
    alert->setFrame({0, 0, 375, 812});
    alert->setBackgroundColor(ColorExtension::initWithHexAlpha("000000", 0.6));

    auto panel = file.make<ui::View>();
    ViewExtension::setCornerRadius(*panel, 16);
    alert->addSubview(panel);
    // Only the centre and width are fixed. The height comes from the vertical chain inside: 40
    // above the message, 30 below it, a button of 44 and 24 at the bottom, so 138 plus the height
    // of the message.
    panel->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*alert);
        make.width().equalTo(kPanelWidth);
    });

    auto title = file.make<ui::Label>();
    title->setFont(WidgetStyle::appFont(16));
    title->setTextColor(gfx::colors::white);
    // Zero lifts the limit on lines, so a long message wraps within 262 points (310 less two
    // insets of 24) and makes the panel taller.
    title->setNumberOfLines(0);
    panel->addSubview(title);
    title->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*panel).offset(40);
        make.left().equalTo(*panel).offset(kPanelSideInset);
        make.right().equalTo(*panel).offset(-kPanelSideInset);
    });

    auto confirm = makeButton(file, true);
    panel->addSubview(confirm);
    confirm->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(title->bottom()).offset(30);
        make.left().equalTo(*panel).offset(kPanelSideInset);
        make.right().equalTo(*panel).offset(-kPanelSideInset);
        make.height().equalTo(kButtonHeight);
        // This ties the panel's bottom to the confirm button, and the row below copies the
        // button's edges. The button must therefore stay in the panel, merely hidden, when the row
        // is shown in its place.
        make.bottom().equalTo(*panel).offset(-kPanelSideInset);
    });

    auto row = file.make<ui::View>();
    panel->addSubview(row);
    row->makeConstraints(
        [&](ConstraintMaker& make) { make.top().bottom().left().right().equalTo(*confirm); });
    auto negative = makeButton(file, false);
    auto positive = makeButton(file, true);
    row->addSubview(negative);
    row->addSubview(positive);
    negative->makeConstraints([&](ConstraintMaker& make) {
        make.top().bottom().left().equalTo(*row);
        // Equal widths and the fixed gap split the row evenly: (262 − 15) / 2 = 123.5 for each
        // button.
        make.width().equalTo(*positive);
    });
    positive->makeConstraints([&](ConstraintMaker& make) {
        make.top().bottom().right().equalTo(*row);
        make.left().equalTo(negative->right()).offset(kButtonGap);
    });

    // These names, with the spelling "negtiveB", are matched literally in bindOutlets.
    file.connect(alert, "titleL", std::shared_ptr<ui::View>(title));
    file.connect(alert, "rootView", panel);
    file.connect(alert, "twoButtonLayout", row);
    file.connect(alert, "positiveB", std::shared_ptr<ui::View>(positive));
    file.connect(alert, "negtiveB", std::shared_ptr<ui::View>(negative));
    file.connect(alert, "confirmButton", std::shared_ptr<ui::View>(confirm));
    file.addTopLevelObject(alert);
}

}  // namespace

void PhotoEditAlertView::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<PhotoEditAlertView> PhotoEditAlertView::loadFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return widgetfile::loadFirst<PhotoEditAlertView>(kInterfaceFileName, registerInterfaceFile);
}

void PhotoEditAlertView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("titleL", titleL_) || binder.outlet("rootView", rootView_) ||
        binder.outlet("twoButtonLayout", twoButtonLayout_) || binder.outlet("positiveB", positiveB_) ||
        binder.outlet("negtiveB", negtiveB_) || binder.outlet("confirmButton", confirmButton_);
}

void PhotoEditAlertView::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    View::awakeFromNib();
    // The button targets take a shared pointer, so the alert has to be owned by one by the time it
    // wakes.
    auto self = std::static_pointer_cast<PhotoEditAlertView>(sharedView());
    // The file's action connections.
    const std::pair<std::shared_ptr<ui::Button>, void (PhotoEditAlertView::*)()> actions[] = {
        {confirmButton(), &PhotoEditAlertView::onComfirm},
        {negtiveB(), &PhotoEditAlertView::negtive},
        {positiveB(), &PhotoEditAlertView::positive},
    };
    for (const auto& [button, action] : actions) {
        if (button) {
            // Shrinks a title that is too wide for its button, which matters most for the narrow
            // pair.
            button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
            button->addTarget(self, action, ui::ControlEvents::touchUpInside);
        }
    }
    // Made in code, not in the file, so it exists only once the view has woken. It starts hidden,
    // and configure reveals it for style 2.
    closeButton_ = ui::make<ui::Button>();
    closeButton_->setImage(ui::imageNamed(kCloseImageName));
    closeButton_->addTarget(self, &PhotoEditAlertView::closeClick, ui::ControlEvents::touchUpInside);
    closeButton_->setHidden(true);
    if (auto panel = rootView()) {
        panel->addSubview(closeButton_);
        closeButton_->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(*panel).offset(kCloseTop);
            make.right().equalTo(*panel).offset(-kCloseTrailing);
            make.size().equalTo(gfx::Size{kCloseSide, kCloseSide});
        });
    }
}

void PhotoEditAlertView::layoutSubviews() {
    View::layoutSubviews();
    auto panel = rootView();
    if (!panel) {
        return;
    }
    // The gradient is created on the first pass that finds a panel and reused afterwards, so
    // repeated passes don't pile up layers. It goes in at index 0 to lie beneath the panel's
    // contents.
    if (!panelGradient_) {
        panelGradient_ = ui::GradientLayer::make();
        panelGradient_->setColors(
            {ColorExtension::initWithHex("3532A1"), ColorExtension::initWithHex("2F2881")});
        panelGradient_->setStartPoint({0, 0});
        panelGradient_->setEndPoint({0, 1});
        panel->layer().insertSublayer(panelGradient_, 0);
    }
    // Follows the base class's layout pass and is repeated each time, because the panel's height
    // changes with the message.
    panelGradient_->setFrame(panel->bounds());
    // The buttons have their final size only after this pass.
    borders_ = foundation::RunLoop::main().post([this] {
        const std::vector<gfx::Color> colors{ColorExtension::initWithHex("4558FF"),
                                             ColorExtension::initWithHex("BB47FF")};
        // Only the two filled buttons get the gradient border; the negative one stays plain.
        // Hidden buttons are included, so the choice of style doesn't matter here.
        for (const auto& button : {confirmButton(), positiveB()}) {
            if (button) {
                ViewExtension::addGradientBorder(*button, false, colors, 0, kBorderWidth);
            }
        }
    });
}

// Call it only on a loaded alert: the outlets are checked for null, but closeButton_ is used
// unchecked for style 2. Style 0 gives the confirm button and a left-aligned message, style 2 the
// same button with a centred message and the close button, and any other style the negative and
// positive pair.
void PhotoEditAlertView::configure(PhotoEditAlertStyle style,
                                   std::string_view titleKey,
                                   std::string_view confirmKey,
                                   std::string_view negativeKey,
                                   std::string_view positiveKey) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto title = titleL()) {
        gfx::ParagraphStyle paragraph;
        // The line height scales with the screen width, and as a minimum it still lets taller
        // glyphs enlarge a line.
        paragraph.minimumLineHeight = kTitleLineHeight * screenWidthRatio();
        paragraph.alignment = style == 2 ? gfx::TextAlignment::center : gfx::TextAlignment::left;
        gfx::TextStyle base;
        // The attributed text carries its own font and colour, so the label's are copied into it
        // to keep the look set in the file.
        base.font = title->font();
        base.color = title->textColor();
        title->setAttributedText(gfx::AttributedText(localizedString(titleKey), base, paragraph));
    }
    const std::pair<std::shared_ptr<ui::Button>, std::string_view> buttons[] = {
        {confirmButton(), confirmKey}, {negtiveB(), negativeKey}, {positiveB(), positiveKey}};
    for (const auto& [button, key] : buttons) {
        // An empty key leaves that button's title as it is, so a caller can pass empty keys for
        // buttons its style doesn't show.
        if (button && !key.empty()) {
            button->setTitle(localizedString(key));
        }
    }
    const bool oneButton = style == 0 || style == 2;
    if (auto button = confirmButton()) {
        button->setHidden(!oneButton);
    }
    if (auto row = twoButtonLayout()) {
        row->setHidden(oneButton);
    }
    // Other styles leave the close button in its current state, which is hidden after loading.
    if (style == 2) {
        closeButton_->setHidden(false);
    }
}

void PhotoEditAlertView::onComfirm() {
    // The delegate is held weakly; once it is gone, a tap does nothing. The other handlers follow
    // the same rule.
    if (auto receiver = del.lock()) {
        receiver->onAlertConfirm();
    }
}

void PhotoEditAlertView::negtive() {
    if (auto receiver = del.lock()) {
        receiver->onAlertNegative();
    }
}

void PhotoEditAlertView::positive() {
    if (auto receiver = del.lock()) {
        receiver->onAlertPositive();
    }
}

void PhotoEditAlertView::closeClick() {
    if (auto receiver = del.lock()) {
        // Closing from the corner reports the same callback as the confirm button, so the receiver
        // can't tell the two apart.
        receiver->onAlertConfirm();
    }
}
