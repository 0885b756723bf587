#pragma once

#include <memory>
#include <string>

#include "Classes/Common/UI/Widget/ProgressGradientView.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// How a ProgressButton paces its fill.
enum class ProgressType {
    // A steady fill of fixed length.
    Progress_Normal = 0,
    // Crawls between 40 % and 60 %, parks at 60 % until the screen says the server has answered,
    // then runs on to 100 %.
    Progress_Request = 1,
};

// Hears a ProgressButton: a tap while idle, and the end of a fill.
class ProgressButtonDelegate {
public:
    virtual ~ProgressButtonDelegate() = default;
    virtual void progressButtonDidClick() = 0;
    // A steady fill reached its end.
    virtual void progressButtonDidFinish() = 0;
    // A request fill reached 100 % after the answer.
    virtual void progressButtonRequestDidFinish() = 0;
};

// The start button of the face-feature screens, which turns into a progress bar while a result is
// being prepared.
//
// A tap while idle asks the delegate to start; the screen sets the texts and the type and calls
// startAnimation(). The bar then moves one step per screen frame with the percentage in the label.
// A steady fill ends by itself and tells the delegate. A request fill parks at 60 % (taps are
// accepted again there); once the screen has set startSecondAnimation and called startAnimation()
// again it runs on to 100 % and tells the delegate. A backwards bar (isBackflow) runs from full
// to empty, fast at both ends and at the step size in between.
//
// Which stage a request fill runs is fixed when its display link starts: an answer that arrives
// while the first stage runs still lets the bar crawl to 60 %; a startAnimation() call that came
// with it is kept, and the second stage starts as soon as the bar has parked.
//
// The content (bar, label, the tap area) comes from the layout file "ProgressButton", loaded with
// the button as its owner when the button is made: makeLayoutFileContent() builds it, and
// registerInterfaceFile() registers it under that name with the outlets progressL and progressV
// and the tap action onClick (on first use, when nobody registered it before). The display link
// is the button's own and holds it only weakly: destroying the button stops the fill. Both
// delegate calls are queued on the main queue. Created with ui::make<ProgressButton>(frame).
// Main thread only.
class ProgressButton : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "ProgressButton";

    // What the layout file "ProgressButton" holds: its first top-level view and the objects the
    // outlets point at. The tap area's touch-up-inside action is onClick on the enclosing button.
    struct LayoutFileContent {
        std::shared_ptr<ui::View> root;
        std::shared_ptr<ui::Label> progressL;
        std::shared_ptr<ProgressGradientView> progressV;
        std::shared_ptr<ui::Button> button;
    };
    [[nodiscard]] static LayoutFileContent makeLayoutFileContent(const gfx::Rect& bounds);
    // The layout file "ProgressButton" in the shared registry: the content above, made for the
    // bounds of the file's owner.
    static void registerInterfaceFile();

    // The request fill's slow band and where it parks.
    static constexpr double kCrawlStart = 0.4;
    static constexpr double kParkPoint = 0.6;
    static constexpr double kCrawlStep = 1.0 / 3000;
    // The backwards fill's fast ends and their step.
    static constexpr double kBackflowFastAbove = 0.9;
    static constexpr double kBackflowFastBelow = 0.12;
    static constexpr double kBackflowFastStep = 1.0 / 300;
    // The steps are fractions that binary numbers hold only approximately; comparisons with the
    // stage limits allow for that, so that a 1/360 fill ends on its 360th frame.
    static constexpr double kTolerance = 1e-9;

    ProgressButton();
    explicit ProgressButton(const gfx::Rect& frame);
    ~ProgressButton() override;

    void setDelegate(std::weak_ptr<ProgressButtonDelegate> delegate) { delegate_ = std::move(delegate); }
    [[nodiscard]] std::shared_ptr<ProgressButtonDelegate> delegate() const { return delegate_.lock(); }

    [[nodiscard]] std::shared_ptr<ui::Label> progressL() const { return progressL_.lock(); }
    [[nodiscard]] std::shared_ptr<ProgressGradientView> progressV() const { return progressV_.lock(); }
    [[nodiscard]] const ui::DisplayLink* link() const { return link_.get(); }

    [[nodiscard]] double normalStep() const { return normalStep_; }
    void setNormalStep(double step) { normalStep_ = step; }
    [[nodiscard]] double menberStepFirst() const { return menberStepFirst_; }
    void setMenberStepFirst(double step) { menberStepFirst_ = step; }
    [[nodiscard]] double menberStepSecond() const { return menberStepSecond_; }
    void setMenberStepSecond(double step) { menberStepSecond_ = step; }
    [[nodiscard]] const std::string& animationString() const { return animationString_; }
    void setAnimationString(std::string text) { animationString_ = std::move(text); }
    [[nodiscard]] const std::string& normalString() const { return normalString_; }
    void setNormalString(std::string text) { normalString_ = std::move(text); }
    [[nodiscard]] const gfx::Font& customizeFont() const { return customizeFont_; }
    void setCustomizeFont(const gfx::Font& font) { customizeFont_ = font; }
    [[nodiscard]] ProgressType type() const { return type_; }
    void setType(ProgressType type) { type_ = type; }
    [[nodiscard]] bool isButtonAnimation() const { return isButtonAnimation_; }
    [[nodiscard]] bool startSecondAnimation() const { return startSecondAnimation_; }
    void setStartSecondAnimation(bool answered) { startSecondAnimation_ = answered; }
    [[nodiscard]] bool isHideProcessChangeLabel() const { return isHideProcessChangeLabel_; }
    void setIsHideProcessChangeLabel(bool hide) { isHideProcessChangeLabel_ = hide; }
    [[nodiscard]] bool isBackflow() const { return isBackflow_; }
    void setIsBackflow(bool backwards) { isBackflow_ = backwards; }

    // The resting look: a full bar when backwards, the resting text in the button's font. Screens
    // call it again after changing those fields.
    void finishProgress();
    void startAnimation();
    // Back to idle from any state, with an empty bar.
    void stopAnimation();
    // The tap area's action: ignored while a fill runs.
    void onClick(ui::Control& sender);

    // The display-link callbacks.
    void requestTimerAction();
    void normalTimerAction();
    // One frame's step of size `step`.
    void advance(double step);

    // The label text while filling at progress p.
    [[nodiscard]] std::string fillingText(double progress) const;

    void bindOutlets(ui::OutletBinder& binder) override;

private:
    enum class Stage { first, second };

    void setUp();
    void dropLink();
    // At the end of the fill the link stops and the delegate hears `finished` on a later turn of
    // the main queue.
    void finishAtEnd(void (ProgressButtonDelegate::*finished)());
    [[nodiscard]] double progress() const;

    std::weak_ptr<ProgressButtonDelegate> delegate_;
    std::weak_ptr<ui::Label> progressL_;
    std::weak_ptr<ProgressGradientView> progressV_;
    std::unique_ptr<ui::DisplayLink> link_;
    double normalStep_ = 1.0 / 360;
    double menberStepFirst_ = 0.005;
    double menberStepSecond_ = 0.005;
    std::string animationString_;
    std::string normalString_;
    gfx::Font customizeFont_ = gfx::Font::system(18);
    ProgressType type_ = ProgressType::Progress_Normal;
    bool isButtonAnimation_ = false;
    bool startSecondAnimation_ = false;
    bool isHideProcessChangeLabel_ = false;
    bool isBackflow_ = false;
    // The stage the running request link was started for, and whether the screen has asked for
    // the second stage while the first still ran.
    Stage linkStage_ = Stage::first;
    bool secondStageRequested_ = false;
};
