#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {

// How toasts look: colours, fonts, corner radius, paddings and size limits.
struct ToastStyle {
    gfx::Color backgroundColor{0, 0, 0, 0.8};
    gfx::Color titleColor = gfx::colors::white;
    gfx::Color messageColor = gfx::colors::white;
    gfx::Font titleFont = gfx::Font::boldSystem(16);
    gfx::Font messageFont = gfx::Font::system(16);
    gfx::TextAlignment titleAlignment = gfx::TextAlignment::left;
    gfx::TextAlignment messageAlignment = gfx::TextAlignment::left;
    int titleNumberOfLines = 0;
    int messageNumberOfLines = 0;
    double cornerRadius = 10;
    double horizontalPadding = 10;
    double verticalPadding = 10;
    // Parts of the host view's size a toast may take at most.
    double maxWidthPercentage = 0.8;
    double maxHeightPercentage = 0.8;
    gfx::Size imageSize{80, 80};
    double fadeDuration = 0.2;
};

enum class ToastPosition { top, center, bottom };
// Where a toast goes: a named place, or its centre at a point of the host view.
using ToastPlace = std::variant<ToastPosition, gfx::Point>;

// The settings every toast shares: the shared style, the default duration and place, whether a
// tap dismisses a toast, and whether toasts on one view wait for each other. One instance; tests
// reset it between cases.
class ToastManager {
public:
    static ToastManager& shared();
    static void resetForTesting();

    [[nodiscard]] ToastStyle& sharedStyle() { return style_; }
    void setSharedStyle(ToastStyle style) { style_ = std::move(style); }
    [[nodiscard]] double defaultDuration() const { return duration_; }
    void setDefaultDuration(double seconds) { duration_ = seconds; }
    [[nodiscard]] ToastPlace defaultPosition() const { return position_; }
    void setDefaultPosition(ToastPlace place) { position_ = place; }
    [[nodiscard]] bool isTapToDismissEnabled() const { return tapToDismiss_; }
    void setTapToDismissEnabled(bool on) { tapToDismiss_ = on; }
    [[nodiscard]] bool isQueueEnabled() const { return queue_; }
    void setQueueEnabled(bool on) { queue_ = on; }

private:
    ToastStyle style_;
    double duration_ = 3.0;
    ToastPlace position_ = ToastPosition::bottom;
    bool tapToDismiss_ = true;
    bool queue_ = true;
};

// One toast on screen: a rounded panel with an optional image, an optional title and the message.
class ToastView : public View {
public:
    ToastView(std::optional<std::string> message,
              std::optional<std::string> title,
              std::optional<gfx::Image> image,
              const ToastStyle& style,
              double hostWidth,
              double hostHeight);

    [[nodiscard]] const std::optional<std::string>& message() const { return message_; }
    [[nodiscard]] const std::optional<std::string>& toastTitle() const { return title_; }
    [[nodiscard]] const std::shared_ptr<Label>& messageLabel() const { return messageLabel_; }

private:
    std::optional<std::string> message_;
    std::optional<std::string> title_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::shared_ptr<ImageView> imageView_;
};

// Short messages over a view that go away by themselves.
//
// show() puts a toast on the view (fading in), keeps it for the duration on the clock, then fades
// it out and removes it; the completion says whether a tap ended it early. With the queue on, a
// toast for a view that already shows one waits until that one has gone. Empty texts show nothing.
// Main thread only.
class Toast {
public:
    struct Options {
        std::optional<double> duration;  // default: the manager's
        std::optional<ToastPlace> position;
        std::optional<std::string> title;
        std::optional<gfx::Image> image;
        std::optional<ToastStyle> style;  // default: the shared style
        std::function<void(bool didTap)> completion;
    };

    static void show(View& view, std::optional<std::string> message, Options options = {});
    // The usual call: a message for a time at a place.
    static void show(View& view, std::string message, double duration, ToastPlace position) {
        Options o;
        o.duration = duration;
        o.position = position;
        show(view, std::move(message), std::move(o));
    }
    // Ends the toast showing on the view (the next queued one follows).
    static void hide(View& view);
    // Ends every toast on the view and forgets the queued ones.
    static void hideAll(View& view);
    static void clearQueue(View& view);

    [[nodiscard]] static std::shared_ptr<ToastView> activeToast(const View& view);
    [[nodiscard]] static std::size_t queuedCount(const View& view);
};

}  // namespace ui
