#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/lottie/LottieAnimationView.h"

// One shortcut of the home header, laid out by the interface file "ShortCutItemCell": its icon
// card, its title and a looping vector animation over the card (96 × 125).
//
// Setting jsonName loads that animation into a new view that takes the old one's place in the
// content view and plays. The cell pauses the animation when the app leaves the foreground and
// plays it when the app becomes active; the observers are the cell's own and end with it. Main
// thread only.
class ShortCutItemCell : public ui::CollectionViewCell, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "ShortCutItemCell";
    static constexpr const char* kReuseIdentifier = "ShortCutItemCell";
    static constexpr gfx::Rect kAnimationFrame{0, 0, 96, 125};

    ShortCutItemCell();
    explicit ShortCutItemCell(ui::FromInterfaceFile);

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<ShortCutItemCell> loadFromNib();

    [[nodiscard]] const std::optional<std::string>& jsonName() const { return jsonName_; }
    // None keeps the current animation view untouched.
    void setJsonName(std::optional<std::string> name);

    [[nodiscard]] std::shared_ptr<ui::ImageView> iconImgV() const { return iconImgV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    [[nodiscard]] const std::shared_ptr<ui::LottieAnimationView>& aniView() const { return aniView_; }

    void appDidEnterBackgroundHandle();
    void appDidEnterForcegroundHandle();

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    std::weak_ptr<ui::ImageView> iconImgV_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::LottieAnimationView> aniView_;
    std::optional<std::string> jsonName_;
    foundation::ObserverToken backgroundObserver_;
    foundation::ObserverToken activeObserver_;
};
