/*
 * Builds a message box with a wheel once, in the constructor, and then moves that single view
 * between the screens that show it. The box is laid out by constraints against this view's centre,
 * so showInView only has to fit the outer frame to its host, and hide() detaches the whole tree
 * with its state intact.
 */
#include "Classes/Common/UI/Widget/LoadingView.h"

#include "Extensions/ViewExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"

LoadingView::LoadingView() {
    setBackgroundColor(gfx::colors::clear);

    backgroundView_ = ui::make<ui::View>();
    backgroundView_->setBackgroundColor(gfx::colors::black.withAlpha(0.4));
    ViewExtension::setCornerRadius(*backgroundView_, 12);
    addSubview(backgroundView_);

    activityIndicator_ = ui::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::large);
    activityIndicator_->setColor(gfx::colors::white);
    activityIndicator_->setHidesWhenStopped(true);
    backgroundView_->addSubview(activityIndicator_);

    messageLabel_ = ui::make<ui::Label>();
    messageLabel_->setTextColor(gfx::colors::white);
    messageLabel_->setFont(gfx::Font::system(16, gfx::Font::Weight::medium));
    messageLabel_->setTextAlignment(gfx::TextAlignment::center);
    // Zero lifts the limit on the number of lines.
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setHidden(true);
    backgroundView_->addSubview(messageLabel_);

    backgroundView_->makeConstraints([this](ui::layout::ConstraintMaker& make) {
        make.center().equalTo(*this);
        make.size().equalTo(gfx::Size{kBoxSide, kBoxSide});
    });
    activityIndicator_->makeConstraints([this](ui::layout::ConstraintMaker& make) {
        make.centerX().equalTo(*backgroundView_);
        // In the 120-point box the wheel's centre sits at 50 instead of 60, which leaves room for
        // the message below.
        make.centerY().equalTo(backgroundView_->centerY()).offset(-10);
    });
    messageLabel_->makeConstraints([this](ui::layout::ConstraintMaker& make) {
        make.top().equalTo(activityIndicator_->bottom()).offset(12);
        // The insets leave 120 - 8 - 8 = 104 points for a line of text.
        make.leading().equalTo(*backgroundView_).offset(8);
        make.trailing().equalTo(*backgroundView_).offset(-8);
    });
}

const std::shared_ptr<LoadingView>& LoadingView::shared() {
    return ui::sharedInstance<LoadingView>();
}

void LoadingView::showInView(const std::shared_ptr<ui::View>& view) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!view) {
        return;
    }
    setFrame(view->bounds());
    // The frame fits the host's present size; the mask makes it follow later changes.
    setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    view->addSubview(sharedView());
    view->bringSubviewToFront(this);
    // Each show hides the message again, so a caller that wants one must unhide the label after
    // this call. The label's old text is not cleared.
    messageLabel_->setHidden(true);
    activityIndicator_->startAnimating();
}

void LoadingView::hide() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    activityIndicator_->stopAnimating();
    removeFromSuperview();
}
