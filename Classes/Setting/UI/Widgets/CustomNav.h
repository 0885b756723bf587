#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The 44-point top bar of the settings area, built in code: a back button at the left, a centred
// title and an optional right-hand button (no image until the screen gives it one). The settings,
// help-centre, feedback, terms and privacy screens put it at their top, and later the album picker
// and the brain-teaser screens.
//
// Back: with backCallBack set, only that runs; otherwise the screen the user sees (from the key
// window down) is popped from its navigation stack when it sits on one, else dismissed, both
// animated, and then dismissCallBack runs. The bar is not told which screen it belongs to: back
// always acts on the screen on top, which is the bar's own while it is on screen.
//
// Made only with a title (initWithTitle, shown as given) or a localisation key
// (initWithLocalizableKey); the bar is as wide as the main screen. The bar owns its three subviews;
// the callbacks are the screen's and capture it weakly. Main thread only.
class CustomNav : public ui::View {
public:
    static constexpr double kHeight = 44;
    static constexpr const char* kBackImageName = "back";

    // Only the two factories can make the tag, so a bar is never made with a bare frame.
    class Token {
        friend class CustomNav;
        Token() = default;
    };
    explicit CustomNav(Token);

    [[nodiscard]] static std::shared_ptr<CustomNav> initWithTitle(std::string_view title);
    [[nodiscard]] static std::shared_ptr<CustomNav> initWithLocalizableKey(std::string_view key);

    // Declared for the screens that read them; the title goes straight to the label at creation.
    std::optional<std::string> titleString;
    std::optional<std::string> localizableKey;

    std::function<void()> otherCallBack = [] {};
    std::function<void()> backCallBack;
    std::function<void()> dismissCallBack;

    [[nodiscard]] const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& title() const { return title_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& otherButton() const { return otherButton_; }

    void backClick();
    void otherClick();

private:
    static std::shared_ptr<CustomNav> build();

    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> otherButton_;
};
