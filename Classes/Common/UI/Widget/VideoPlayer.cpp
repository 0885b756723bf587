/*
 * Plays a video through one player and one layer that live as long as the view, while each
 * setUrl() swaps in a new item. commonSetup() creates the player and hangs its layer under the
 * view's own; layoutSubviews() keeps that layer at the view's bounds. setUrl() also renews the
 * notification observers, whose handlers lead to playDidFinished(), failed(), pause() and play().
 * The end of an item rewinds it when looping and is then reported to the delegate.
 */
#include "Classes/Common/UI/Widget/VideoPlayer.h"

#include <iostream>

#include "platform/media/AudioSession.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Transaction.h"

VideoPlayer::VideoPlayer() {
    commonSetup();
}

VideoPlayer::VideoPlayer(const gfx::Rect& frame) : ui::View(frame) {
    commonSetup();
}

VideoPlayer::~VideoPlayer() {
    // The handlers capture a plain this, so the tokens go before the members those handlers use
    // are destroyed.
    observers_.clear();
    std::clog << "播放器释放\n";
}

std::shared_ptr<VideoPlayer> VideoPlayer::videoPlayerWithUrl(const std::string& url) {
    auto view = std::make_shared<VideoPlayer>(gfx::Rect{});
    view->setUrl(url);
    return view;
}

void VideoPlayer::commonSetup() {
    setClipsToBounds(true);
    // The video never interrupts other sound and follows the silent switch.
    media::AudioSession::shared().setCategory(media::AudioSessionCategory::ambient);
    player_ = std::make_shared<media::Player>();
    playerLayer_ = media::PlayerLayer::make(player_);
    playerLayer_->setVideoGravity(media::VideoGravity::resizeAspectFill);
    playerLayer_->setShouldRasterize(true);
    playerLayer_->setRasterizationScale(ui::Screen::scale());
    layer().addSublayer(playerLayer_);
}

void VideoPlayer::layoutSubviews() {
    ui::View::layoutSubviews();
    ui::Transaction::begin();
    // A layer's frame change is animated by default; with actions off, the video takes the new
    // bounds at once instead of trailing behind the view.
    ui::Transaction::setDisableActions(true);
    playerLayer_->setFrame(bounds());
    ui::Transaction::commit();
}

void VideoPlayer::setUrl(const std::string& url) {
    url_ = url;
    playerItem_ = media::PlayerItem::make(url);
    player_->replaceCurrentItem(playerItem_);
    play();

    // The old end observer is tied to the previous item, and keeping the others would run their
    // handlers twice per notification after a second setUrl().
    observers_.clear();
    auto& center = foundation::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(media::AVPlayerItemFailedToPlayToEndTimeNotification,
                                            [this](const foundation::Notification& n) { failed(n); }));
    observers_.push_back(center.addObserver(
        media::AVPlayerItemDidPlayToEndTimeNotification,
        [this](const foundation::Notification& n) { playDidFinished(n); }, playerItem_.get()));
    observers_.push_back(center.addObserver(foundation::UIApplicationDidEnterBackgroundNotification,
                                            [this](const foundation::Notification&) {
                                                // The flag is read when the notification arrives, so
                                                // changing it after setUrl() still takes effect.
                                                if (pauseWhenEnterBackground_) {
                                                    pause();
                                                }
                                            }));
    observers_.push_back(center.addObserver(foundation::UIApplicationDidBecomeActiveNotification,
                                            [this](const foundation::Notification&) { play(); }));
}

void VideoPlayer::play() {
    player_->play();
}

void VideoPlayer::pause() {
    player_->pause();
}

void VideoPlayer::stop() {
    pause();
}

void VideoPlayer::seekToTime(double seconds) {
    // There is no item until the first setUrl(), and a seek before that does nothing.
    if (playerItem_) {
        playerItem_->seekToTime(seconds);
    }
}

void VideoPlayer::playDidFinished(const foundation::Notification& notification) {
    if (!playerItem_ || notification.object != playerItem_.get()) {
        return;
    }
    // Rewinding comes before the delegate call, so a delegate that pauses or sets another file has
    // the last word.
    if (loopPlayback_) {
        playerItem_->seekToTime(0);
        play();
    }
    // The delegate may release this view.
    auto keep = sharedView();
    if (auto delegate = delegate_.lock()) {
        delegate->videoPlayerDidPlayFinishedWithUrl(*this, url_);
    }
}

void VideoPlayer::failed(const foundation::Notification& notification) {
    std::string text = std::string(notification.name) + " " + notification.userInfo.dump();
    std::clog << text << '\n';
    failures_.push_back(std::move(text));
}
