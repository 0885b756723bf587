/*
 * Runs a press-and-hold voice test and hands over a verdict screen at its end. Pressing the button
 * checks the permissions and starts the animations, the countdown and the recording. Recorder
 * callbacks and the countdown move the state on, and finishTesting() uses that state to pick the
 * ending. Releasing the button and running out of time both lead there, while a cancelled touch
 * goes straight to stopTesting(). A running timer marks a test in progress, and stopTesting() puts
 * the controls back for the next one.
 */
#include "Classes/AICenter/PolygraphWillStartTestView.h"

#include <algorithm>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "Classes/AICenter/PolygraphAnalyzingView.h"
#include "Classes/AICenter/PolygraphResultVC.h"
#include "Classes/AICenter/PolygraphText.h"
#include "Classes/BannerAds/ActiveAdHelper.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/Facial/Common/AuthTool.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ScreenScale.h"
#include "Extensions/ViewControllerExtension.h"
#include "analytics/PolygraphStatisticHelper.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kFrameCount = 120;
constexpr double kToastSeconds = 2;
constexpr const char* kWaveHex = "6EDDEF";
constexpr const char* kCountColour = "#41E7DA";
constexpr const char* kWarningColour = "#EE5B5B";

sys::AuthorizationStatus status(sys::PermissionKind kind) {
    return sys::Permissions::shared().status(kind);
}

// None without a key window; showAlert() then shows nothing.
std::shared_ptr<ui::ViewController> topController() {
    auto window = ui::Window::keyWindow();
    return window ? ViewControllerExtension::topViewController(window->rootViewController()) : nullptr;
}

void showAlert(PermissionKind kind) {
    if (auto top = topController()) {
        AuthTool::showPermissionAlert(kind, *top, [](bool) {});
    }
}

// Frames that fail to load are left out: the bundle ships them all, and a missing one should not
// stop the game.
std::vector<gfx::Image> frames(std::string_view prefix) {
    std::vector<gfx::Image> images;
    for (int i = 1; i <= kFrameCount; ++i) {
        if (auto image = ui::imageNamed(std::string(prefix) + std::to_string(i))) {
            images.push_back(*image);
        }
    }
    return images;
}

}  // namespace

// Returns the function by reference, so it can be replaced, for example by one with fixed values
// that makes the verdict predictable.
std::function<std::uint32_t()>& PolygraphWillStartTestView::randomSource() {
    static std::function<std::uint32_t()> source = [] {
        // Seeded once and shared by later calls, so the sequence goes on instead of starting again
        // with each test.
        static std::mt19937 engine{std::random_device{}()};
        return static_cast<std::uint32_t>(engine());
    };
    return source;
}

PolygraphWillStartTestView::PolygraphWillStartTestView() = default;

PolygraphWillStartTestView::~PolygraphWillStartTestView() = default;

// Builds the controls and makes this view the recorder's delegate. It needs a view held by a
// shared pointer, both for the button targets and for that delegate.
void PolygraphWillStartTestView::setup() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto self = std::static_pointer_cast<PolygraphWillStartTestView>(sharedView());
    const double width = ui::Screen::bounds().width();

    TestTipLabel = ui::make<ui::Label>();
    TestTipLabel->setFrame({24, 0, width - 48, 60});
    addSubview(TestTipLabel);

    ui::InterfaceFileBuilder file("WaveView", nullptr);
    waveView = file.make<WaveView>();
    waveView->setFrame({0, 80, width, ui::Screen::bounds().height() > 890 ? 200.0 : 150.0});
    waveView->awakeFromNib();
    addSubview(waveView);

    popImageView = ui::make<ui::ImageView>();
    popImageView->setFrame({width / 2 - 110, 260, 220, 220});
    addSubview(popImageView);
    circleImageView = ui::make<ui::ImageView>(ui::imageNamed("polygraph_circle"));
    circleImageView->setFrame({width / 2 - 80, 290, 160, 160});
    circleImageView->setHidden(true);
    addSubview(circleImageView);

    btn = ui::make<ui::Button>();
    btn->setImage(ui::imageNamed("polygraph_button"));
    btn->setFrame({width / 2 - 60, 310, 120, 120});
    // A press starts the test and a release, inside or outside the button, finishes it. When the
    // system cancels the touch, the test is dropped without a verdict.
    btn->addTarget(self, &PolygraphWillStartTestView::btnTouchDown, ui::ControlEvents::touchDown);
    btn->addTarget(self, &PolygraphWillStartTestView::btnTouchCancel,
                   ui::ControlEvents::touchUpInside | ui::ControlEvents::touchUpOutside);
    btn->addTarget(self, &PolygraphWillStartTestView::btnTouchingCutDown, ui::ControlEvents::touchCancel);
    addSubview(btn);

    CountDownLabel = ui::make<ui::Label>();
    CountDownLabel->setFrame({width / 2 - 40, 480, 80, 50});
    CountDownLabel->setTextAlignment(gfx::TextAlignment::center);
    CountDownLabel->setText("10");
    CountDownLabel->setTextColor(ColorExtension::initWithHex(kCountColour));
    CountDownLabel->setHidden(true);
    addSubview(CountDownLabel);

    RecorderHelp::shared().delegate = std::static_pointer_cast<AudioRecordPortocol>(self);
    waveView->waveColor = kWaveHex;
    // Each further line is fainter: 1.0, then 0.7, then 0.4.
    for (std::size_t i = 0; i < waveView->lines.size(); ++i) {
        waveView->lines[i]->setStrokeColor(ColorExtension::initWithHexAlpha(kWaveHex, 1.0 - 0.3 * double(i)));
    }
    showNormalTip();
}

