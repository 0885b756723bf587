#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"

#include <cstdio>
#include <cstdlib>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

namespace babystyle {

gfx::Font font(std::string_view name, double size) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto named = gfx::Font::named(name, size)) {
        return *named;
    }
    return gfx::Font::system(size);
}

std::shared_ptr<ui::Label> label(std::string_view fontName,
                                 double size,
                                 const gfx::Color& color,
                                 gfx::TextAlignment alignment,
                                 bool shrinks) {
    auto made = ui::make<ui::Label>();
    made->setFont(font(fontName, size));
    made->setTextColor(color);
    made->setTextAlignment(alignment);
    made->setAdjustsFontSizeToFitWidth(shrinks);
    return made;
}

double widthOver375() {
    return ui::Screen::size().width / 375;
}

double widthOver414() {
    return ui::Screen::size().width / 414;
}

void initFromInterfaceFileNotImplemented() {
    std::fputs("init(coder:) has not been implemented\n", stderr);
    std::abort();
}

}  // namespace babystyle
