#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// Hears the answer bubble's take-back button. Held weakly.
class QuestionAnswerViewDelegate {
public:
    virtual ~QuestionAnswerViewDelegate() = default;
    virtual void answerRevokeClicked() = 0;
};

// The user's reply bubble in a quiz conversation: the chosen answer on the right in a stretchable
// bubble, with a button on its left that takes the answer back. The quiz rows and the guide row
// embed it, so it lives with the shared widgets rather than in either feature.
//
// The content comes from the interface file "QuestionAnswerView", loaded with the view as owner:
// in code by make(), from another file when the view awakes. The content is pinned by constraints,
// so the bubble's height follows the answer's text. The embedding row sets the answer text, shows
// the take-back button only while the answer may be taken back, and becomes the delegate. Outlets
// and delegate are weak. Main thread only.
class QuestionAnswerView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "QuestionAnswerView";
    static constexpr const char* kBubbleImageName = "answer_bg";
    static constexpr const char* kRevokeImageName = "answer_revoke";

    QuestionAnswerView() = default;
    explicit QuestionAnswerView(const gfx::Rect& frame) : View(frame) {}
    explicit QuestionAnswerView(ui::FromInterfaceFile) {}

    // A view made in code, its content loaded.
    [[nodiscard]] static std::shared_ptr<QuestionAnswerView> make(const gfx::Rect& frame = {});
    static void registerInterfaceFile();

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    void revokeClick(ui::Control& sender);

    [[nodiscard]] std::shared_ptr<QuestionAnswerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QuestionAnswerViewDelegate> delegate) { delegate_ = std::move(delegate); }

    [[nodiscard]] std::shared_ptr<ui::Button> revokeB() const { return revokeB_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> answerL() const { return answerL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> answerBg() const { return answerBg_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> answerContainer() const { return answerContainer_.lock(); }

private:
    void loadNib();

    std::weak_ptr<QuestionAnswerViewDelegate> delegate_;
    std::weak_ptr<ui::Button> revokeB_;
    std::weak_ptr<ui::Label> answerL_;
    std::weak_ptr<ui::ImageView> answerBg_;
    std::weak_ptr<ui::View> answerContainer_;
    bool loaded_ = false;
};
