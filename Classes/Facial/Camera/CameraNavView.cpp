/*
 * Builds the camera bar in code under an interface file's name and loads it when the view wakes.
 * buildFile names the parts, bindOutlets matches those names to fields, and awakeFromNib then
 * wires the icons, whose taps go to a weakly held delegate.
 */
#include "Classes/Facial/Camera/CameraNavView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kIconSide = 44;
constexpr double kIconInset = 8;

// The bar's content: the two icons at the bottom corners (the bar's top is the status bar's) and
// the title centred between them.
void buildFile(ui::InterfaceFileBuilder& file) {
    // At this size the back icon spans 8 to 52 and the help icon 323 to 367, leaving the title 52
    // to 323; both icons run from 45 to 89 vertically.
    auto content = file.make<ui::View>(gfx::Rect{0, 0, 375, 89});
    auto back = file.make<ui::Button>();
    back->setImage(ui::imageNamed("camera_back"));
    auto help = file.make<ui::Button>();
    help->setImage(ui::imageNamed("camera_help"));
    auto title = file.make<ui::Label>();
    title->setFont(WidgetStyle::appFont(18));
    title->setTextColor(gfx::colors::white);
    title->setTextAlignment(gfx::TextAlignment::center);
    content->addSubview(back);
    content->addSubview(help);
    content->addSubview(title);
    back->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*content).offset(kIconInset);
        make.bottom().equalTo(*content);
        make.size().equalTo(gfx::Size{kIconSide, kIconSide});
    });
    help->makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(*content).offset(-kIconInset);
        make.bottom().equalTo(*content);
        make.size().equalTo(gfx::Size{kIconSide, kIconSide});
    });
    title->makeConstraints([&](ConstraintMaker& make) {
        make.centerY().equalTo(*back);
        make.left().equalTo(back->right());
        make.right().equalTo(help->left());
    });
    // These names must match the ones in bindOutlets, or the field stays empty and its icon is
    // left without a tap handler.
    file.connect("backIcon", std::shared_ptr<ui::View>(back));
    file.connect("helpIcon", std::shared_ptr<ui::View>(help));
    file.connect("titleL", std::shared_ptr<ui::View>(title));
    file.addTopLevelObject(content);
}

}  // namespace

void CameraNavView::registerInterfaceFile() {
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

void CameraNavView::awakeFromNib() {
    View::awakeFromNib();
    // Loading comes before the getters below, which read the outlets it fills.
    widgetfile::loadContentView(*this, kInterfaceFileName, registerInterfaceFile);
    // Needs a shared pointer to own the view already; the cast holds because this object is a
    // CameraNavView.
    auto self = std::static_pointer_cast<CameraNavView>(sharedView());
    if (auto back = backIcon()) {
        back->addTarget(self, &CameraNavView::clickBack, ui::ControlEvents::touchUpInside);
    }
    if (auto help = helpIcon()) {
        help->addTarget(self, &CameraNavView::clickHelp, ui::ControlEvents::touchUpInside);
    }
}

void CameraNavView::bindOutlets(ui::OutletBinder& binder) {
    // The chain stops at the first call that returns true, so a name is tried against the fields
    // in turn until one takes it.
    binder.outlet("backIcon", backIcon_) || binder.outlet("helpIcon", helpIcon_) ||
        binder.outlet("titleL", titleL_);
}

void CameraNavView::clickBack() {
    if (auto receiver = delegate.lock()) {
        receiver->cameraNavDidTapBack();
    }
}

void CameraNavView::clickHelp() {
    if (auto receiver = delegate.lock()) {
        receiver->cameraNavDidTapHelp();
    }
}
