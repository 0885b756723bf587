/*
 * Builds and runs a dimmed overlay whose bottom panel shows three picture tips and a close button.
 * Two interface files are involved: the overlay's file contains the tips row, and the row loads
 * its own content from the second file when it wakes. Named connections made by the builders reach
 * the members through bindOutlets, so names must agree on both sides. Each layout pass then fits
 * the row's height to the screen, resizes the gradient and rounds the icons. A close tap is only
 * passed to the delegate.
 */
#include "Classes/Facial/Camera/CameraTipsViews.h"

#include <string>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ScreenScale.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

// CameraTipsViews::itemHeight repeats these sizes as plain numbers: 48 is two side margins, 42 is
// two gaps and 31 is the title height. Change them together, or the row's height no longer fits
// its square icons.
constexpr double kSideMargin = 24;
constexpr double kGap = 21;
constexpr double kTitleHeight = 31;

struct Tip {
    const char* icon;
    const char* key;
};
// Exactly three entries are assumed elsewhere: by the loop bound and the last-column test in
// buildItemFile, by the outlet names and by the arrays of three in CameraTipsItemView.
constexpr Tip kTips[] = {
    {"camera_tip_face", "Camera_Tips_Face"},
    {"camera_tip_light", "Camera_Tips_Light"},
    {"camera_tip_clear", "Camera_Tips_Clear"},
};

// Three columns, each a square picture over its caption.
void buildItemFile(ui::InterfaceFileBuilder& file) {
    auto content = file.make<ui::View>(gfx::Rect{0, 0, 375, 114});
    std::shared_ptr<ui::View> previous;
    for (int i = 0; i < 3; ++i) {
        auto icon = file.make<ui::ImageView>();
        icon->setImage(ui::imageNamed(kTips[i].icon));
        icon->setContentMode(gfx::ContentMode::scaleAspectFill);
        auto title = file.make<ui::Label>();
        title->setTextColor(gfx::colors::white);
        title->setTextAlignment(gfx::TextAlignment::center);
        title->setNumberOfLines(2);
        LabelExtension::setLocalizableKey(*title, kTips[i].key);
        content->addSubview(icon);
        content->addSubview(title);
        icon->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(*content);
            // The columns share the width through a chain: the first is pinned left, the last
            // right, and each later one is as wide as the one before. With a content width of 291,
            // two gaps of 21 leave 249, so each icon is 83 wide.
            if (previous) {
                make.left().equalTo(previous->right()).offset(kGap);
                make.width().equalTo(*previous);
            } else {
                make.left().equalTo(*content);
            }
            if (i == 2) {
                make.right().equalTo(*content);
            }
            // A square icon makes the row's height depend on its width: 83 plus the 31 of the
            // title gives 114.
            make.height().equalTo(icon->width());
        });
        title->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(icon->bottom());
            make.left().right().equalTo(*icon);
            make.height().equalTo(kTitleHeight);
        });
        previous = icon;
        // Numbered from 1, while the arrays these names are bound to start at 0: "title1" goes to
        // titles_[0].
        file.connect("title" + std::to_string(i + 1), std::shared_ptr<ui::View>(title));
        file.connect("icon" + std::to_string(i + 1), std::shared_ptr<ui::View>(icon));
    }
    file.addTopLevelObject(content);
}

// A dimmed screen with the panel at its bottom: the heading, the row of tips and the close button.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto overlay = file.make<CameraTipsViews>();
    overlay->setFrame(ui::Screen::bounds());
    overlay->setBackgroundColor(ColorExtension::initWithHexAlpha("000000", 0.6));
    auto panel = file.make<ui::View>();
    ViewExtension::setCornerRadius(*panel, 20);
    overlay->addSubview(panel);
    auto heading = file.make<ui::Label>();
    heading->setFont(WidgetStyle::appFont(18));
    heading->setTextColor(gfx::colors::white);
    heading->setTextAlignment(gfx::TextAlignment::center);
    LabelExtension::setLocalizableKey(*heading, "Camera_Tips_Title");
    panel->addSubview(heading);
    auto items = file.make<CameraTipsItemView>();
    panel->addSubview(items);
    auto close = file.make<ui::Button>();
    close->setTitleColor(gfx::colors::white);
    close->titleLabel()->setFont(WidgetStyle::appFont(16));
    close->setBackgroundColor(ColorExtension::initWithHex("4B3FD0"));
    ViewExtension::setCornerRadius(*close, 22);
    close->setTitle(localizedString("Camera_Tips_Close"));
    panel->addSubview(close);
    ui::layout::LayoutConstraint itemHeight;
    // The panel gets no height of its own; it follows from the chain of heading, row and button up
    // from the bottom edge. With a row of 114 the fixed parts add up to 262, to which the
    // heading's height and the bottom safe area are added. Breaking one link of the chain leaves
    // the height undetermined.
    panel->makeConstraints([&](ConstraintMaker& make) { make.left().right().bottom().equalTo(*overlay); });
    heading->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*panel).offset(28);
        make.left().right().equalTo(*panel);
    });
    items->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(heading->bottom()).offset(24);
        // The extra 18 on each side is the 36 in itemHeight. At a screen width of 375 the row is
        // 375 − 2 × 42 = 291 wide.
        make.left().equalTo(*panel).offset(kSideMargin + 18);
        make.right().equalTo(*panel).offset(-kSideMargin - 18);
        itemHeight = make.height().equalTo(114);
    });
    close->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(items->bottom()).offset(28);
        make.left().equalTo(*panel).offset(kSideMargin);
        make.right().equalTo(*panel).offset(-kSideMargin);
        make.height().equalTo(44);
        // Only the button keeps clear of the safe area; the panel itself runs down to the
        // overlay's edge, so its background fills the strip below.
        make.bottom().equalTo(panel->safeAreaBottom()).offset(-24);
    });
    file.connect(overlay, "rootView", panel);
    // itemHeight is assigned inside the row's constraint block above, so this connection has to
    // come after it.
    file.connect(overlay, "itemH", itemHeight);
    file.connect(overlay, "closeButton", std::shared_ptr<ui::View>(close));
    file.connect(overlay, "items", std::shared_ptr<ui::View>(items));
    file.addTopLevelObject(overlay);
}

}  // namespace

