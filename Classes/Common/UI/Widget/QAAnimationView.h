#pragma once

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

// The phase of an answer view's press animation.
enum class QAAnimationViewState { Normal = 0, Shrinking = 1, Expanding = 2 };

// The twin of QAAnimationButton for a plain view that holds an answer option's content (a picture
// and a text): the same bouncing press, from the same raw touch callbacks, each handing the touches
// on to the view's own handling (its next responder) first. See QAAnimationButton for the rules.
//
// The animation steps hold the view weakly. Made with ui::make (in code or by an interface file,
// both the same); main thread only.
class QAAnimationView : public ui::View {
public:
    using State = QAAnimationViewState;
    static constexpr double kDefaultAnimationDuration = 0.2;

    QAAnimationView() = default;
    explicit QAAnimationView(const gfx::Rect& frame) : ui::View(frame) {}
    explicit QAAnimationView(ui::FromInterfaceFile) {}

    [[nodiscard]] QAAnimationViewState animationState() const { return animationState_; }
    void setAnimationState(QAAnimationViewState state) { animationState_ = state; }
    [[nodiscard]] double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    [[nodiscard]] foundation::DispatchGroup& animationGroup() { return animationGroup_; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    QAAnimationViewState animationState_ = QAAnimationViewState::Normal;
    double animationDuration_ = kDefaultAnimationDuration;
    foundation::DispatchGroup animationGroup_;
};
