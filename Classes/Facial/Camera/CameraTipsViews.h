#pragma once

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The receiver of the tips' close tap; it removes the overlay (the overlay never removes itself).
class CameraTipsViewDelegate {
public:
    virtual ~CameraTipsViewDelegate() = default;
    virtual void cameraTipsDidClose() = 0;
};

// The row of three illustrated tips, placed in the "CameraTipsViews" file; it loads its content
// from the file "CameraTipsItemView" when it wakes, and rounds its icons once they have their
// final size. Main thread only.
class CameraTipsItemView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "CameraTipsItemView";
    static constexpr double kTitleDesignSize = 12;

    CameraTipsItemView() = default;
    explicit CameraTipsItemView(ui::FromInterfaceFile) {}
    static void registerInterfaceFile();

    [[nodiscard]] std::shared_ptr<ui::Label> title(int index) const { return titles_[index].lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> icon(int index) const { return icons_[index].lock(); }

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;
    void layoutSubviews() override;

private:
    std::weak_ptr<ui::Label> titles_[3];
    std::weak_ptr<ui::ImageView> icons_[3];
    foundation::TaskHandle rounding_;
};

// The full-screen overlay on taking a good face photo: three tips on a panel with a violet
// gradient, and a close button. The owner loads it from the file "CameraTipsViews", adds it over
// its view, and removes it in cameraTipsDidClose; close taps within 0.5 s of the last accepted one
// are ignored. Main thread only.
class CameraTipsViews : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "CameraTipsViews";
    static constexpr double kCloseInterval = 0.5;

    CameraTipsViews() = default;
    explicit CameraTipsViews(ui::FromInterfaceFile) {}
    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<CameraTipsViews> loadFromNib();

    // (W − 48 − 42 − 36) / 3 + 31 for a screen W points wide.
    [[nodiscard]] static double itemHeight(double screenWidth) {
        return (screenWidth - 48 - 42 - 36) / 3 + 31;
    }

    void clickClose();

    [[nodiscard]] std::shared_ptr<ui::View> rootView() const { return rootView_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& itemH() const { return itemH_; }
    [[nodiscard]] std::shared_ptr<ui::Button> closeButton() const { return closeButton_.lock(); }
    [[nodiscard]] std::shared_ptr<CameraTipsItemView> items() const { return items_.lock(); }

    double clickTime = 0;
    std::weak_ptr<CameraTipsViewDelegate> delegate;

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;
    void layoutSubviews() override;

private:
    std::weak_ptr<ui::View> rootView_;
    ui::layout::LayoutConstraint itemH_;
    std::weak_ptr<ui::Button> closeButton_;
    std::weak_ptr<CameraTipsItemView> items_;
    // One gradient, resized at every layout pass, rather than a new one stacked under the old.
    std::shared_ptr<ui::GradientLayer> gradient_;
};
