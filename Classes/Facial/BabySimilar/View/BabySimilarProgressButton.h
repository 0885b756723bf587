#pragma once

#include <memory>
#include <string>

#include "Classes/Common/UI/Widget/ProgressButton.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarProgressView.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The percentage read-out of the similarity loading view with its thin bar beneath, advanced once
// per display frame.
//
// In request mode it runs in two phases. The first climbs by menberStepFirst to 60 %, creeps by
// 1/3000 a frame to 80 % (about 10 s at 60 frames a second) and stops there without telling
// anyone. Once the result screen has set startSecondAnimation and started the button again, it
// runs on by menberStepSecond (from 80 % in steps of 1/200; a second phase that begins below 80 %
// still creeps between 60 % and 80 %) to 100 % and then tells its delegate
// progressButtonRequestDidFinish. A normal run goes by normalStep to its end (empty when
// isBackflow, then fast above 90 % and at or below 12 %) and tells progressButtonDidFinish. Both
// calls are queued on the main queue after the link has stopped.
//
// The steps count frames, not seconds, as the system's display link does: the pace follows the
// display. The link is the button's own and holds it weakly; a second start while it runs makes
// no second link, and destroying the button stops it. Limits are compared with a small allowance,
// since sums of 1/150 and 1/3000 are not exact in binary. Made with ui::make<BabySimilarProgressButton>().
// Main thread only.
class BabySimilarProgressButton : public ui::View {
public:
    static constexpr const char* kLabelHex = "#8AF4FF";
    static constexpr const char* kFontName = "AlimamaAgileVF-Bold";
    static constexpr double kFontSize = 20;
    static constexpr double kBarGap = 10;
    static constexpr double kBarHeight = 4;
    // The request run's creeping band and its pace.
    static constexpr double kCreepStart = 0.6;
    static constexpr double kFirstPhaseEnd = 0.8;
    static constexpr double kCreepStep = 1.0 / 3000;
    // The backwards run's fast ends and their step.
    static constexpr double kBackflowFastAbove = 0.9;
    static constexpr double kBackflowFastBelow = 0.12;
    static constexpr double kBackflowFastStep = 1.0 / 300;
    static constexpr double kTolerance = 1e-9;

    explicit BabySimilarProgressButton(const gfx::Rect& frame = {});
    ~BabySimilarProgressButton() override;

    // Marks the run and makes the display link unless one runs already.
    void startProgressTimer();
    // A full bar when backwards; the read-out shows normalString.
    void prepareProgress();
    void requestTimerAction();
    void normalTimerAction();
    // One frame's step of size `step`.
    void advanceProgress(double step);
    // The tap: asks the delegate to start while idle, nothing during a run. Attached by owners.
    void onClick();
    // The read-out while running at value p.
    [[nodiscard]] std::string progressText(double progress) const;

    std::weak_ptr<ProgressButtonDelegate> delegate;
    bool isBackflow = false;
    double normalStep = 1.0 / 360;
    double menberStepFirst = 1.0 / 150;
    double menberStepSecond = 1.0 / 200;
    std::string animationString;
    std::string normalString;
    ProgressType type = ProgressType::Progress_Normal;
    bool isButtonAnimation = false;
    bool startSecondAnimation = false;
    bool isHideProcessChangeLabel = false;

    [[nodiscard]] const std::shared_ptr<ui::Label>& progressL() const { return progressL_; }
    [[nodiscard]] const std::shared_ptr<BabySimilarProgressView>& progressV() const { return progressV_; }
    [[nodiscard]] const ui::DisplayLink* link() const { return link_.get(); }

private:
    void setupSubviews();
    void stopLink();
    void finish(void (ProgressButtonDelegate::*finished)());

    std::shared_ptr<ui::Label> progressL_;
    std::shared_ptr<BabySimilarProgressView> progressV_;
    std::unique_ptr<ui::DisplayLink> link_;
};
