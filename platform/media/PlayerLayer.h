#pragma once

#include <memory>

#include "platform/media/Player.h"
#include "platform/ui/Layer.h"

namespace media {

// How the picture fills the layer (AVLayerVideoGravity).
enum class VideoGravity { resizeAspect, resizeAspectFill, resize };

// A layer that shows its player's current frame (AVPlayerLayer): the frame becomes the layer's
// contents, placed by the video gravity, each time the item shows a new one or the player changes
// items. Holds the player. Main thread only.
class PlayerLayer : public ui::Layer {
public:
    PlayerLayer() = default;
    ~PlayerLayer() override;
    [[nodiscard]] static std::shared_ptr<PlayerLayer> make(std::shared_ptr<Player> player = nullptr);

    [[nodiscard]] const std::shared_ptr<Player>& player() const { return player_; }
    void setPlayer(std::shared_ptr<Player> player);
    [[nodiscard]] VideoGravity videoGravity() const { return gravity_; }
    void setVideoGravity(VideoGravity gravity);

private:
    void followItem();
    void showFrame();
    void detach();

    std::shared_ptr<Player> player_;
    std::weak_ptr<PlayerItem> item_;
    int itemObserver_ = 0;
    int frameObserver_ = 0;
    VideoGravity gravity_ = VideoGravity::resizeAspect;
};

}  // namespace media