void PolygraphWillStartTestView::layoutSubviews() {
    View::layoutSubviews();
    showNormalTip();
}

void PolygraphWillStartTestView::showNormalTip() {
    if (!TestTipLabel) {
        return;
    }
    auto text =
        polygraphtext::emphasised(localizedString("Polygraph_Testing_Title"),
                                  localizedString("Polygraph_Testing_Title_Sub"), 21 * screenWidthScale());
    // Run on every layout pass: setting the same text again would ask for another pass.
    if (TestTipLabel->text() != text.text() || appliedTip_ != text) {
        appliedTip_ = text;
        TestTipLabel->setNumberOfLines(0);
        TestTipLabel->setAttributedText(std::move(text));
    }
}

// Both are needed: the microphone to record and speech recognition to notice a voice. Asked afresh
// each time, so a change made in the system settings counts at the next press.
bool PolygraphWillStartTestView::permissionsGranted() {
    return status(sys::PermissionKind::microphone) == sys::AuthorizationStatus::authorized &&
           status(sys::PermissionKind::speechRecognition) == sys::AuthorizationStatus::authorized;
}

void PolygraphWillStartTestView::btnTouchDown() {
    checkPermissionsAndStart();
    PolygraphStatisticHelper::shared().logEnterEvent("c000_lie_test", "1");
}

void PolygraphWillStartTestView::btnTouchCancel() {
    finishTesting();
}

// Ends the test with no toast and no verdict. stopTesting() also clears the timer, so a late
// finishTesting() finds no test to finish.
void PolygraphWillStartTestView::btnTouchingCutDown() {
    stopTesting();
    if (state == TipLabelAboutRecordStates::record) {
        state = TipLabelAboutRecordStates::nomal;
    }
    showNormalTip();
}

// Starts the test just when both permissions are already there. Otherwise the press is spent on
// one step of asking: the microphone prompt the first time, then the speech prompt if the
// microphone is allowed, or else an alert. After permission is given the user has to press again.
void PolygraphWillStartTestView::checkPermissionsAndStart() {
    if (permissionsGranted()) {
        startTesting();
        return;
    }
    auto& defaults = foundation::UserDefaults::standard();
    // The answer to a prompt may come after the view is gone, so the callbacks hold it weakly.
    auto weak = std::weak_ptr<PolygraphWillStartTestView>(
        std::static_pointer_cast<PolygraphWillStartTestView>(sharedView()));
    if (!defaults.boolForKey(kFirstRecordKey)) {
        // Marks the microphone prompt as pending; recordPermissionResult() reads and clears the
        // mark when permission is granted.
        AdManager::shared().isShowRecode = true;
        sys::Permissions::shared().request(
            sys::PermissionKind::microphone, [weak](sys::AuthorizationStatus s) {
                if (auto view = weak.lock()) {
                    view->recordPermissionResult(s == sys::AuthorizationStatus::authorized);
                }
            });
        // Set as soon as the question is asked, whatever the answer, so later presses go to the
        // branches below.
        defaults.set(kFirstRecordKey, true);
    } else if (status(sys::PermissionKind::microphone) == sys::AuthorizationStatus::authorized) {
        AdManager::shared().isShowSpeech = true;
        media::SpeechRecognizer::requestAuthorization([weak](sys::AuthorizationStatus s) {
            if (auto view = weak.lock()) {
                view->handleSpeechAuthorization(s);
            }
        });
    } else {
        showAlert(PermissionKind::record);
    }
}

