#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"

namespace ui {

// A callback once per screen frame, 60 times a second, on the main run loop.
//
// Frames fall on a fixed grid from the moment the link is created (start + k / 60 s), so a test on
// the manual clock gets exactly 60 ticks in advance(1.0); when the loop falls behind, missed frames
// are skipped rather than delivered in a burst. Like a Timer, the link belongs to the object it
// calls back: destroying it invalidates it. Main thread only.
class DisplayLink {
public:
    using Callback = std::function<void(DisplayLink&)>;
    static constexpr int kDefaultFramesPerSecond = 60;

    [[nodiscard]] static std::unique_ptr<DisplayLink> create(
        Callback callback,
        foundation::RunLoop& loop = foundation::RunLoop::main(),
        foundation::RunLoop::Origin origin = foundation::RunLoop::Origin::current());
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    // Stops the link for good; safe from inside its own callback.
    void invalidate();
    [[nodiscard]] bool isValid() const;
    // A paused link keeps its place on the grid and resumes at the next frame after unpausing.
    void setPaused(bool paused);
    [[nodiscard]] bool isPaused() const;
    // 0 means the default of 60; values are capped to it (the screen's rate).
    void setPreferredFramesPerSecond(int fps);

    // Clock time of the frame being delivered, and of the next one.
    [[nodiscard]] double timestamp() const;
    [[nodiscard]] double targetTimestamp() const;
    // Seconds between frames.
    [[nodiscard]] double duration() const;
    // Frames delivered so far.
    [[nodiscard]] long long frameCount() const;

private:
    struct State;
    explicit DisplayLink(std::shared_ptr<State> state) : state_(std::move(state)) {}
    static void schedule(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

}  // namespace ui
