#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Timer.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace ui {
class DisplayLink;
}

namespace media {

namespace internal {
class VideoDecoder;
}

// Posted on the main queue, object: the PlayerItem, when the item's time reaches its end.
inline constexpr std::string_view AVPlayerItemDidPlayToEndTimeNotification =
    "AVPlayerItemDidPlayToEndTimeNotification";
// Posted on the main queue, object: the PlayerItem, when the file cannot be opened or breaks off
// before its end; userInfo's "AVPlayerItemFailedToPlayToEndTimeErrorKey" holds the reason.
inline constexpr std::string_view AVPlayerItemFailedToPlayToEndTimeNotification =
    "AVPlayerItemFailedToPlayToEndTimeNotification";
inline constexpr std::string_view AVPlayerItemFailedToPlayToEndTimeErrorKey =
    "AVPlayerItemFailedToPlayToEndTimeErrorKey";

enum class PlayerItemStatus { unknown, readyToPlay, failed };

// One video file being played: its timeline, the frame due now and its sound.
//
// The file is opened when the item is made (a local file: its header is read at once, so the
// duration and picture size are known). Decoding runs on the item's own serial queue a few frames
// ahead of the item's time (libavformat, libavcodec; libswscale turns each picture into a BGRA
// image); the main thread takes the frame whose time has come on every display-link frame while
// playing, and whenever the queue has decoded more. The item's time follows the current clock
// (foundation::Clock) while a player plays it, so a test on the manual clock sees the frame due at
// the time it set. Sound goes to the audio output (AudioOutput.h) while the item plays.
//
// At the end the item stops at its duration, keeps its last frame and posts
// AVPlayerItemDidPlayToEndTimeNotification; a file that does not open, or whose data breaks off
// before the end, posts AVPlayerItemFailedToPlayToEndTimeNotification once and keeps what it
// showed. Main thread only (the decoding queue is the item's own).
class PlayerItem : public std::enable_shared_from_this<PlayerItem> {
public:
    // A file path or a "file://" address.
    [[nodiscard]] static std::shared_ptr<PlayerItem> make(const std::string& url);
    ~PlayerItem();
    PlayerItem(const PlayerItem&) = delete;
    PlayerItem& operator=(const PlayerItem&) = delete;

    [[nodiscard]] const std::string& url() const { return url_; }
    [[nodiscard]] PlayerItemStatus status() const { return status_; }
    [[nodiscard]] const std::string& errorDescription() const { return error_; }
    // Seconds; 0 when the file did not open.
    [[nodiscard]] double duration() const { return duration_; }
    // Pixels of the picture.
    [[nodiscard]] gfx::Size presentationSize() const { return size_; }
    [[nodiscard]] bool hasAudio() const;

    // Seconds from the start, between 0 and the duration.
    [[nodiscard]] double currentTime() const;
    void seekToTime(double seconds);
    // The frame shown at the current time; none before the first is decoded.
    [[nodiscard]] const std::optional<gfx::Image>& currentFrame() const { return frame_; }
    // The time of the frame shown (its presentation time in the file); none before the first.
    [[nodiscard]] std::optional<double> currentFrameTime() const { return frameTime_; }
    // Frames shown so far (a frame taken over by a later one before anyone looked is not counted).
    [[nodiscard]] long long framesShown() const { return framesShown_; }

    // Called on the main thread each time the shown frame changes (a layer redraws).
    using FrameObserver = std::function<void()>;
    int addFrameObserver(FrameObserver observer);
    void removeFrameObserver(int id);

private:
    friend class Player;
    explicit PlayerItem(std::string url);

    void setRate(double rate);
    [[nodiscard]] double rate() const { return rate_; }
    void tick();
    void takeDueFrames();
    void requestDecoding();
    void scheduleEnd();
    void reachEnd();
    void fail(const std::string& reason);

    std::string url_;
    PlayerItemStatus status_ = PlayerItemStatus::unknown;
    std::string error_;
    double duration_ = 0;
    gfx::Size size_;
    std::shared_ptr<internal::VideoDecoder> decoder_;

    double rate_ = 0;
    // The item's time at anchorClock_ (the clock's time when it last started, paused or sought).
    double anchorTime_ = 0;
    double anchorClock_ = 0;
    bool endPosted_ = false;
    bool failPosted_ = false;
    std::optional<gfx::Image> frame_;
    std::optional<double> frameTime_;
    long long framesShown_ = 0;
    std::unique_ptr<ui::DisplayLink> displayLink_;
    std::unique_ptr<foundation::Timer> endTimer_;
    std::vector<std::pair<int, FrameObserver>> frameObservers_;
    int nextObserver_ = 1;
};

// Plays one item at a time (AVPlayer). At the item's end it pauses (rate 0). Main thread only.
class Player {
public:
    Player() = default;
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    [[nodiscard]] const std::shared_ptr<PlayerItem>& currentItem() const { return item_; }
    // The old item stops where it was; the new one plays when the player is playing.
    void replaceCurrentItem(std::shared_ptr<PlayerItem> item);
    void play();
    void pause();
    // 1 while playing, 0 while paused or at an item's end.
    [[nodiscard]] double rate() const;

    // Called on the main thread when the item changes (a layer follows the new item's frames).
    using ItemObserver = std::function<void()>;
    int addItemObserver(ItemObserver observer);
    void removeItemObserver(int id);

private:
    std::shared_ptr<PlayerItem> item_;
    bool playing_ = false;
    std::vector<std::pair<int, ItemObserver>> itemObservers_;
    int nextObserver_ = 1;
};

}  // namespace media
