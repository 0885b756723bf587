#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

// Hears a GenderSelector: the tag of the side the user tapped. Held weakly.
class GenderSelectorDelegate {
public:
    virtual ~GenderSelectorDelegate() = default;
    virtual void genderSelected(int tag) = 0;
};

// A two-way gender switch: a capsule whose left half (a boy) and right half (a girl) are buttons.
// A placeholder that a screen's interface file places; when it awakes it clips to its bounds and
// fills itself from the interface file "GenderSelector", loaded with the selector as the file's
// owner, which connects the four outlets and gives the two buttons their tags (kBoyTag, kGirlTag)
// and the action selectorBtnClick. The owner shows which side is chosen. Every layout rounds the
// capsule to half its height. Outlets and delegate are weak. Main thread only.
class GenderSelector : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "GenderSelector";
    static constexpr int kBoyTag = 1;
    static constexpr int kGirlTag = 2;
    static constexpr const char* kBoyImageName = "gender_boy";
    static constexpr const char* kGirlImageName = "gender_girl";

    GenderSelector() = default;
    explicit GenderSelector(const gfx::Rect& frame) : View(frame) {}
    explicit GenderSelector(ui::FromInterfaceFile) {}

    // The content file "GenderSelector".
    static void registerInterfaceFile();

    [[nodiscard]] std::shared_ptr<GenderSelectorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GenderSelectorDelegate> delegate) { delegate_ = std::move(delegate); }

    [[nodiscard]] std::shared_ptr<ui::View> leftContainer() const { return leftContainer_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> leftIcon() const { return leftIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> rightContainer() const { return rightContainer_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> rightIcon() const { return rightIcon_.lock(); }

    // The buttons' action: the tapped button's tag goes to the live delegate.
    void selectorBtnClick(ui::Control& sender);

    void awakeFromNib() override;
    void layoutSubviews() override;
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    std::weak_ptr<ui::View> leftContainer_;
    std::weak_ptr<ui::ImageView> leftIcon_;
    std::weak_ptr<ui::View> rightContainer_;
    std::weak_ptr<ui::ImageView> rightIcon_;
    std::weak_ptr<GenderSelectorDelegate> delegate_;
};
