#pragma once

#include <memory>
#include <optional>

#include "Classes/Facial/OldFacial/AIItemModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// One card of the AI centre: the entry's picture under its title and subtitle; an announced feature
// (ComingSoon) also shows its badge and the reminder strip along the card's foot, in the
// not-yet-reminded state (arrow, "REMIND_ME_TITLE") or the reminded one (tick,
// "AI_CENTER_REMINDED"). The screen sets itemModel and isAllowNoti, then calls configure() and one
// of the two states. From the interface file "AICenterListCell" (reuse identifier the same); the
// outlets are weak. Main thread only.
class AICenterListCell : public ui::TableViewCell, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "AICenterListCell";
    static constexpr const char* kReuseIdentifier = "AICenterListCell";
    static constexpr const char* kPlaceholderImageName = "bannerHolder";
    static constexpr const char* kComingSoonIconKey = "COMING_SOON_ICON";
    static constexpr const char* kRemindedKey = "AI_CENTER_REMINDED";
    static constexpr const char* kRemindMeKey = "REMIND_ME_TITLE";
    static constexpr int kImageRetries = 3;
    static constexpr double kCornerRadius = 9;

    AICenterListCell() = default;
    explicit AICenterListCell(ui::FromInterfaceFile) {}

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<AICenterListCell> loadFromNib();

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;
    void layoutSubviews() override;

    void configure();
    void showReminded();
    void showRemindMe();
    // The strip's own button: the row's tap does the work.
    void remindMeClick(ui::Control& sender) {}

    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> backGroundImageView() const {
        return backGroundImageView_.lock();
    }
    [[nodiscard]] std::shared_ptr<ui::Label> mainTitleLabel() const { return mainTitleLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> subTitleLabel() const { return subTitleLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> comingIcon() const { return comingIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> bottomContainer() const { return bottomContainer_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> arrowIcon() const { return arrowIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> okIcon() const { return okIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> remineMeLabel() const { return remineMeLabel_.lock(); }

    bool isAllowNoti = false;
    std::optional<AIItemModel> itemModel;

private:
    std::weak_ptr<ui::View> container_;
    std::weak_ptr<ui::ImageView> backGroundImageView_;
    std::weak_ptr<ui::Label> mainTitleLabel_;
    std::weak_ptr<ui::Label> subTitleLabel_;
    std::weak_ptr<ui::ImageView> comingIcon_;
    std::weak_ptr<ui::View> bottomContainer_;
    std::weak_ptr<ui::ImageView> arrowIcon_;
    std::weak_ptr<ui::ImageView> okIcon_;
    std::weak_ptr<ui::Label> remineMeLabel_;
};
