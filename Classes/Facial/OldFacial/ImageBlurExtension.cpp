#include "Classes/Facial/OldFacial/ImageBlurExtension.h"

#include <algorithm>

#include "platform/ui/VisualEffectView.h"

int ImageBlurExtension::kernelSide(double level) {
    const int side = level < 0 ? 10 : static_cast<int>(std::min(level, 1.0) * 100);
    return side % 2 == 0 ? side - 1 : side - 2;
}

std::optional<gfx::Image> ImageBlurExtension::boxBlurred(const gfx::Image& image, double level) {
    const int side = kernelSide(level);
    // The platform's blur takes the half window in points and scales it by the image's scale.
    const int halfWindow = std::max(0, (side - 1) / 2);
    return ui::boxBlurredImage(image, halfWindow / image.scale(), 2);
}
