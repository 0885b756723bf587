#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

// A small tip bubble over a result's retest button, built from the interface file
// "RetestTipsView": the bubble picture with the tip's text in it. Its only code gives it its
// background picture ("reset_btn_bg", stretched to fill) when it awakes. The outlet is weak (the
// file's tree owns the image view). Main thread only.
class RetestTipsView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "RetestTipsView";
    static constexpr const char* kBackgroundImageName = "reset_btn_bg";
    static constexpr const char* kTipsKey = "Retest_Tips";
    // The bubble as the file draws it, its pointer included.
    static constexpr double kWidth = 220;
    static constexpr double kHeight = 44;
    static constexpr double kPointerHeight = 6;

    RetestTipsView() = default;
    explicit RetestTipsView(const gfx::Rect& frame) : View(frame) {}
    explicit RetestTipsView(ui::FromInterfaceFile) {}

    static void registerInterfaceFile();
    // A new bubble from its file (registered first when it is not yet).
    [[nodiscard]] static std::shared_ptr<RetestTipsView> loadFromNib();

    [[nodiscard]] std::shared_ptr<ui::ImageView> bgImageView() const { return bgImageView_.lock(); }

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    std::weak_ptr<ui::ImageView> bgImageView_;
};
