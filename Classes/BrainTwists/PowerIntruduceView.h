#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The energy pop-up: the current points as an icon ("power_<n>") and a number, the recharge
// countdown (hidden while the store is full, the text area then taking its room), and the
// explanatory text in a scroll area. It follows "PowerValueHandleNotification" from any sender;
// the notification's dictionary ("powerValue", "remainTime") travels as its user info, and anything
// but a dictionary there changes nothing. Content from the interface file "PowerIntruduceView";
// the outlets are weak. Nothing presents it yet. Main thread only.
class PowerIntruduceView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "PowerIntruduceView";
    static constexpr const char* kTitleKey = "Brain_Power_Title";
    static constexpr const char* kContentKey = "Brain_Power_Content";

    explicit PowerIntruduceView(ui::FromInterfaceFile) {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    // A new pop-up from the interface file.
    [[nodiscard]] static std::shared_ptr<PowerIntruduceView> load();
    void bindOutlets(ui::OutletBinder& binder) override;
    void awakeFromNib() override;

    // "HH:MM:SS" with the hours taken modulo 24.
    [[nodiscard]] static std::string formatCountdown(std::int64_t seconds);

    void showPowerValue(std::int64_t value);
    void powerHandleWithNoti(const foundation::Notification& notification);
    void closeBtnClick(ui::Control& sender);

    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> powerIcon() const { return powerIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> powerValueLabel() const { return powerValueLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> coutingLabel() const { return coutingLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> contentLabel() const { return contentLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& containerWidth() const { return containerWidth_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& scrollViewHeight() const { return scrollViewHeight_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& scrollViewTop() const { return scrollViewTop_; }

private:
    void styleCard();
    void styleText();

    std::weak_ptr<ui::View> container_;
    std::weak_ptr<ui::ImageView> powerIcon_;
    std::weak_ptr<ui::Label> powerValueLabel_;
    std::weak_ptr<ui::Label> coutingLabel_;
    std::weak_ptr<ui::Label> contentLabel_;
    std::weak_ptr<ui::ScrollView> scrollView_;
    ui::layout::LayoutConstraint containerWidth_;
    ui::layout::LayoutConstraint scrollViewHeight_;
    ui::layout::LayoutConstraint scrollViewTop_;
    foundation::ObserverToken powerObserver_;
};
