#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The reminder offer of an announced AI-centre feature, laid over the key window: its text and two
// buttons. "Not now" only closes it; "remind me" remembers that the user wants reminders
// ("isAllowedNoti", one flag for the whole app), closes it and asks for the notification
// permission: the system's prompt when it was never asked (a grant is posted as "kUserAllowNoti"),
// the go-to-settings alert when it was refused, nothing more when it is granted. No notification is
// scheduled: the reminder is only the wish and the permission. Every answer of the system is handled
// on the main queue; the alert holds nothing of the screen that opened it.
//
// From the interface file "AICenterAlert" (its first object). Main thread only.
class AICenterAlert : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "AICenterAlert";
    static constexpr const char* kAllowedNotiKey = "isAllowedNoti";
    static constexpr const char* kUserAllowNotiName = "kUserAllowNoti";
    static constexpr const char* kContentKey = "AI_CENTER_ALERT_TIPS";
    static constexpr const char* kNotNowKey = "AI_CENTER_NOT_NOW";
    static constexpr const char* kRemindMeKey = "AI_CENTER_REMIND_ME";

    AICenterAlert() = default;
    explicit AICenterAlert(ui::FromInterfaceFile) {}

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<AICenterAlert> loadFromNib();

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;
    void layoutSubviews() override;

    void notNowClick(ui::Control& sender);
    void remindMeClick(ui::Control& sender);

    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> contentLabel() const { return contentLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> gradientView() const { return gradientView_.lock(); }

    std::string preID;

private:
    std::weak_ptr<ui::View> container_;
    std::weak_ptr<ui::Label> contentLabel_;
    std::weak_ptr<ui::View> gradientView_;
    std::shared_ptr<ui::GradientLayer> gradient_;
};
