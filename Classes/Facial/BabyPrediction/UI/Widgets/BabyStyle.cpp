/*
 * Holds the building blocks the baby widgets share: fonts, ready-made labels, the three-column
 * block of a card and the factors that scale design distances to the screen. label() gets its font
 * through font(), so the fallback to the system font covers its labels too. Apart from the views
 * it creates, nothing is kept between calls.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"

#include <cstdio>
#include <cstdlib>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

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

InfoColumns infoColumns(ui::InterfaceFileBuilder& file,
                        ui::View& card,
                        double top,
                        const std::function<void(ui::Label& caption, const char* key)>& caption) {
    using ui::layout::ConstraintMaker;
    const char* captionKeys[] = {"BP_Result_Gender", "BP_Result_Height", "BP_Result_Weight"};
    InfoColumns columns;
    auto& captions = columns.captions;
    auto& values = columns.values;
    constexpr double kThird = 1.0 / 3;
    for (int i = 0; i < 3; ++i) {
        captions[i] = file.make<ui::Label>();
        captions[i]->setTextAlignment(gfx::TextAlignment::center);
        // Runs during this call, once per column from left to right, so it must not be empty. It
        // comes after the alignment is set and can therefore override it.
        caption(*captions[i], captionKeys[i]);
        values[i] = file.make<ui::Label>();
        values[i]->setTextAlignment(gfx::TextAlignment::center);
        values[i]->setText("-");
        // Both labels join the card before their constraints are made, because constraints between
        // views need a common ancestor.
        card.addSubview(captions[i]);
        card.addSubview(values[i]);
        captions[i]->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(card).offset(top);
            make.width().equalTo(card).multipliedBy(kThird);
            if (i == 0) {
                make.left().equalTo(card);
            } else {
                // Hangs on the previous caption, which the loop has already placed: in a 300-point
                // card the captions start at 0, 100 and 200.
                make.left().equalTo(captions[i - 1]->right());
            }
        });
        // No width is set, so a value takes the width of its own text and stays centred under its
        // caption.
        values[i]->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(captions[i]->bottom()).offset(4);
            make.centerX().equalTo(*captions[i]);
        });
    }
    return columns;
}

// Read from the screen on each call, not cached; a 414-point screen gives 414 / 375 = 1.104.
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
