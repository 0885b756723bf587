#pragma once

#include <memory>

#include "Classes/Facial/Camera/CameraNavView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// What the face camera and the photo editor stand on: the full-screen root in the flow's colour,
// the bar across the top and, under it, the black camera area (clipping what it holds). Both
// heights are placeholders the screen sets once it knows the screen's size.
struct CameraScreenFrame {
    std::shared_ptr<ui::View> root;
    std::shared_ptr<CameraNavView> nav;
    std::shared_ptr<ui::View> area;
    ui::layout::LayoutConstraint navHeight;
    ui::layout::LayoutConstraint areaHeight;
};

// Makes the frame's views in `file`; the caller adds its own views and states the connections.
[[nodiscard]] CameraScreenFrame buildCameraScreenFrame(ui::InterfaceFileBuilder& file);
