#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Classes/AICenter/RecorderHelp.h"
#include "Classes/AICenter/WaveView.h"
#include "Classes/Common/UI/Widget/CustomNavView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/system/Permissions.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

class PolygraphResultVC;

// The attempt's state.
enum class TipLabelAboutRecordStates { nomal = 0, record = 1, noVoice = 2, tooShort = 3 };

// What the hold-to-test panel needs of the lie-detector screen that hosts it.
class PolygraphWillStartTestViewDelegate {
public:
    virtual ~PolygraphWillStartTestViewDelegate() = default;
    [[nodiscard]] virtual std::shared_ptr<CustomNavView> testNavView() = 0;
    // The analysing overlay ended; the host pushes the verdict when `finished`.
    virtual void testViewDidFinishAnalyzing(bool finished,
                                            const std::shared_ptr<PolygraphResultVC>& result) = 0;
};

// The heart of the lie-detector game: one button held while answering aloud. While it is held the
// panel records, recognises speech, moves the wave, spins the ring and counts down from 10; on release
// (or at the end of the count) it judges the attempt: too short, no voice heard, or valid. A valid
// attempt, and with a warning one where no voice was heard, leads through the analysing overlay to a
// verdict drawn at random: nothing said changes it, the game promises no analysis. Main thread only.
class PolygraphWillStartTestView : public ui::View, public AudioRecordPortocol {
public:
    static constexpr std::string_view kFirstRecordKey = "Is_First_Time_Open_Record";
    static constexpr int kCountDown = 10;

    PolygraphWillStartTestView();
    ~PolygraphWillStartTestView() override;

    std::shared_ptr<ui::Button> btn;
    std::shared_ptr<ui::Label> TestTipLabel;
    std::shared_ptr<ui::Label> CountDownLabel;
    std::shared_ptr<ui::ImageView> popImageView;
    std::shared_ptr<ui::ImageView> circleImageView;
    std::shared_ptr<WaveView> waveView;

    std::unique_ptr<foundation::Timer> timer;
    bool isTouch = false;
    TipLabelAboutRecordStates state = TipLabelAboutRecordStates::nomal;
    std::weak_ptr<PolygraphWillStartTestViewDelegate> delegate;
    int CountDownForTesting = kCountDown;

    // The verdict's draw; tests fix it. Lying for 50 to 99 of the number modulo 100.
    static std::function<std::uint32_t()>& randomSource();

    // Builds the content; run once, by the host, after the view is made.
    void setup();

    void btnTouchDown();
    void btnTouchCancel();
    void btnTouchingCutDown();
    void timerAction() { countDownTick(); }

    void showNormalTip();
    void checkPermissionsAndStart();
    void recordPermissionResult(bool granted);
    void handleSpeechAuthorization(sys::AuthorizationStatus status);
    void startTesting();
    void countDownTick();
    void finishTesting();
    void stopTesting();

    void recordDidRecognize(bool recognized) override;
    void recordLevelDidChange(float level) override;

    void layoutSubviews() override;

private:
    void startPopAnimation();
    void startCircleRotation();
    void startCountDownTimer();
    void showVerdict();
    void toast(std::string_view key);
    static bool permissionsGranted();

    std::optional<gfx::AttributedText> appliedTip_;
    foundation::TaskHandle popStart_;
    foundation::TaskHandle buttonEnable_;
};
