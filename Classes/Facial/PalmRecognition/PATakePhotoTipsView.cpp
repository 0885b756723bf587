/*
 * Shows the capture screen's current tip as text and as a hand icon, and prepares the image for
 * the scan light. The owner sets `type` and then calls refresh(), because changing the field alone
 * alters nothing on screen.
 */
#include "Classes/Facial/PalmRecognition/PATakePhotoTipsView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Extensions/LabelExtension.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

const char* tipKey(PATakePhotoTipsType type) {
    switch (type) {
        case PATakePhotoTipsType::Normal:
            return "Palm_Tips_Normal";
        case PATakePhotoTipsType::NoPalm:
            return "Palm_Tips_NoPalm";
        case PATakePhotoTipsType::NoPalmprints:
            // Leaves the switch for the shared return below, which also covers a value outside the
            // enum.
            break;
    }
    return "Palm_Tips_NoPalmprints";
}

}  // namespace

PATakePhotoTipsView::PATakePhotoTipsView() : label_(ui::make<ui::Label>()) {
    label_->setFont(WidgetStyle::appFont(15));
    label_->setTextColor(gfx::colors::white);
    label_->setTextAlignment(gfx::TextAlignment::center);
    label_->setNumberOfLines(0);
    addSubview(label_);
    label_->makeConstraints([&](ui::layout::ConstraintMaker& make) { make.edges().equalTo(*this); });
    refresh();
}

void PATakePhotoTipsView::refresh() {
    LabelExtension::setLocalizableKey(*label_, tipKey(type));
}

void PATakePhotoTipsIconView::refresh() {
    setImage(ui::imageNamed(type == PATakePhotoTipsType::Normal ? "pa_tips_hand_ok" : "pa_tips_hand"));
    // A blink can be stopped in its dim phase, so the icon is made fully opaque again.
    setAlpha(1);
}

void PATakePhotoTipsIconView::startTimer() {
    // The callback holds a bare `this`, so the timer must not outlive the view that owns it.
    timer_ =
        foundation::Timer::scheduled(kBlinkInterval, foundation::Repeats::Yes, [this] { timerAction(); });
}

void PATakePhotoTipsIconView::stopTimer() {
    timer_.reset();
}

void PATakePhotoTipsIconView::timerAction() {
    // Alternates between 1 and 0.3, so a full blink takes two ticks, or 1.6 seconds.
    setAlpha(alpha() > 0.5 ? 0.3 : 1);
}

PAScanView::PAScanView() : lightImage_(ui::make<ui::ImageView>()) {
    setClipsToBounds(true);
    setUserInteractionEnabled(false);
    lightImage_->setImage(ui::imageNamed("pa_scan_light"));
    addSubview(lightImage_);
}
