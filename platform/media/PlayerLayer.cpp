/*
 * Shows the current frame of a player's item as the layer's contents, following it through two
 * linked observers. The player's item observer runs followItem, which moves the frame observer to
 * the new item; that one runs showFrame. The player is held strongly, the item weakly.
 */
#include "platform/media/PlayerLayer.h"

#include "platform/media/internal/VideoGravityMode.h"

namespace media {

std::shared_ptr<PlayerLayer> PlayerLayer::make(std::shared_ptr<Player> player) {
    auto layer = std::make_shared<PlayerLayer>();
    layer->setContentsGravity(gfx::ContentMode::scaleAspectFit);
    layer->setPlayer(std::move(player));
    return layer;
}

PlayerLayer::~PlayerLayer() {
    detach();
}

void PlayerLayer::setPlayer(std::shared_ptr<Player> player) {
    // Must come before player_ is replaced: the observer id belongs to the old player, and the
    // callbacks capture this.
    detach();
    player_ = std::move(player);
    if (player_) {
        itemObserver_ = player_->addItemObserver([this] { followItem(); });
    }
    followItem();
}

void PlayerLayer::setVideoGravity(VideoGravity gravity) {
    gravity_ = gravity;
    setContentsGravity(internal::contentModeFor(gravity));
}

void PlayerLayer::followItem() {
    // item_ remembers where the frame observer was added, as the player already returns the new
    // item here.
    if (auto old = item_.lock(); old && frameObserver_ != 0) {
        old->removeFrameObserver(frameObserver_);
    }
    frameObserver_ = 0;
    item_.reset();
    auto item = player_ ? player_->currentItem() : nullptr;
    if (item) {
        item_ = item;
        frameObserver_ = item->addFrameObserver([this] { showFrame(); });
    }
    showFrame();
}

void PlayerLayer::showFrame() {
    auto item = item_.lock();
    setContents(item ? item->currentFrame() : std::nullopt);
}

void PlayerLayer::detach() {
    if (auto item = item_.lock(); item && frameObserver_ != 0) {
        item->removeFrameObserver(frameObserver_);
    }
    frameObserver_ = 0;
    item_.reset();
    if (player_ && itemObserver_ != 0) {
        player_->removeItemObserver(itemObserver_);
    }
    itemObserver_ = 0;
}

}  // namespace media
