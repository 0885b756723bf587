/*
 * Plays recorded clips as microphone input and checks what a recognition task reports about them.
 * In the fixture, listen() connects the engine's input tap to a request that a task is already
 * reading, and endListening() stops the engine, ends the request and lets pending work run. Heard
 * collects the handler's calls, so most checks read it after that last step. Tests that need no
 * engine append buffers to a request themselves.
 */
#include "platform/media/SpeechRecognizer.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/internal/MicrophoneSource.h"
#include "platform/shell/HeadlessHost.h"
#include "tests/platform/media/MediaTestSupport.h"

namespace media {
namespace {

using mediatest::clipPath;

// Everything a task's handler was told, with the clock's time of each call.
struct Heard {
    // results and times grow together, so times[i] is the moment results[i] arrived. Errors are
    // kept without a time.
    std::vector<SpeechRecognitionResult> results;
    std::vector<double> times;
    std::vector<SpeechError> errors;

    // The handler captures this, so the Heard object must stay at its address and outlive the last
    // call a task may make to it.
    SpeechRecognizer::ResultHandler handler() {
        return [this](std::optional<SpeechRecognitionResult> result, std::optional<SpeechError> error) {
            EXPECT_TRUE(foundation::RunLoop::isMainThread());
            if (result) {
                results.push_back(*result);
                times.push_back(foundation::nowSeconds());
            }
            if (error) {
                errors.push_back(*error);
            }
        };
    }
    // Non-final readings in the order they came, repeats included, so that a test can look for
    // duplicates.
    [[nodiscard]] std::vector<std::string> partials() const {
        std::vector<std::string> texts;
        for (const auto& r : results) {
            if (!r.isFinal) {
                texts.push_back(r.bestTranscription.formattedString);
            }
        }
        return texts;
    }
    // The text of the first final result, or nullopt when none came. It does not show whether more
    // than one final arrived.
    [[nodiscard]] std::optional<std::string> final() const {
        for (const auto& r : results) {
            if (r.isFinal) {
                return r.bestTranscription.formattedString;
            }
        }
        return std::nullopt;
    }
};

class SpeechRecognizerTest : public mediatest::MediaTest {
protected:
    // The engine stops first so that its tap feeds nothing more, then the task is cancelled, and
    // settle() comes before the base teardown so that queued handler calls still find heard alive.
    // The null checks are needed because several tests never make an engine or a task.
    void TearDown() override {
        if (engine) {
            engine->stop();
        }
        if (task) {
            task->cancel();
        }
        settle();
        MediaTest::TearDown();
    }

    // The microphone feeding a recognition task through a tap, the way a recorder wires them.
    void listen(bool partialResults = true) {
        recognizer = SpeechRecognizer::make("en_US");
        // A failed ASSERT in this helper returns from listen() only. The calling test goes on,
        // with whatever members were set up to that point.
        ASSERT_TRUE(recognizer);
        request = SpeechAudioBufferRecognitionRequest::make();
        request->setShouldReportPartialResults(partialResults);
        // Assigning a fresh value clears the last recording but keeps the address of heard, which
        // handlers already given out still point to.
        heard = Heard{};
        task = recognizer->recognitionTask(request, heard.handler());
        engine = AudioEngine::make();
        auto& input = engine->inputNode();
        // The tap holds the request weakly, so the engine does not keep it alive. A buffer that
        // arrives after the request is gone is dropped.
        std::weak_ptr<SpeechAudioBufferRecognitionRequest> weak = request;
        ASSERT_TRUE(input.installTap(0, 1024, input.outputFormat(0), [weak](auto buffer, AudioTime) {
            if (auto r = weak.lock()) {
                r->append(*buffer);
            }
        }));
        // start() returns an optional error, so nullopt means the engine runs. The clock is read
        // right after it, as the base for judging how early a reading came.
        ASSERT_EQ(engine->start(), std::nullopt);
        startedAt = foundation::nowSeconds();
    }
    void endListening() {
        // Stopping the engine before endAudio() keeps the tap from appending to a request whose
        // audio has already ended.
        engine->stop();
        request->endAudio();
        settle();
    }
    static double secondsOf(const std::filesystem::path& clip) {
        // The length is counted at 16000 samples a second, so 48000 samples give 3.0 seconds. The
        // clip must load, because the result is dereferenced unchecked.
        return static_cast<double>(detail::loadSoundFile(clip)->size()) / 16000.0;
    }

