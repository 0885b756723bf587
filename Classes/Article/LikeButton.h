#pragma once

#include "platform/ui/Button.h"

// The like button of the article tool bar: it shrinks while pressed and springs back when let go.
// It has no state of its own beyond the button's. Main thread only.
class LikeButton : public ui::Button {
public:
    LikeButton();

    bool beginTracking(const ui::Touch& touch, const ui::Event& event) override;
    bool continueTracking(const ui::Touch& touch, const ui::Event& event) override;
    void endTracking(const ui::Touch* touch, const ui::Event* event) override;
    void cancelTracking(const ui::Event* event) override;

private:
    void pressDown();
    void release();
};