// A yes leads straight on to the speech prompt, so both questions can follow from one press. A no
// ends the press and explains what is missing.
void PolygraphWillStartTestView::recordPermissionResult(bool granted) {
    auto weak = std::weak_ptr<PolygraphWillStartTestView>(
        std::static_pointer_cast<PolygraphWillStartTestView>(sharedView()));
    if (granted) {
        AdManager::shared().isShowSpeech = true;
        media::SpeechRecognizer::requestAuthorization([weak](sys::AuthorizationStatus s) {
            if (auto view = weak.lock()) {
                view->handleSpeechAuthorization(s);
            }
        });
        foundation::DispatchQueue::main().async([] {
            auto& ads = AdManager::shared();
            // Read and cleared together, so one prompt leads to at most one ad here, and then just
            // if the app is active at that moment.
            const bool wasShowing = ads.isShowRecode;
            ads.isShowRecode = false;
            if (wasShowing && ui::Application::shared().applicationState() == ui::ApplicationState::active) {
                ActiveAdHelper::shared().showOpenAdAfterDelay();
            }
        });
        return;
    }
    // Moved to the main queue, because the button and the alert are interface work. The alert is
    // outside the check, so it is shown even if the view has gone.
    foundation::DispatchQueue::main().async([weak] {
        if (auto view = weak.lock()) {
            view->btn->cancelTracking(nullptr);
        }
        showAlert(PermissionKind::record);
    });
}

// A refusal is the one answer that raises an alert; undecided and restricted are just logged.
// Permission given does not start a test, but it may bring up the open ad that the prompt was
// holding back.
void PolygraphWillStartTestView::handleSpeechAuthorization(sys::AuthorizationStatus s) {
    switch (s) {
        case sys::AuthorizationStatus::notDetermined:
            printLog("语音识别未授权");
            break;
        case sys::AuthorizationStatus::denied:
            printLog("用户未授权使用语音识别");
            showAlert(PermissionKind::speech);
            break;
        case sys::AuthorizationStatus::restricted:
            printLog("语音识别在这台设备上受到限制");
            break;
        case sys::AuthorizationStatus::authorized: {
            auto& ads = AdManager::shared();
            const bool wasShowing = ads.isShowSpeech;
            ads.isShowSpeech = false;
            // The pending mark was cleared above, so a repeated answer does not ask for a second
            // ad. None is asked for while isAppBg is set.
            if (wasShowing && !ads.isAppBg) {
                ActiveAdHelper::shared().showOpenAdAfterDelay();
            }
            break;
        }
        default:
            break;
    }
}

void PolygraphWillStartTestView::startPopAnimation() {
    auto images = frames("Pop_");
    // The frames are loaded during the press and handed to a later run-loop step. stopTesting()
    // resets the handle kept here before it stops the animation.
    popStart_ = foundation::RunLoop::main().post([this, images = std::move(images)] {
        popImageView->setAnimationImages(images);
        popImageView->setAnimationDuration(5);
        popImageView->setAnimationRepeatCount(0);
        popImageView->startAnimating();
    });
}

void PolygraphWillStartTestView::startCircleRotation() {
    auto spin = ui::BasicAnimation::make("transform.rotation.z");
    spin->setFromValue(0.0);
    // A full turn ends at the angle where it began, so the one-second repeats join without a jump.
    // It goes on until stopTesting() removes the layer's animations.
    spin->setToValue(2 * std::numbers::pi);
    spin->setDuration(1);
    spin->setRepeatCount(std::numeric_limits<float>::max());
    circleImageView->layer().addAnimation(spin, "centerLayer");
}

void PolygraphWillStartTestView::startCountDownTimer() {
    // A running timer means a test is on, and a second start must not add another or put the state
    // back.
    if (timer) {
        return;
    }
    // The starting state: a release before the count reaches 9 is treated as too short.
    state = TipLabelAboutRecordStates::tooShort;
    timer = foundation::Timer::scheduled(1.0, foundation::Repeats::Yes, [this] { timerAction(); });
}

