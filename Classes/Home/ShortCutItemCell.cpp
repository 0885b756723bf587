/*
 * Builds the shortcut cell from a layout written in code and runs its looping animation. buildFile
 * makes the views, bindOutlets receives the two named ones, and awakeFromNib places the animation
 * view and subscribes to the app's state changes. After that setJsonName swaps in a named
 * animation, and the two notification handlers act on whichever view aniView_ holds at that
 * moment.
 */
#include "Classes/Home/ShortCutItemCell.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

using ui::layout::ConstraintMaker;

// The height is the animation's 125 plus the title's 17.2, which makes 142.2; change one and the
// others must follow, or the title overlaps the card or leaves a gap.
constexpr gfx::Size kItemSize{96, 142.2};
constexpr double kTitleFontSize = 13;
constexpr double kTitleHeight = 17.2;

// The item: the icon card fills the animation's area, the title sits under it.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto cell = file.make<ShortCutItemCell>();
    cell->setFrame({{0, 0}, kItemSize});
    cell->setBackgroundColor(gfx::colors::clear);

    auto icon = file.make<ui::ImageView>();
    icon->setContentMode(ui::ContentMode::scaleAspectFit);
    cell->contentView()->addSubview(icon);
    icon->makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(*cell->contentView());
        make.size().equalTo(ShortCutItemCell::kAnimationFrame.size);
    });

    auto title = file.make<ui::Label>();
    title->setFont(WidgetStyle::appFont(kTitleFontSize));
    title->setTextColor(gfx::colors::white);
    title->setTextAlignment(gfx::TextAlignment::center);
    cell->contentView()->addSubview(title);
    title->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(*cell->contentView());
        make.height().equalTo(kTitleHeight);
    });

    file.connect(cell, "iconImgV", std::shared_ptr<ui::View>(icon));
    file.connect(cell, "titleLabel", std::shared_ptr<ui::View>(title));
    file.addTopLevelObject(cell);
}

}  // namespace

// aniView_ is filled from construction on, so awakeFromNib can use it without a check.
ShortCutItemCell::ShortCutItemCell() : aniView_(ui::make<ui::LottieAnimationView>()) {}

ShortCutItemCell::ShortCutItemCell(ui::FromInterfaceFile) : aniView_(ui::make<ui::LottieAnimationView>()) {}

void ShortCutItemCell::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<ShortCutItemCell> ShortCutItemCell::loadFromNib() {
    return widgetfile::loadFirst<ShortCutItemCell>(kInterfaceFileName, registerInterfaceFile);
}

// The names must match the strings connected in buildFile. The members are weak; the views live on
// through the content view they were added to.
void ShortCutItemCell::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("iconImgV", iconImgV_) || binder.outlet("titleLabel", titleLabel_);
}

void ShortCutItemCell::awakeFromNib() {
    if (auto label = titleLabel()) {
        label->setAdjustsFontSizeToFitWidth(true);
    }
    aniView_->setFrame(kAnimationFrame);
    aniView_->setLoopMode(ui::LottieLoopMode::loop);
    contentView()->addSubview(aniView_);
    // The cell's own observers, held by tokens it owns: a cell that goes is never called.
    auto& center = foundation::NotificationCenter::defaultCenter();
    backgroundObserver_ =
        center.addObserver(foundation::UIApplicationDidEnterBackgroundNotification,
                           [this](const foundation::Notification&) { appDidEnterBackgroundHandle(); });
    activeObserver_ =
        center.addObserver(foundation::UIApplicationDidBecomeActiveNotification,
                           [this](const foundation::Notification&) { appDidEnterForcegroundHandle(); });
}

// None clears the stored name while the view stays, so jsonName() can be empty with an animation
// still on show. The same name given twice loads again and starts from the beginning.
void ShortCutItemCell::setJsonName(std::optional<std::string> name) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    jsonName_ = std::move(name);
    if (!jsonName_) {
        return;
    }
    auto view = ui::LottieAnimationView::named(*jsonName_);
    // A new view has none of the settings made in awakeFromNib, so the frame and the loop mode are
    // given again.
    view->setFrame(kAnimationFrame);
    view->setLoopMode(ui::LottieLoopMode::loop);
    // The new view takes the old one's place, so the animation that plays is the one shown.
    if (aniView_) {
        aniView_->stop();
        aniView_->removeFromSuperview();
    }
    aniView_ = std::move(view);
    contentView()->addSubview(aniView_);
    aniView_->play();
}

void ShortCutItemCell::appDidEnterBackgroundHandle() {
    if (aniView_) {
        // A pause keeps the current frame, so the later play goes on from there and not from the
        // start.
        aniView_->pause();
    }
}

void ShortCutItemCell::appDidEnterForcegroundHandle() {
    if (aniView_) {
        aniView_->play();
    }
}
