#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace sys {

// A prompt the system shows over the app, outside the app's own screens: a dimmed window with a
// panel holding a title, a message, optional content and its buttons, one below the other. A
// choice (a tap, or choose() from a script) removes the prompt and reports the button's index.
// Shown on the key window; without one it waits unseen and can still be answered. Main thread only.
class SystemPrompt : public ui::View {
public:
    struct Choice {
        std::string title;
        bool preferred = false;
    };
    using OnChoice = std::function<void(std::size_t index)>;

    static constexpr double kWidth = 270;

    SystemPrompt(std::string title, std::string message, std::vector<Choice> choices, OnChoice onChoice);
    // Makes a prompt and puts it on the key window.
    [[nodiscard]] static std::shared_ptr<SystemPrompt> show(std::string title,
                                                            std::string message,
                                                            std::vector<Choice> choices,
                                                            OnChoice onChoice);

    [[nodiscard]] const std::string& title() const { return title_; }
    [[nodiscard]] const std::string& message() const { return message_; }
    [[nodiscard]] const std::vector<Choice>& choices() const { return choices_; }
    [[nodiscard]] std::shared_ptr<ui::Button> buttonAt(std::size_t index) const;
    [[nodiscard]] bool isAnswered() const { return answered_; }
    // A view shown between the message and the buttons (the review prompt's stars).
    void setContentView(std::shared_ptr<ui::View> view, double height);
    [[nodiscard]] const std::shared_ptr<ui::View>& panel() const { return panel_; }

    // Answers as a tap on that button would; later answers are ignored.
    void choose(std::size_t index);

    void layoutSubviews() override;

private:
    std::string title_;
    std::string message_;
    std::vector<Choice> choices_;
    OnChoice onChoice_;
    bool answered_ = false;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::View> content_;
    double contentHeight_ = 0;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::vector<std::shared_ptr<ui::View>> separators_;
};

}  // namespace sys
