#pragma once

#include <optional>
#include <string>

#include "analytics/FacialStaticsHelper.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ViewController.h"

// The face-ageing edit screen: the photo beside its aged versions, one per target age. The creator
// sets the entry, the photo and, when the photo is already on the face service's storage (the baby
// time machine's picture), its address. Made with ui::make. Main thread only.
class OldFacialEditVC : public ui::ViewController {
public:
    OldFacialEditVC() = default;

    FacialEnterType facialEnterType = FacialEnterType::HomeList;
    std::optional<gfx::Image> sourceImage;
    // The photo's address on the face service's storage; empty until the photo is uploaded.
    std::string srcImageUrl;
};
