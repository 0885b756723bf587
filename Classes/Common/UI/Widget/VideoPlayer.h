#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/media/Player.h"
#include "platform/media/PlayerLayer.h"
#include "platform/ui/View.h"

class VideoPlayer;

// Told when the item plays to its end (once per pass when looping).
class VideoPlayerDelegate {
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void videoPlayerDidPlayFinishedWithUrl(VideoPlayer& player, const std::string& url) {}
};

// A plain view that plays one video file full-bleed (aspect fill, clipped), optionally looping and
// pausing in the background; no controls. Each setUrl replaces the item and starts playing; the
// view hears only its current item's end. Becoming active always resumes, also after a caller's
// pause. Main thread only.
class VideoPlayer : public ui::View {
public:
    VideoPlayer();
    explicit VideoPlayer(const gfx::Rect& frame);
    ~VideoPlayer() override;
    // A new view of zero frame, already playing the file.
    [[nodiscard]] static std::shared_ptr<VideoPlayer> videoPlayerWithUrl(const std::string& url);

    [[nodiscard]] const std::string& url() const { return url_; }
    void setUrl(const std::string& url);
    [[nodiscard]] VideoPlayerDelegate* delegate() const { return delegate_.lock().get(); }
    void setDelegate(std::weak_ptr<VideoPlayerDelegate> delegate) { delegate_ = std::move(delegate); }
    [[nodiscard]] bool loopPlayback() const { return loopPlayback_; }
    void setLoopPlayback(bool on) { loopPlayback_ = on; }
    [[nodiscard]] bool pauseWhenEnterBackground() const { return pauseWhenEnterBackground_; }
    void setPauseWhenEnterBackground(bool on) { pauseWhenEnterBackground_ = on; }
    // Kept for callers; the view shows no controls.
    [[nodiscard]] bool showPlayControl() const { return showPlayControl_; }
    void setShowPlayControl(bool on) { showPlayControl_ = on; }

    void play();
    void pause();
    // The same as pause: it neither rewinds nor lets the item go.
    void stop();
    void seekToTime(double seconds);

    [[nodiscard]] const std::shared_ptr<media::PlayerItem>& playerItem() const { return playerItem_; }
    [[nodiscard]] const std::shared_ptr<media::Player>& player() const { return player_; }
    [[nodiscard]] const std::shared_ptr<media::PlayerLayer>& playerLayer() const { return playerLayer_; }
    // What the failure notifications said, in order (they also go to the system log).
    [[nodiscard]] const std::vector<std::string>& failures() const { return failures_; }

    void layoutSubviews() override;

private:
    void commonSetup();
    void playDidFinished(const foundation::Notification& notification);
    void failed(const foundation::Notification& notification);

    std::string url_;
    std::weak_ptr<VideoPlayerDelegate> delegate_;
    bool loopPlayback_ = false;
    bool pauseWhenEnterBackground_ = false;
    bool showPlayControl_ = false;
    std::shared_ptr<media::PlayerItem> playerItem_;
    std::shared_ptr<media::Player> player_;
    std::shared_ptr<media::PlayerLayer> playerLayer_;
    std::vector<foundation::ObserverToken> observers_;
    std::vector<std::string> failures_;
};
