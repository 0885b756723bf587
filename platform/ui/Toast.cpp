/*
 * Shows short-lived messages over a view, one at a time per view, with further ones waiting in a
 * queue. Toast::show finds or creates the record for the view and either displays the toast or
 * queues it. A tap, the timer or a hide call all lead to finishActive, which fades the toast out,
 * calls its completion and displays the next one in the queue. The records and the manager with
 * the default settings live in a state object that belongs to the current environment.
 */
#include "platform/ui/Toast.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Make.h"

namespace ui {

namespace {

struct Pending {
    std::optional<std::string> message;
    Toast::Options options;
};

// The toasts of one host view.
struct Host {
    // Weak, so a record doesn't keep its view alive. findHost drops the record once the view is
    // gone and no toast is active.
    std::weak_ptr<View> view;
    std::shared_ptr<ToastView> active;
    std::function<void(bool)> completion;
    double fade = 0.2;
    foundation::TaskHandle timer;
    // True from the start of a fade-out until its end. active stays set meanwhile, so a toast
    // shown in that time goes into the queue.
    bool hiding = false;
    std::deque<Pending> queue;
};

struct ToastState {
    std::unique_ptr<ToastManager> manager;
    std::vector<std::shared_ptr<Host>> hosts;
};

ToastState& toastState() {
    return foundation::Environment::current().shared<ToastState>(
        +[] { return std::make_unique<ToastState>(); });
}

std::vector<std::shared_ptr<Host>>& hosts() {
    return toastState().hosts;
}

std::shared_ptr<Host> findHost(const View& view, bool create) {
    // Records are compared by the live object they point to, so an expired one can't match a new
    // view that was given the same address.
    auto& list = hosts();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const auto& h) { return h->view.expired() && !h->active; }),
               list.end());
    for (const auto& h : list) {
        if (h->view.lock().get() == &view) {
            return h;
        }
    }
    if (!create) {
        return nullptr;
    }
    auto h = std::make_shared<Host>();
    h->view = const_cast<View&>(view).sharedView();
    list.push_back(h);
    return h;
}

void display(const std::shared_ptr<Host>& host, Pending pending);

void finishActive(const std::shared_ptr<Host>& host, bool didTap) {
    // A tap, timeout or hide that comes during the fade-out stops here, so the completion isn't
    // called a second time.
    if (!host->active || host->hiding) {
        return;
    }
    host->hiding = true;
    host->timer.cancel();
    auto toast = host->active;
    auto done = [host, toast, didTap](bool) {
        toast->removeFromSuperview();
        if (host->active == toast) {
            host->active = nullptr;
        }
        host->hiding = false;
        // Moved out and cleared before the call, because the completion may show another toast,
        // which stores its own completion in this field.
        auto completion = std::move(host->completion);
        host->completion = {};
        if (completion) {
            completion(didTap);
        }
        // active is tested again after the completion: if that has put up a toast of its own, the
        // queue waits for that one to finish.
        if (!host->active && !host->queue.empty()) {
            Pending next = std::move(host->queue.front());
            host->queue.pop_front();
            display(host, std::move(next));
        }
    };
    View::animate(
        host->fade, 0, AnimationOptions::curveEaseIn, [&] { toast->setAlpha(0); }, done);
}