// ---- CameraTipsItemView

void CameraTipsItemView::registerInterfaceFile() {
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildItemFile);
}

void CameraTipsItemView::awakeFromNib() {
    View::awakeFromNib();
    // The load fills titles_ through bindOutlets, so the fonts can be set only after it.
    widgetfile::loadContentView(*this, kInterfaceFileName, registerInterfaceFile);
    // The title size grows in proportion to the screen: 12 points at kWideDesignScreenWidth, 24 at
    // twice that width. If the named font can't be had, the app font is used at the same size.
    const double size = kTitleDesignSize * ui::Screen::size().width / kWideDesignScreenWidth;
    for (auto& weak : titles_) {
        if (auto label = weak.lock()) {
            label->setFont(gfx::Font::named("GothamRounded-Book", size).value_or(WidgetStyle::appFont(size)));
        }
    }
}

// The chain stops at the first outlet call that returns true, so one call of this method handles
// one connection.
void CameraTipsItemView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("title1", titles_[0]) || binder.outlet("title2", titles_[1]) ||
        binder.outlet("title3", titles_[2]) || binder.outlet("icon1", icons_[0]) ||
        binder.outlet("icon2", icons_[1]) || binder.outlet("icon3", icons_[2]);
}

void CameraTipsItemView::layoutSubviews() {
    View::layoutSubviews();
    // The icons have their final widths only once this pass is over.
    rounding_ = foundation::RunLoop::main().post([this] {
        for (auto& weak : icons_) {
            if (auto icon = weak.lock()) {
                // Half the width turns the square into a circle, for instance a radius of 41.5 for
                // an icon 83 wide. It is computed again after each layout pass because the width
                // may have changed.
                ViewExtension::setCornerRadius(*icon, icon->bounds().width() / 2);
            }
        }
    });
}

// ---- CameraTipsViews

void CameraTipsViews::registerInterfaceFile() {
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<CameraTipsViews> CameraTipsViews::loadFromNib() {
    return widgetfile::loadFirst<CameraTipsViews>(kInterfaceFileName, registerInterfaceFile);
}

void CameraTipsViews::awakeFromNib() {
    View::awakeFromNib();
    if (auto close = closeButton()) {
        close->addTarget(std::static_pointer_cast<CameraTipsViews>(sharedView()),
                         &CameraTipsViews::clickClose, ui::ControlEvents::touchUpInside);
    }
}

void CameraTipsViews::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("rootView", rootView_) || binder.outlet("itemH", itemH_) ||
        binder.outlet("closeButton", closeButton_) || binder.outlet("items", items_);
}

// The row's height is set before the base class lays out, so that this same pass uses it. For a
// width of 375 it is (375 − 126) / 3 + 31 = 114, the value the builder starts with.
void CameraTipsViews::layoutSubviews() {
    (void)itemH_.setConstant(itemHeight(ui::Screen::size().width));
    View::layoutSubviews();
    auto panel = rootView();
    if (!panel) {
        return;
    }
    if (!gradient_) {
        gradient_ = ui::GradientLayer::make();
        gradient_->setColors({ColorExtension::initWithHex("3532A1"), ColorExtension::initWithHex("2F2881")});
        gradient_->setStartPoint({0, 0});
        gradient_->setEndPoint({0, 1});
        // Index 0 puts the gradient beneath the panel's other sublayers, so it doesn't cover the
        // heading, tips and button.
        panel->layer().insertSublayer(gradient_, 0);
    }
    // The layer lives in the panel's own coordinates, hence bounds and not frame.
    gradient_->setFrame(panel->bounds());
}

void CameraTipsViews::clickClose() {
    const double now = foundation::currentClock()->now();
    // The limit itself still counts as too soon: after a tap accepted at 10.0, one at 10.5 is
    // dropped and one at 10.6 goes through. Dropped taps leave clickTime alone, so they don't
    // lengthen the wait.
    if (now - clickTime <= kCloseInterval) {
        return;
    }
    if (auto receiver = delegate.lock()) {
        receiver->cameraTipsDidClose();
    }
    clickTime = now;
}
