#include "Classes/Common/UI/Widget/QAAnimationView.h"

#include "Classes/Common/UI/Widget/internal/QAPressAnimation.h"
#include "platform/foundation/DispatchQueue.h"

void QAAnimationView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // An action run by the touch may release this control; it lives to the end of the call.
    const auto keep = sharedView();
    ui::View::touchesBegan(touches, event);
    qapress::touchesBegan(*this);
}

void QAAnimationView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // An action run by the touch may release this control; it lives to the end of the call.
    const auto keep = sharedView();
    ui::View::touchesEnded(touches, event);
    qapress::touchesEnded(*this);
}
