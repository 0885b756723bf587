/*
 * Builds a dimming view with a panel of labels and buttons, wires the taps and stacks everything
 * by measuring. The constructor only creates the views; show() adds the tap actions and attaches
 * the prompt to the key window, so a prompt constructed directly answers to choose() but not to
 * taps. Taps and scripted answers meet in choose(), where answered_ lets one valid answer through.
 * buttons_ runs parallel to choices_, so one index serves both and is what the callback receives.
 */
#include "platform/system/SystemPrompt.h"

#include <limits>

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace sys {

namespace {
constexpr gfx::Color kDimming{0, 0, 0, 0.35};
constexpr gfx::Color kPanel{0.96, 0.96, 0.97, 1};
constexpr gfx::Color kSeparator{0.78, 0.78, 0.8, 1};
constexpr gfx::Color kBlue{0, 122.0 / 255, 1, 1};
constexpr gfx::Color kPressed{0.85, 0.85, 0.87, 1};
constexpr double kButtonHeight = 44;
}  // namespace

SystemPrompt::SystemPrompt(std::string title,
                           std::string message,
                           std::vector<Choice> choices,
                           OnChoice onChoice)
    : ui::View(ui::Screen::bounds()),
      title_(std::move(title)),
      message_(std::move(message)),
      choices_(std::move(choices)),
      onChoice_(std::move(onChoice)) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    setBackgroundColor(kDimming);
    setAccessibilityIdentifier("system.prompt");
    panel_ = ui::make<ui::View>();
    panel_->setBackgroundColor(kPanel);
    panel_->layer().setCornerRadius(14);
    panel_->setClipsToBounds(true);
    addSubview(panel_);
    titleLabel_ = ui::make<ui::Label>();
    titleLabel_->setText(title_);
    titleLabel_->setFont(gfx::Font::system(17, gfx::Font::Weight::semibold));
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    panel_->addSubview(titleLabel_);
    messageLabel_ = ui::make<ui::Label>();
    messageLabel_->setText(message_);
    messageLabel_->setFont(gfx::Font::system(13));
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setTextAlignment(gfx::TextAlignment::center);
    panel_->addSubview(messageLabel_);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        auto button = ui::make<ui::Button>();
        button->setTitle(choices_[i].title);
        button->setTitleColor(kBlue);
        button->titleLabel()->setFont(gfx::Font::system(
            17, choices_[i].preferred ? gfx::Font::Weight::semibold : gfx::Font::Weight::regular));
        button->setBackgroundImage(gfx::Image::filled(kPressed, {1, 1}), ui::ControlState::highlighted);
        button->setAccessibilityIdentifier("system.prompt." + choices_[i].title);
        panel_->addSubview(button);
        buttons_.push_back(button);
    }
}

std::shared_ptr<SystemPrompt> SystemPrompt::show(std::string title,
                                                 std::string message,
                                                 std::vector<Choice> choices,
                                                 OnChoice onChoice) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto prompt =
        ui::make<SystemPrompt>(std::move(title), std::move(message), std::move(choices), std::move(onChoice));
    // The actions hold the prompt weakly: it owns its buttons and they keep their actions, so a
    // shared pointer here would form a cycle and nothing would be freed. The wiring cannot move
    // into the constructor, where weak_from_this() is still empty.
    std::weak_ptr<ui::Responder> weak = prompt->weak_from_this();
    for (std::size_t i = 0; i < prompt->buttons_.size(); ++i) {
        prompt->buttons_[i]->addAction(
            [weak, i](ui::Control&) {
                if (auto p = std::static_pointer_cast<SystemPrompt>(weak.lock())) {
                    p->choose(i);
                }
            },
            ui::ControlEvents::touchUpInside);
    }
    // The window's bounds replace the screen bounds set by the constructor, and the mask lets the
    // dimming follow a resized window. Without a key window the returned pointer is what keeps the
    // prompt alive.
    if (auto window = ui::Window::keyWindow()) {
        prompt->setFrame(window->bounds());
        prompt->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth |
                                    ui::AutoresizingMask::flexibleHeight);
        window->addSubview(prompt);
    }
    return prompt;
}

std::shared_ptr<ui::Button> SystemPrompt::buttonAt(std::size_t index) const {
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

// Replaces earlier content; null takes it away and drops its height to 0. The frames change in the
// next layout pass, not here.
void SystemPrompt::setContentView(std::shared_ptr<ui::View> view, double height) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (content_) {
        content_->removeFromSuperview();
    }
    content_ = std::move(view);
    contentHeight_ = content_ ? height : 0;
    if (content_) {
        panel_->addSubview(content_);
    }
    setNeedsLayout();
}

void SystemPrompt::choose(std::size_t index) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (answered_ || index >= choices_.size()) {
        return;
    }
    // Set before the callback runs, so a choose() made from inside it is ignored. An index out of
    // range has already returned and leaves the prompt open.
    answered_ = true;
    // The superview may hold the last other reference, so this one keeps the object alive until
    // the callback has returned.
    auto keep = sharedView();
    removeFromSuperview();
    // Moved out so that whatever the callback captured is released when this block ends, even if
    // someone still holds the prompt.
    if (auto run = std::move(onChoice_)) {
        run(index);
    }
}

void SystemPrompt::layoutSubviews() {
    // Separators are made anew on each pass; the old ones must leave the panel first or they would
    // pile up.
    for (auto& s : separators_) {
        s->removeFromSuperview();
    }
    separators_.clear();
    const gfx::Rect b = bounds();
    const double inner = kWidth - 32;
    // Large enough not to limit the text height, yet a quarter of the maximum, so that sums made
    // with it stay finite.
    constexpr double kUnbounded = std::numeric_limits<double>::max() / 4;
    double y = 20;
    const double th = titleLabel_->sizeThatFits({inner, kUnbounded}).height;
    titleLabel_->setFrame(gfx::Rect(16, y, inner, th));
    y += th + 4;
    // An empty message takes no height, but the gaps of 4 above and 16 below it remain.
    const double mh = message_.empty() ? 0 : messageLabel_->sizeThatFits({inner, kUnbounded}).height;
    messageLabel_->setFrame(gfx::Rect(16, y, inner, mh));
    y += mh + 16;
    if (content_) {
        content_->setFrame(gfx::Rect(0, y, kWidth, contentHeight_));
        y += contentHeight_ + 4;
    }
    for (auto& button : buttons_) {
        auto line = ui::make<ui::View>(gfx::Rect(0, y, kWidth, 0.5));
        line->setBackgroundColor(kSeparator);
        panel_->addSubview(line);
        separators_.push_back(line);
        y += 0.5;
        button->setFrame(gfx::Rect(0, y, kWidth, kButtonHeight));
        y += kButtonHeight;
    }
    // y has become the panel's height, so this must come last. With a title 20 high, a message 16
    // high, no content and two buttons: 20 + 20 + 4 + 16 + 16 + 2 * 44.5 = 165.
    panel_->setFrame(gfx::Rect((b.width() - kWidth) / 2, (b.height() - y) / 2, kWidth, y));
}

}  // namespace sys
