#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

// The divider between the sections of a result card: a placeholder that a screen's interface file
// places, and that fills itself when it awakes from the interface file "CardDividerView" (a faint
// dashed line across its middle), loaded with the divider as the file's owner. The content takes
// the divider's bounds, a clear background, and follows the divider's size. A divider made in
// code stays empty until awakeFromNib() runs. Main thread only.
class CardDividerView : public ui::View {
public:
    static constexpr const char* kInterfaceFileName = "CardDividerView";
    static constexpr double kLineInset = 16;
    static constexpr double kLineThickness = 1;

    CardDividerView() = default;
    explicit CardDividerView(const gfx::Rect& frame) : View(frame) {}
    explicit CardDividerView(ui::FromInterfaceFile) {}

    // The content file "CardDividerView".
    static void registerInterfaceFile();

    void awakeFromNib() override;
};
