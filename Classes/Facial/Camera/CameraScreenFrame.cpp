/*
 * Stacks a top bar and a clipping camera area on a full-screen root, and hands back both height
 * constraints with the views so that the caller can resize the two after they are built.
 */
#include "Classes/Facial/Camera/CameraScreenFrame.h"

#include "Extensions/ColorExtension.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

CameraScreenFrame buildCameraScreenFrame(ui::InterfaceFileBuilder& file) {
    CameraScreenFrame frame;
    auto root = file.make<ui::View>(ui::Screen::bounds());
    root->setBackgroundColor(ColorExtension::initWithHex("2F2881"));
    auto nav = file.make<CameraNavView>();
    root->addSubview(nav);
    nav->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*root);
        frame.navHeight = make.height().equalTo(89);
    });
    auto area = file.make<ui::View>();
    area->setClipsToBounds(true);
    area->setBackgroundColor(gfx::colors::black);
    root->addSubview(area);
    area->makeConstraints([&](ConstraintMaker& make) {
        // Tied to the bar's bottom, the area moves but keeps its height when navHeight changes: at
        // 89 and 500 it spans 89 to 589.
        make.top().equalTo(nav->bottom());
        make.left().right().equalTo(*root);
        frame.areaHeight = make.height().equalTo(500);
    });
    frame.root = std::move(root);
    frame.nav = std::move(nav);
    frame.area = std::move(area);
    return frame;
}
