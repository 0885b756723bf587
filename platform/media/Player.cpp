/*
 * Runs an item's timeline from a clock instead of counting frames: its time is an anchor plus the
 * clock time gone by since, and starting, pausing, seeking and ending each set a new anchor.
 * Display-link ticks and the decoder's finished passes both lead to takeDueFrames, which swaps in
 * a due frame, tells the observers and asks for more decoding. A one-shot timer, rescheduled on
 * rate changes and seeks, brings the end. Player keeps the wish to play and drives its item
 * through setRate.
 */
#include "platform/media/Player.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/internal/VideoDecoder.h"
#include "platform/ui/DisplayLink.h"

namespace media {

namespace {

std::string pathOfURL(const std::string& url) {
    constexpr std::string_view kFileScheme = "file://";
    if (url.starts_with(kFileScheme)) {
        return url.substr(kFileScheme.size());
    }
    return url;
}

}  // namespace

// ---- PlayerItem

std::shared_ptr<PlayerItem> PlayerItem::make(const std::string& url) {
    std::shared_ptr<PlayerItem> item(new PlayerItem(url));
    std::string error;
    item->decoder_ = internal::VideoDecoder::open(pathOfURL(url), &error);
    if (!item->decoder_) {
        item->status_ = PlayerItemStatus::failed;
        item->error_ = error;
        return item;
    }
    item->status_ = PlayerItemStatus::readyToPlay;
    item->duration_ = item->decoder_->duration();
    item->size_ = item->decoder_->size();
    // The item holds the decoder and the decoder holds this callback, so a strong capture would
    // keep both alive. weak_from_this works here because a shared_ptr already owns the item.
    item->decoder_->setPassDone([weak = item->weak_from_this()](bool failed, const std::string& reason) {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        if (failed) {
            self->fail(reason);
        }
        self->takeDueFrames();
    });
    // The first frame shows before playback starts, as soon as it is decoded.
    item->decoder_->requestMore();
    return item;
}

PlayerItem::PlayerItem(std::string url) : url_(std::move(url)) {}

PlayerItem::~PlayerItem() {
    if (decoder_) {
        decoder_->cancel();
    }
}

bool PlayerItem::hasAudio() const {
    return decoder_ && decoder_->hasAudio();
}

double PlayerItem::currentTime() const {
    double time = anchorTime_;
    if (rate_ > 0) {
        time += (foundation::nowSeconds() - anchorClock_) * rate_;
    }
    // Holds the time at the end if the clock passes it before the end timer fires: in a 10 s file,
    // 10.02 reads as 10.
    return std::clamp(time, 0.0, duration_);
}

void PlayerItem::seekToTime(double seconds) {
    anchorTime_ = std::clamp(seconds, 0.0, duration_);
    anchorClock_ = foundation::nowSeconds();
    // A seek lets the end be posted again. The rate is untouched, so a playing item plays on from
    // the new place.
    endPosted_ = false;
    if (decoder_) {
        decoder_->seek(anchorTime_);
    }
    scheduleEnd();
}

int PlayerItem::addFrameObserver(FrameObserver observer) {
    const int id = nextObserver_++;
    frameObservers_.emplace_back(id, std::move(observer));
    return id;
}

void PlayerItem::removeFrameObserver(int id) {
    std::erase_if(frameObservers_, [id](const auto& entry) { return entry.first == id; });
}

void PlayerItem::setRate(double rate) {
    if (status_ != PlayerItemStatus::readyToPlay) {
        // A failed item tells once, when something first tries to play it.
        if (rate > 0 && status_ == PlayerItemStatus::failed && !failPosted_) {
            // Queued, so setRate returns before the observers run. Two calls may queue two blocks;
            // failPosted_ in fail lets just the first one post.
            foundation::DispatchQueue::main().async([weak = weak_from_this()] {
                if (auto self = weak.lock()) {
                    self->fail(self->error_);
                }
            });
        }
        return;
    }
    if (rate > 0 && currentTime() >= duration_) {
        // At the end: playing again needs a seek first.
        return;
    }
    // Both anchors move before rate_ changes, since currentTime depends on all three. Anchored at
    // 2 s on clock 100 and paused on clock 103, the item gets anchor 5 s on clock 103 and stays
    // there.
    anchorTime_ = currentTime();
    anchorClock_ = foundation::nowSeconds();
    // Any positive rate becomes 1, so scheduleEnd can take the item's remaining seconds as seconds
    // of the clock.
    rate_ = rate > 0 ? 1 : 0;
    decoder_->setAudioActive(rate_ > 0);
    AudioOutput::shared().setPaused(rate_ <= 0);
    if (rate_ > 0) {
        if (!displayLink_) {
            displayLink_ = ui::DisplayLink::create([this](ui::DisplayLink&) { tick(); });
        }
        displayLink_->setPaused(false);
        requestDecoding();
    } else if (displayLink_) {
        displayLink_->invalidate();
        displayLink_.reset();
    }
    scheduleEnd();
}

void PlayerItem::tick() {
    takeDueFrames();
}

void PlayerItem::takeDueFrames() {
    if (!decoder_) {
        return;
    }
    if (auto frame = decoder_->takeFrameDueAt(currentTime())) {
        frame_ = std::move(frame->image);
        frameTime_ = frame->time;
        ++framesShown_;
        // Observers may remove themselves.
        auto observers = frameObservers_;
        for (auto& [id, observer] : observers) {
            observer();
        }
    }
    requestDecoding();
}

void PlayerItem::requestDecoding() {
    if (decoder_) {
        decoder_->requestMore();
    }
}

void PlayerItem::scheduleEnd() {
    // The old timer goes first, so a pause or seek leaves no end pending for the former time. At 4
    // s of a 10 s file the new one fires after 6 s.
    endTimer_.reset();
    if (rate_ <= 0 || status_ != PlayerItemStatus::readyToPlay) {
        return;
    }
    const double remaining = std::max(0.0, duration_ - currentTime());
    endTimer_ = foundation::Timer::scheduled(remaining, foundation::Repeats::No, [this] { reachEnd(); });
}

void PlayerItem::reachEnd() {
    endTimer_.reset();
    // Pins the time to the exact duration; setRate then refuses to play until a seek moves it
    // back.
    anchorTime_ = duration_;
    anchorClock_ = foundation::nowSeconds();
    rate_ = 0;
    if (displayLink_) {
        displayLink_->invalidate();
        displayLink_.reset();
    }
    decoder_->setAudioActive(false);
    takeDueFrames();
    if (endPosted_) {
        return;
    }
    endPosted_ = true;
    // The observers may release this item (a new one replaces it).
    auto keep = shared_from_this();
    foundation::NotificationCenter::defaultCenter().post(AVPlayerItemDidPlayToEndTimeNotification, this);
}

void PlayerItem::fail(const std::string& reason) {
    if (failPosted_) {
        return;
    }
    failPosted_ = true;
    error_ = reason;
    auto keep = shared_from_this();
    foundation::NotificationCenter::defaultCenter().post(
        AVPlayerItemFailedToPlayToEndTimeNotification, this,
        {{std::string(AVPlayerItemFailedToPlayToEndTimeErrorKey), reason}});
}

// ---- Player

Player::~Player() {
    if (item_) {
        item_->setRate(0);
    }
}

void Player::replaceCurrentItem(std::shared_ptr<PlayerItem> item) {
    // Read before the old item is stopped, because rate() asks that item. An item that has ended
    // gives 0, so its successor waits for play(); with no item, an earlier play() counts.
    const bool playing = rate() > 0 || (playing_ && !item_);
    if (item_) {
        item_->setRate(0);
    }
    item_ = std::move(item);
    playing_ = playing;
    if (item_ && playing) {
        item_->setRate(1);
    }
    auto observers = itemObservers_;
    for (auto& [id, observer] : observers) {
        observer();
    }
}

void Player::play() {
    playing_ = true;
    if (item_) {
        item_->setRate(1);
    }
}

void Player::pause() {
    playing_ = false;
    if (item_) {
        item_->setRate(0);
    }
}

double Player::rate() const {
    // The item's rate wins over playing_, which stays true after an item ends.
    if (item_) {
        return item_->rate();
    }
    return playing_ ? 1 : 0;
}

int Player::addItemObserver(ItemObserver observer) {
    const int id = nextObserver_++;
    itemObservers_.emplace_back(id, std::move(observer));
    return id;
}

void Player::removeItemObserver(int id) {
    std::erase_if(itemObservers_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace media
