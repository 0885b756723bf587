#pragma once

#include <memory>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The shared dark box with a spinning wheel and an optional message, shown over a screen's view
// while it waits (the baby-similarity result). A clear view holding a 120-point box, black at alpha
// 0.4 with a corner radius of 12, centred; the large white wheel sits centred across the box, its
// centre 10 points above the box's; the message (white, 16-point medium, centred, any number of
// lines, hidden until a caller shows it) starts 12 points below the wheel, 8 points in from the
// box's sides.
//
// One instance for the process (shared(), made on first use); callers place it themselves, or
// through showInView and hide, which do what they do. Main thread only.
class LoadingView : public ui::View {
public:
    static constexpr double kBoxSide = 120;

    // Use shared(); public for ui::make.
    LoadingView();
    [[nodiscard]] static const std::shared_ptr<LoadingView>& shared();

    [[nodiscard]] const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
    [[nodiscard]] const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicator() const {
        return activityIndicator_;
    }
    [[nodiscard]] const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }

    // Covers the view (following its size), on top, with the message hidden and the wheel turning.
    void showInView(const std::shared_ptr<ui::View>& view);
    // Stops the wheel and takes the box away.
    void hide();

private:
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicator_;
    std::shared_ptr<ui::Label> messageLabel_;
};
