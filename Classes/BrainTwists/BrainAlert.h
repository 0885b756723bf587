#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The brain teasers' full-screen confirmation: a title and two buttons on the key window, each
// button running the caller's action and then closing the overlay. It also closes, running neither
// action, when the running question's time is over ("BrainTimeOverKey"). Content from the interface
// file "BrainAlert"; the actions are the caller's and capture it weakly. Main thread only.
class BrainAlert : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "BrainAlert";
    static constexpr const char* kShowAnswerKey = "Brain_Question_ShowAnswer_ButtonTitle";

    explicit BrainAlert(ui::FromInterfaceFile) {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    void bindOutlets(ui::OutletBinder& binder) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    // Shows a new alert over the key window and returns it (none without a key window).
    static std::shared_ptr<BrainAlert> show(std::string_view titleKey,
                                            std::string_view leftKey,
                                            std::string_view rightKey,
                                            std::function<void()> firstClick,
                                            std::function<void()> secondClick);

    void leftButtonClick(ui::Control& sender);
    void rightButtonClick(ui::Control& sender);
    void timeOver();

    std::function<void()> firstClick;
    std::function<void()> secondClick;

    [[nodiscard]] std::shared_ptr<ui::View> alertView() const { return alertView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> bgImageView() const { return bgImageView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleLab() const { return titleLab_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> leftButton() const { return leftButton_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> rightButton() const { return rightButton_.lock(); }

private:
    std::weak_ptr<ui::View> alertView_;
    std::weak_ptr<ui::ImageView> bgImageView_;
    std::weak_ptr<ui::Label> titleLab_;
    std::weak_ptr<ui::Button> leftButton_;
    std::weak_ptr<ui::Button> rightButton_;
    foundation::ObserverToken timeOverToken_;
};
