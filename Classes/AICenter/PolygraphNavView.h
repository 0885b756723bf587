#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

class PolygraphResultVC;

// The host the verdict screen's bar works for.
class PolygraphNavViewDelegate {
public:
    virtual ~PolygraphNavViewDelegate() = default;
    [[nodiscard]] virtual ui::ViewController* navHostController() = 0;
};

// The verdict screen's bar: back (spends the one-time grants and returns to where the game was
// entered) and help. Both do nothing without a delegate. Main thread only.
class PolygraphNavView : public ui::View {
public:
    PolygraphNavView();

    std::shared_ptr<ui::Button> leftButton;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> rightButton;
    std::weak_ptr<PolygraphNavViewDelegate> delegate;

    void setup();
    void leftButtonClick();
    void rightButtonClick();
};