// Sets the countdown and its state before recording starts, so that a voice recognised later
// changes the state and is not overwritten by the start.
void PolygraphWillStartTestView::startTesting() {
    startPopAnimation();
    startCircleRotation();
    startCountDownTimer();
    auto& recorder = RecorderHelp::shared();
    recorder.speechRecognizer = media::SpeechRecognizer::make();
    if (recorder.speechRecognizer) {
        // The recorder is not shared-owned; its availability lines are diagnostics only.
        recorder.speechRecognizer->setDelegate({});
    }
    recorder.startRecording();
    // The wave view holds the link, so the link's callback holds the wave view weakly; otherwise
    // neither would be released.
    waveView->linker = ui::DisplayLink::create([wave = std::weak_ptr<WaveView>(waveView)](ui::DisplayLink&) {
        if (auto view = wave.lock()) {
            view->updateMeters();
        }
    });
    CountDownLabel->setHidden(false);
    circleImageView->setHidden(false);
    // Hides the bar's buttons so that the user cannot leave or open help in the middle of a test;
    // stopTesting() shows them again.
    if (auto host = delegate.lock()) {
        if (auto nav = host->testNavView()) {
            if (auto left = nav->leftBtn()) {
                left->setHidden(true);
            }
            if (auto right = nav->rightBtn()) {
                right->setHidden(true);
            }
        }
    }
}

// Takes one off the count and shows it. From 10, the tenth call reaches 0 and the one after it
// finishes the test, so the 0 stays on screen for one interval.
void PolygraphWillStartTestView::countDownTick() {
    if (CountDownForTesting >= 1) {
        --CountDownForTesting;
        CountDownLabel->setText(std::to_string(CountDownForTesting));
        if (CountDownForTesting == 9) {
            // Long enough to count as a test, but without a recognised voice so far;
            // recordDidRecognize() moves it on from here.
            state = TipLabelAboutRecordStates::noVoice;
        }
        if (CountDownForTesting == 4) {
            // The last counts, from 4 down, are shown in red; stopTesting() restores the normal
            // colour.
            CountDownLabel->setTextColor(ColorExtension::initWithHex(kWarningColour));
        }
        return;
    }
    finishTesting();
}

void PolygraphWillStartTestView::recordDidRecognize(bool recognized) {
    // A negative report changes nothing, so a voice once heard still counts for this test.
    if (!recognized) {
        return;
    }
    state = TipLabelAboutRecordStates::record;
    TestTipLabel->setText(localizedString("Polygraph_Testing_CountDown_Title"));
    waveView->updateFrequency = true;
}

void PolygraphWillStartTestView::recordLevelDidChange(float level) {
    waveView->level = level;
    // While lastAmplitude is 0, a level of 0.3 or more is skipped, so the wave starts from a quiet
    // sample. Once a non-zero amplitude has been stored, louder levels pass too.
    if (waveView->lastAmplitude != 0 || level < 0.3f) {
        // Kept between the idle amplitude and 0.34, then enlarged by half. With an idle amplitude
        // below 0.2, a level of 0.2 gives 0.3, and a level of 0.9 is cut to 0.34 and gives 0.51.
        const double a = std::min(std::max<double>(level, waveView->idleAmplitude), 0.34) * 1.5;
        waveView->_amplitude = a;
        waveView->lastAmplitude = a;
    }
}

void PolygraphWillStartTestView::toast(std::string_view key) {
    // The key window is looked up once and kept, as the toasts have always been placed.
    static std::weak_ptr<ui::Window> kept;
    auto window = kept.lock();
    // The window is held weakly, so it is looked up again after it has gone. With no window at all
    // the toast is dropped.
    if (!window) {
        window = ui::Window::keyWindow();
        kept = window;
    }
    if (window) {
        ui::Toast::show(*window, localizedString(key), kToastSeconds, ui::ToastPosition::center);
    }
}

