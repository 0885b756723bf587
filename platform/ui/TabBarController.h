#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

namespace ui {

// Screens side by side, one shown at a time, chosen by a bar of buttons at the bottom (one per
// screen, titled by its title). Each screen is a child; switching runs the appearance calls of
// the old and the new one (old will disappear, new will appear, old did disappear, new did
// appear), without animation. Main thread only.
class TabBarController : public ViewController {
public:
    static constexpr double kBarHeight = 49;

    TabBarController() = default;

    [[nodiscard]] const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return tabs_;
    }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    [[nodiscard]] std::shared_ptr<ViewController> selectedViewController() const;
    [[nodiscard]] std::size_t selectedIndex() const { return selected_; }
    // An index past the end is ignored.
    void setSelectedIndex(std::size_t index);
    [[nodiscard]] bool isTabBarHidden() const { return barHidden_; }
    void setTabBarHidden(bool hidden);

    void loadView() override;
    void ownedViewWillLayoutSubviews() override;
    [[nodiscard]] ViewController* childViewControllerForStatusBarStyle() const override {
        return selectedViewController().get();
    }

protected:
    [[nodiscard]] std::vector<ViewController*> childrenForAppearance() const override;
    [[nodiscard]] bool managesChildAppearance() const override { return true; }

private:
    void rebuildBar();
    void installSelectedView();
    [[nodiscard]] gfx::Rect contentFrame() const;

    std::vector<std::shared_ptr<ViewController>> tabs_;
    std::size_t selected_ = 0;
    bool barHidden_ = false;
    std::shared_ptr<View> bar_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace ui