void display(const std::shared_ptr<Host>& host, Pending pending) {
    auto view = host->view.lock();
    // With the view gone there is nowhere to show the remaining toasts, so they are dropped and
    // their completions are not called.
    if (!view) {
        host->queue.clear();
        return;
    }
    auto& manager = ToastManager::shared();
    const ToastStyle style = pending.options.style.value_or(manager.sharedStyle());
    const double duration = pending.options.duration.value_or(manager.defaultDuration());
    const ToastPlace place = pending.options.position.value_or(manager.defaultPosition());
    const gfx::Rect b = view->bounds();
    auto toast = make<ToastView>(pending.message, pending.options.title, pending.options.image, style,
                                 b.width(), b.height());
    const gfx::Size size = toast->bounds().size;
    const gfx::EdgeInsets safe = view->safeAreaInsets();
    gfx::Point center{b.midX(), b.midY()};
    if (const auto* point = std::get_if<gfx::Point>(&place)) {
        center = *point;
    } else if (std::get<ToastPosition>(place) == ToastPosition::top) {
        center = {b.midX(), style.verticalPadding + safe.top + size.height / 2};
    } else if (std::get<ToastPosition>(place) == ToastPosition::bottom) {
        // In a view 800 high with a padding of 10, a bottom safe area of 34 and a toast 40 high,
        // the center lands at 800 - 10 - 34 - 20 = 736.
        center = {b.midX(), b.height() - style.verticalPadding - safe.bottom - size.height / 2};
    }
    toast->setCenter(center);
    toast->setAlpha(0);
    host->active = toast;
    host->completion = std::move(pending.options.completion);
    host->fade = style.fadeDuration;
    host->hiding = false;
    // The host holds the toast, whose tap recognizer holds this pointer in its callback, so a
    // strong one would form a cycle that keeps both alive.
    std::weak_ptr<Host> weakHost = host;
    if (manager.isTapToDismissEnabled()) {
        toast->addGestureRecognizer(make<TapGestureRecognizer>([weakHost](GestureRecognizer&) {
            if (auto h = weakHost.lock()) {
                finishActive(h, true);
            }
        }));
    }
    view->addSubview(toast);
    View::animate(style.fadeDuration, 0,
                  AnimationOptions::curveEaseOut | AnimationOptions::allowUserInteraction,
                  [&] { toast->setAlpha(1); });
    // The wait counts from the start of the fade-in: a fade of 0.2 and a duration of 3 start the
    // fade-out after 3.2 seconds.
    host->timer = foundation::RunLoop::main().postAfter(style.fadeDuration + duration, [weakHost] {
        if (auto h = weakHost.lock()) {
            h->timer.detach();
            finishActive(h, false);
        }
    });
}

}  // namespace

// ---- ToastManager

namespace {
std::unique_ptr<ToastManager>& managerSlot() {
    return toastState().manager;
}
}  // namespace

ToastManager& ToastManager::shared() {
    auto& slot = managerSlot();
    if (!slot) {
        slot = std::make_unique<ToastManager>();
    }
    return *slot;
}

void ToastManager::resetForTesting() {
    managerSlot() = std::make_unique<ToastManager>();
    hosts().clear();
}

// ---- ToastView

