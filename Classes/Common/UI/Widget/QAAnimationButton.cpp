#include "Classes/Common/UI/Widget/QAAnimationButton.h"

#include "Classes/Common/UI/Widget/internal/QAPressAnimation.h"
#include "platform/foundation/DispatchQueue.h"

void QAAnimationButton::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // An action run by the touch may release this control; it lives to the end of the call.
    const auto keep = sharedView();
    ui::Button::touchesBegan(touches, event);
    qapress::touchesBegan(*this);
}

void QAAnimationButton::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // An action run by the touch may release this control; it lives to the end of the call.
    const auto keep = sharedView();
    ui::Button::touchesEnded(touches, event);
    qapress::touchesEnded(*this);
}
