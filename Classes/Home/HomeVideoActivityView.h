#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Home/HomeActivityTimeView.h"
#include "Classes/Home/VideoActivityHelp.h"
#include "Classes/RewardAd/ActivityButton.h"
#include "Classes/RewardAd/RewardEnter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

// The countdown plate of the video-activity card.
class HomeActivitySecondView : public ui::View {
public:
    HomeActivitySecondView();

    std::vector<std::shared_ptr<ui::Label>> labList;
    std::shared_ptr<ui::Label> timeLab;
};

// One offer row of the card: the feature's picture, its title and the watch-a-video button. A
// tap on the button plays a rewarded video over the top controller unless one is already up or
// today's videos reached the cap; a fully watched video marks the button completed. Made in code
// only. Main thread only.
class VideoActivityCell : public ui::TableViewCell {
public:
    static constexpr const char* kLimitToastKey = "Watched_RewardATimes_Limit_Toast";
    static constexpr double kLimitToastDuration = 2;

    explicit VideoActivityCell(std::string reuseIdentifier);

    // The event object and the rewarded entry of a row; China has no palm row, so its third row is
    // the lie detector.
    struct RowEntry {
        std::string object;
        RewardEnter enter;
    };
    [[nodiscard]] static RowEntry entryForRow(std::optional<int> row, bool china);

    void configure();
    void unlockClick();
    // After a fully watched video, first: the button is completed.
    void AdVideoFinish();
    // After a fully watched video, second: the unlocked feature opens (the features connect here).
    void AdSuccessAnimationFinish();

    AIBabyDataSource aiBabyDataSource;
    std::optional<VideoActivityModel> model;
    std::optional<ui::IndexPath> indexPath;
    std::shared_ptr<ui::Layer> shadowLayer;
    std::shared_ptr<ui::View> mycontentView;
    std::shared_ptr<ui::ImageView> bgImageView;
    std::shared_ptr<ui::Label> titleLab;
    std::shared_ptr<ui::View> buttonView;
    std::shared_ptr<ActivityButton> unlockButton;

    void layoutSubviews() override;

private:
    foundation::TaskHandle shadowTask_;
};

// The full-screen video-activity card over the home screen: four offers (three in China) that a
// rewarded video unlocks once each, with the activity's countdown, which follows the ball's ticks.
// It slides up on its first layout and shrinks into the ball when closed. Made in code only; the
// ball adds it to the home screen's view. Main thread only.
class HomeVideoActivityView : public ui::View, public HomeActivityTimeViewDelegate {
public:
    static constexpr const char* kCloseNotification = "HomeVideoActivityViewCloseKey";
    static constexpr double kStartOffset = 600;
    static constexpr double kAnimationDuration = 0.3;

    HomeVideoActivityView();

    // The top of the card body for a screen W × H points.
    [[nodiscard]] static double contentTop(double width, double height, bool china);
    // The plate's text: "00:00" below one second, else the ball's time text.
    [[nodiscard]] static std::string countdownText(std::int64_t seconds);

    [[nodiscard]] std::shared_ptr<HomeActivityTimeView> timeView() const { return timeView_.lock(); }
    void setTimeView(const std::shared_ptr<HomeActivityTimeView>& badge);

    // The subviews' constraints, made once at creation.
    void makeConstraints();
    using ui::View::makeConstraints;
    void closeClick();
    void tapClick();

    // HomeActivityTimeViewDelegate
    void setCountdown(HomeActivityTimeView& timeView) override;

    std::shared_ptr<VideoActivityHelp> logic;
    bool isRemove = false;
    bool isShow = false;
    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::ImageView> bgImageView;
    std::shared_ptr<ui::TableView> tableview;
    std::shared_ptr<HomeActivitySecondView> timeViewBG;
    std::shared_ptr<ui::Label> tipLab;
    std::shared_ptr<ui::Button> closeButton;
    std::shared_ptr<ui::ImageView> giftImageView;
    std::shared_ptr<ui::View> topView;

    void layoutSubviews() override;

private:
    void setupUI();
    void dismiss();

    std::weak_ptr<HomeActivityTimeView> timeView_;
    foundation::TaskHandle entry_;
};