ToastView::ToastView(std::optional<std::string> message,
                     std::optional<std::string> title,
                     std::optional<gfx::Image> image,
                     const ToastStyle& style,
                     double hostWidth,
                     double hostHeight)
    : message_(std::move(message)), title_(std::move(title)) {
    setBackgroundColor(style.backgroundColor);
    layer().setCornerRadius(style.cornerRadius);
    setAccessibilityIdentifier("toast");
    const double hp = style.horizontalPadding;
    const double vp = style.verticalPadding;
    double imageWidth = 0;
    double imageHeight = 0;
    if (image) {
        imageView_ = make<ImageView>();
        imageView_->setImage(image);
        imageView_->setContentMode(ContentMode::scaleAspectFit);
        imageView_->setFrame(gfx::Rect(hp, vp, style.imageSize.width, style.imageSize.height));
        addSubview(imageView_);
        imageWidth = style.imageSize.width + hp;
        imageHeight = style.imageSize.height + 2 * vp;
    }
    // The text gets what the picture and paddings leave: a host 320 wide at 0.8, a padding of 10
    // and a picture 80 wide give 256 - 90 - 20 = 146. The floor of zero covers very narrow hosts.
    const double maxWidth = std::max(0.0, hostWidth * style.maxWidthPercentage - imageWidth - 2 * hp);
    const double maxHeight = std::max(0.0, hostHeight * style.maxHeightPercentage - 2 * vp);
    gfx::Size titleSize;
    gfx::Size messageSize;
    if (title_ && !title_->empty()) {
        titleLabel_ = make<Label>();
        titleLabel_->setText(*title_);
        titleLabel_->setFont(style.titleFont);
        titleLabel_->setTextColor(style.titleColor);
        titleLabel_->setTextAlignment(style.titleAlignment);
        titleLabel_->setNumberOfLines(style.titleNumberOfLines);
        titleLabel_->setLineBreakMode(gfx::LineBreakMode::truncateTail);
        titleSize = titleLabel_->sizeThatFits({maxWidth, maxHeight});
        titleSize.width = std::min(std::ceil(titleSize.width), maxWidth);
        titleSize.height = std::min(std::ceil(titleSize.height), maxHeight);
        addSubview(titleLabel_);
    }
    if (message_ && !message_->empty()) {
        messageLabel_ = make<Label>();
        messageLabel_->setText(*message_);
        messageLabel_->setFont(style.messageFont);
        messageLabel_->setTextColor(style.messageColor);
        messageLabel_->setTextAlignment(style.messageAlignment);
        messageLabel_->setNumberOfLines(style.messageNumberOfLines);
        messageLabel_->setLineBreakMode(gfx::LineBreakMode::truncateTail);
        messageSize = messageLabel_->sizeThatFits({maxWidth, maxHeight});
        messageSize.width = std::min(std::ceil(messageSize.width), maxWidth);
        // The message may use only the height the title left over: with 100 allowed and a title of
        // 30, it gets at most 70.
        messageSize.height =
            std::min(std::ceil(messageSize.height), std::max(0.0, maxHeight - titleSize.height));
        addSubview(messageLabel_);
    }
    const double textX = imageWidth + hp;
    double y = vp;
    if (titleLabel_) {
        titleLabel_->setFrame(
            gfx::Rect(textX, y, std::max(titleSize.width, messageSize.width), titleSize.height));
        y += titleSize.height;
    }
    if (messageLabel_) {
        if (titleLabel_) {
            y += vp;
        }
        messageLabel_->setFrame(
            gfx::Rect(textX, y, std::max(titleSize.width, messageSize.width), messageSize.height));
        y += messageSize.height;
    }
    const double width = imageWidth + std::max(titleSize.width, messageSize.width) + 2 * hp;
    // The taller of the text column and the picture decides. Text ending at 70 with a padding of
    // 10 needs 80, but a picture 80 high needs 80 + 20 = 100, so the toast is 100 high.
    const double height = std::max(y + vp, imageHeight);
    setFrame(gfx::Rect(0, 0, width, height));
}

// ---- Toast

void Toast::show(View& view, std::optional<std::string> message, Options options) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const bool hasMessage = message && !message->empty();
    const bool hasTitle = options.title && !options.title->empty();
    if (!hasMessage && !hasTitle && !options.image) {
        return;
    }
    auto host = findHost(view, true);
    Pending pending{std::move(message), std::move(options)};
    if (host->active) {
        if (ToastManager::shared().isQueueEnabled()) {
            host->queue.push_back(std::move(pending));
            return;
        }
        // Without the queue the new toast takes the place of the old one.
        host->queue.push_front(std::move(pending));
        // The new toast has to be queued before this call, since the end of the fade-out takes the
        // next one from the queue. If a fade-out is already running, this call does nothing and
        // that fade-out picks the toast up.
        finishActive(host, false);
        return;
    }
    display(host, std::move(pending));
}

void Toast::hide(View& view) {
    if (auto host = findHost(view, false)) {
        finishActive(host, false);
    }
}

void Toast::hideAll(View& view) {
    if (auto host = findHost(view, false)) {
        // Emptied first, or the next queued toast would appear when the fade-out ends.
        host->queue.clear();
        finishActive(host, false);
    }
}

void Toast::clearQueue(View& view) {
    if (auto host = findHost(view, false)) {
        host->queue.clear();
    }
}

std::shared_ptr<ToastView> Toast::activeToast(const View& view) {
    auto host = findHost(view, false);
    // A toast that is already fading out is not reported as active.
    return host && !host->hiding ? host->active : nullptr;
}

std::size_t Toast::queuedCount(const View& view) {
    auto host = findHost(view, false);
    return host ? host->queue.size() : 0;
}

}  // namespace ui