    std::shared_ptr<SpeechRecognizer> recognizer;
    std::shared_ptr<SpeechAudioBufferRecognitionRequest> request;
    std::shared_ptr<SpeechRecognitionTask> task;
    std::shared_ptr<AudioEngine> engine;
    // Members are destroyed in reverse order, so heard goes before engine and task. That is why
    // TearDown() has to silence both first.
    Heard heard;
    double startedAt = 0;
};

TEST_F(SpeechRecognizerTest, TheMicrophonesAnswerIsReadWhileItIsSpoken) {
    struct Case {
        const char* clip;
        // nullopt means that no exact text is known: the final reading may be anything but the
        // sentence of the first case.
        std::optional<std::string> expected;
    };
    // The sentence outside the grammar is read as something, but never as the expected answer.
    const Case cases[] = {
        {"truth.wav", "yes i am telling the truth"},
        {"no.wav", "no"},
        {"weather.wav", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        playAsMicrophone(clipPath(c.clip));
        listen();
        const double clipSeconds = secondsOf(clipPath(c.clip));
        // The extra second runs past the clip's end, so a clip of 2.0 seconds is played for 3.0.
        play(clipSeconds + 1.0);
        endListening();
        ASSERT_EQ(task->state(), SpeechRecognitionTaskState::completed);
        // The streamed message is evaluated only when the assertion fails, so front() is not
        // called on an empty vector.
        ASSERT_TRUE(heard.errors.empty()) << heard.errors.front().message;
        const auto final = heard.final();
        ASSERT_TRUE(final);
        if (c.expected) {
            EXPECT_EQ(*final, *c.expected);
            // Partial readings come while the clip plays, each one new.
            const auto partials = heard.partials();
            ASSERT_FALSE(partials.empty());
            // The first result must come before the clip itself is over. A recognizer that decoded
            // everything at the end would give the right text and still fail here.
            EXPECT_LT(heard.times.front(), startedAt + clipSeconds);
            // The last partial already holds the whole sentence, so the final reading only
            // confirms it.
            EXPECT_EQ(partials.back(), *c.expected);
            // adjacent_find() returns end() when no two neighbours are equal. An older reading may
            // return after a different one, but not twice in a row.
            EXPECT_EQ(std::adjacent_find(partials.begin(), partials.end()), partials.end());
        } else {
            EXPECT_NE(*final, "yes i am telling the truth");
        }
        task.reset();
    }
}

TEST_F(SpeechRecognizerTest, SilenceGivesNoResultAndEndsAsNoSpeech) {
    // Without microphone permission the clip is captured as silence.
    sys::Permissions::shared().setStatus(sys::PermissionKind::microphone, sys::AuthorizationStatus::denied);
    playAsMicrophone(clipPath("truth.wav"));
    listen();
    play(3.0);
    // Checked before and after the audio ends, to rule out both a partial reading of silence and
    // an empty final one.
    EXPECT_TRUE(heard.results.empty());
    endListening();
    EXPECT_TRUE(heard.results.empty());
    ASSERT_EQ(heard.errors.size(), 1u);
    EXPECT_EQ(heard.errors[0].code, SpeechError::Code::noSpeech);
    // completed means that the task is over, not that it succeeded: it is also the state after an
    // error.
    EXPECT_EQ(task->state(), SpeechRecognitionTaskState::completed);
}

TEST_F(SpeechRecognizerTest, WithoutPartialResultsOnlyTheFinalReadingComes) {
    playAsMicrophone(clipPath("no.wav"));
    listen(false);
    play(secondsOf(clipPath("no.wav")) + 0.5);
    // The clip has been played in full by now, so an empty list shows that partial readings are
    // held back and not merely late.
    EXPECT_TRUE(heard.results.empty());
    endListening();
    ASSERT_EQ(heard.results.size(), 1u);
    EXPECT_TRUE(heard.results[0].isFinal);
    EXPECT_EQ(heard.results[0].bestTranscription.formattedString, "no");
}

TEST_F(SpeechRecognizerTest, ACancelledTaskTellsItsHandlerNothingMore) {
    playAsMicrophone(clipPath("truth.wav"));
    listen();
    play(0.3);
    task->cancel();
    EXPECT_TRUE(task->isCancelled());
    // A partial may already have come within the first 0.3 seconds, so later counts are compared
    // with this one and not with zero.
    const auto before = heard.results.size();
    // The engine still runs and its tap goes on appending to the request, which the cancelled task
    // must ignore.
    play(secondsOf(clipPath("truth.wav")));
    endListening();
    EXPECT_EQ(heard.results.size(), before);
    EXPECT_TRUE(heard.errors.empty());
    EXPECT_EQ(task->state(), SpeechRecognitionTaskState::completed);

    // The next recording's task hears the whole answer.
    listen();
    play(secondsOf(clipPath("truth.wav")) + 0.5);
    endListening();
    EXPECT_EQ(heard.final(), "yes i am telling the truth");
}

TEST_F(SpeechRecognizerTest, AudioAppendedDirectlyIsDecodedOnceATaskTakesTheRequest) {
    useSettings(nlohmann::json::object());
    const auto frames = detail::loadSoundFile(clipPath("no.wav"));
    ASSERT_TRUE(frames);
    request = SpeechAudioBufferRecognitionRequest::make();
    // Cuts the clip into buffers of 1024 frames. A clip of 2500 frames would give 1024, 1024 and
    // 452.
    for (std::size_t first = 0; first < frames->size(); first += 1024) {
        AudioPCMBuffer buffer(SpeechAudioBufferRecognitionRequest::nativeAudioFormat(), 1024);
        const auto count = std::min<std::size_t>(1024, frames->size() - first);
        std::copy_n(frames->begin() + static_cast<std::ptrdiff_t>(first), count,
                    buffer.floatChannelData()[0]);
        // The last buffer is usually not full. Its frame length marks where the real samples end,
        // so that the unused rest is not taken for audio.
        buffer.setFrameLength(static_cast<std::uint32_t>(count));
        request->append(buffer);
    }
    // The audio and its end are both in the request before any task exists, so the request has to
    // keep them until one takes it.
    request->endAudio();
    recognizer = SpeechRecognizer::make("en");
    task = recognizer->recognitionTask(request, heard.handler());
    settle();
    EXPECT_EQ(heard.final(), "no");

    // A request serves one task.
    Heard second;
    auto again = recognizer->recognitionTask(request, second.handler());
    settle();
    ASSERT_EQ(second.errors.size(), 1u);
    // The refusal reaches the second handler as an error, after settle(), and not as a missing
    // task.
    EXPECT_EQ(second.errors[0].code, SpeechError::Code::notAvailable);
}

TEST_F(SpeechRecognizerTest, AudioOfAnotherRateEndsTheTask) {
    useSettings(nlohmann::json::object());
    recognizer = SpeechRecognizer::make("en");
    request = SpeechAudioBufferRecognitionRequest::make();
    task = recognizer->recognitionTask(request, heard.handler());
    // One channel of float samples at 8000 Hz, so the sample rate is what the test is about.
    AudioPCMBuffer buffer(AudioFormat{AudioCommonFormat::pcmFloat32, 8000, 1}, 512);
    buffer.setFrameLength(512);
    request->append(buffer);
    settle();
    // endAudio() is never called here: the unsuitable buffer alone must end the task, with a
    // single error.
    ASSERT_EQ(heard.errors.size(), 1u);
    EXPECT_EQ(heard.errors[0].code, SpeechError::Code::unsupportedAudio);
    EXPECT_EQ(task->state(), SpeechRecognitionTaskState::completed);
}

TEST_F(SpeechRecognizerTest, OnlyLanguagesWithAModelGetARecognizer) {
    useSettings(nlohmann::json::object());
    EXPECT_EQ(SpeechRecognizer::supportedLanguages(), std::vector<std::string>{"en"});
    struct Case {
        const char* locale;
        bool recognizer;
    };
    // Region, letter case and the choice of '_' or '-' must not matter, only the language. An
    // unsupported one gives a null recognizer.
    const Case cases[] = {
        {"en_US", true}, {"en-GB", true}, {"EN", true}, {"fr_FR", false}, {"zh-Hans", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(SpeechRecognizer::make(c.locale) != nullptr, c.recognizer) << c.locale;
    }
    // Without an argument, the device's locale decides.
    auto& device = foundation::DeviceInfo::current();
    device.setPreferredLanguages({"de-DE"});
    device.setRegionCode("DE");
    EXPECT_EQ(SpeechRecognizer::make(), nullptr);
    device.setPreferredLanguages({"en-AU"});
    device.setRegionCode("AU");
    ASSERT_NE(SpeechRecognizer::make(), nullptr);
    EXPECT_EQ(SpeechRecognizer::make()->localeIdentifier(), device.localeIdentifier());
}

struct AvailabilityDelegate : SpeechRecognizerDelegate {
    // Keeps each reported value in order, so a repeated notice would show up as a second equal
    // entry.
    std::vector<bool> changes;
    void availabilityDidChange(SpeechRecognizer&, bool available) override { changes.push_back(available); }
};

TEST_F(SpeechRecognizerTest, AModelThatDoesNotLoadMakesTheRecognizerUnavailable) {
    auto speech = defaultSpeech();
    // Points the English acoustic model at a path that does not exist, leaving the other speech
    // settings as they were.
    speech["models"]["en"]["acousticModel"] = (home.path() / "absent").string();
    useSettings(nlohmann::json::object(), speech);
    auto delegate = std::make_shared<AvailabilityDelegate>();
    recognizer = SpeechRecognizer::make("en_US");
    ASSERT_TRUE(recognizer);
    recognizer->setDelegate(delegate);
    // Making the recognizer does not reveal the bad model. It counts as available until a task
    // needs the model.
    EXPECT_TRUE(recognizer->isAvailable());
    // Both attempts must fail with their own error, but the delegate hears of the change once:
    // {false}, not {false, false}.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Heard h;
        auto r = SpeechAudioBufferRecognitionRequest::make();
        auto t = recognizer->recognitionTask(r, h.handler());
        AudioPCMBuffer buffer(SpeechAudioBufferRecognitionRequest::nativeAudioFormat(), 1024);
        buffer.setFrameLength(1024);
        r->append(buffer);
        settle();
        ASSERT_EQ(h.errors.size(), 1u);
        EXPECT_EQ(h.errors[0].code, SpeechError::Code::notAvailable);
    }
    EXPECT_FALSE(recognizer->isAvailable());
    EXPECT_EQ(delegate->changes, std::vector<bool>{false});
    recognizer->setAvailableForTesting(true);
    EXPECT_EQ(delegate->changes, (std::vector<bool>{false, true}));
}

TEST_F(SpeechRecognizerTest, AuthorizationIsTheSpeechRecognitionPermission) {
    auto& permissions = sys::Permissions::shared();
    for (const auto status : {sys::AuthorizationStatus::notDetermined, sys::AuthorizationStatus::denied,
                              sys::AuthorizationStatus::restricted, sys::AuthorizationStatus::authorized}) {
        permissions.setStatus(sys::PermissionKind::speechRecognition, status);
        EXPECT_EQ(SpeechRecognizer::authorizationStatus(), status);
    }

    shell::HeadlessHost host;
    struct Case {
        sys::AuthorizationStatus answer;
    };
    const Case cases[] = {{sys::AuthorizationStatus::authorized}, {sys::AuthorizationStatus::denied}};
    for (const auto& c : cases) {
        // Each round starts undecided again, since the round before left its answer behind as the
        // status.
        permissions.setStatus(sys::PermissionKind::speechRecognition,
                              sys::AuthorizationStatus::notDetermined);
        permissions.scriptAnswer(sys::PermissionKind::speechRecognition, c.answer, 0.5);
        std::vector<sys::AuthorizationStatus> answers;
        // The callback captures answers by reference, so it has to run before this round ends. The
        // settle() below sees to that.
        SpeechRecognizer::requestAuthorization([&](sys::AuthorizationStatus s) {
            EXPECT_TRUE(foundation::RunLoop::isMainThread());
            answers.push_back(s);
        });
        // The scripted answer is due after 0.5 seconds, so the prompt stays open until the test
        // advances the clock by that much.
        EXPECT_TRUE(permissions.isPromptShowing());
        time.advance(0.5);
        settle();
        // Comparing with a list of one also proves that the callback ran exactly once.
        EXPECT_EQ(answers, std::vector<sys::AuthorizationStatus>{c.answer});
        EXPECT_EQ(SpeechRecognizer::authorizationStatus(), c.answer);
    }
}

TEST_F(SpeechRecognizerTest, TheBundlesAnswerPlaysWhereThereIsNoMicrophoneAndIsHeard) {
    // The app's own settings; the disk driver without an input file stands for a machine without a
    // microphone.
    testsupport::EnvironmentScope env;
    // Both variables must be set before listen(), which makes and starts the engine.
    env.set("SDL_AUDIODRIVER", "disk");
    env.set("SDL_DISKAUDIOFILEIN", (home.path() / "absent.raw").c_str());
    listen();
    EXPECT_EQ(engine->inputKind(), AudioInputKind::soundFile);
    // The test names no clip of its own and so has no length to measure. It plays a fixed 4.0
    // seconds instead.
    play(4.0);
    endListening();
    EXPECT_EQ(heard.final(), "yes i am telling the truth");
}

}  // namespace
}  // namespace media