// Reached from the button's release and from the end of the countdown, often both for one test:
// the finger may still be down when time runs out. isTouch and the timer make sure the second call
// does nothing.
void PolygraphWillStartTestView::finishTesting() {
    if (isTouch || !permissionsGranted()) {
        return;
    }
    // No timer means no test is running, as when the touch was cancelled or the press just led to
    // a permission prompt.
    if (!timer) {
        printLog("Capture U,litter Bug🐞 state:", static_cast<int>(state));
        return;
    }
    printLog("测谎:进入逻辑,状态：", isTouch);
    isTouch = true;
    // Keeps the button off for a second, so quick repeated presses cannot start a new test while
    // this one is being closed.
    btn->setEnabled(false);
    buttonEnable_ = foundation::RunLoop::main().postAfter(1.0, [this] { btn->setEnabled(true); });
    printLog("进入finish,state:", static_cast<int>(state));
    auto& statistics = PolygraphStatisticHelper::shared();
    switch (state) {
        // Released too early: a toast and a reset, but no verdict.
        case TipLabelAboutRecordStates::tooShort:
            showNormalTip();
            toast("Polygraph_Toast_TooShart");
            stopTesting();
            isTouch = false;
            break;
        case TipLabelAboutRecordStates::noVoice:
            showNormalTip();
            toast("Polygraph_Toast_noVice");
            stopTesting();
            // This ending has both the toast and a verdict, provided the host still exists to
            // receive it.
            if (!delegate.expired()) {
                showVerdict();
            }
            isTouch = false;
            break;
        case TipLabelAboutRecordStates::record:
        case TipLabelAboutRecordStates::nomal: {
            // Worked out before stopTesting(), which sets the count back to its start. A count
            // that went from 10 to 6 gives 4 seconds.
            const std::string elapsed = std::to_string(kCountDown - CountDownForTesting);
            statistics.logTabEvent("t000_lie_time", elapsed);
            if (!delegate.expired()) {
                showVerdict();
            }
            stopTesting();
            statistics.logFullEvent("c000_lie_test", "1", elapsed);
            break;
        }
    }
}

// The recording plays no part in the verdict. The host gets the finished screen after two seconds
// of the analysing overlay.
void PolygraphWillStartTestView::showVerdict() {
    auto result = ui::make<PolygraphResultVC>();
    // Remainders 0 to 49 mean truth and 50 to 99 a lie, an even split. It must be set before the
    // screen loads, since the screen picks its text and picture from it.
    result->isLying = randomSource()() % 100 > 49;
    // The callback owns the verdict screen until it is handed over, but holds the host weakly. If
    // the host has gone by then, the screen is simply released.
    PolygraphAnalyzingView::showAnalyzing(2.0, [weak = delegate, result](bool finished) {
        if (auto host = weak.lock()) {
            host->testViewDidFinishAnalyzing(finished, result);
        }
    });
}

// The common clean-up for each ending, and the counterpart of startTesting(). It takes down the
// recording, timer and animations and sets the wave, count and bar buttons back for the next
// press.
void PolygraphWillStartTestView::stopTesting() {
    RecorderHelp::shared().stopRecording();
    waveView->stopWave();
    waveView->phaseShift = -0.05;
    waveView->_amplitude = 0.25;
    waveView->updateWave();
    // Leaves the record state once recording has ended and puts the usual tip back over the
    // countdown title. finishTesting() has already chosen its branch by then, so this does not
    // alter the ending.
    if (state == TipLabelAboutRecordStates::record) {
        state = TipLabelAboutRecordStates::nomal;
        showNormalTip();
    }
    if (timer) {
        // Resetting the pointer matters as much as stopping the timer: startCountDownTimer()
        // refuses to start while one is held, and finishTesting() takes it as a running test.
        timer->invalidate();
        timer.reset();
    }
    if (auto host = delegate.lock()) {
        if (auto nav = host->testNavView()) {
            if (auto left = nav->leftBtn()) {
                left->setHidden(false);
            }
            if (auto right = nav->rightBtn()) {
                right->setHidden(false);
            }
        }
    }
    circleImageView->setHidden(true);
    popStart_ = {};
    popImageView->stopAnimating();
    circleImageView->layer().removeAllAnimations();
    CountDownLabel->setHidden(true);
    // The time spent is lost from here on, so anything that reports it must read the count
    // earlier.
    CountDownForTesting = kCountDown;
    CountDownLabel->setText("10");
    CountDownLabel->setTextColor(ColorExtension::initWithHex(kCountColour));
    // Comes after the recorder has stopped: the session goes back to the ambient category and is
    // then given up, with a notice that lets other apps' audio resume.
    auto& session = media::AudioSession::shared();
    (void)session.setCategory(media::AudioSessionCategory::ambient);
    (void)session.setActive(false, media::AudioSessionSetActiveOptions::notifyOthersOnDeactivation);
}
