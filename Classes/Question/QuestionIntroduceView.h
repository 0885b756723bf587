#pragma once

#include <functional>
#include <memory>

#include "Classes/Question/QuizModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The full-screen pop-up that introduces one quiz before it starts: its banner, title and
// description in a box over a backdrop, with cancel and start. The host loads a new one for every
// introduction (loadFromNib), sets quizModel, calls configure() and show(), and sets testClosure;
// what start leads to is entirely that closure. The view itself logs nothing and opens nothing.
//
// show() puts it on the key window (not at all without one) and fades the box in from 0.2 over
// 0.35 s while its colour turns to "373AAC"; either button removes it at once, without animation.
// While on screen the key window holds it. From the interface file "QuestionIntroduceView"; the
// outlets are weak. Main thread only.
class QuestionIntroduceView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "QuestionIntroduceView";
    static constexpr const char* kPlaceholderImageName = "question_default_banner";
    static constexpr const char* kCancelKey = "Question_Test_Review_Cancel";
    static constexpr const char* kStartKey = "Question_Test_Review_Test";
    static constexpr int kImageRetries = 3;
    static constexpr double kStartAlpha = 0.2;
    static constexpr double kShowDuration = 0.35;
    static constexpr const char* kShownColor = "373AAC";

    QuestionIntroduceView() = default;
    explicit QuestionIntroduceView(const gfx::Rect& frame) : View(frame) {}
    explicit QuestionIntroduceView(ui::FromInterfaceFile) {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    // The first object of the interface file (registered first when it is not yet).
    [[nodiscard]] static std::shared_ptr<QuestionIntroduceView> loadFromNib();

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    // The picture, title and description from quizModel; nothing without one.
    void configure();
    void show();
    void cancelClick(ui::Control& sender);
    void testBtnClick(ui::Control& sender);

    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& containerWidth() const { return containerWidth_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& btnWidth() const { return btnWidth_; }
    [[nodiscard]] std::shared_ptr<ui::ImageView> coverImageView() const { return coverImageView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& titleLabelLeft() const { return titleLabelLeft_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& titleLabelRight() const { return titleLabelRight_; }
    [[nodiscard]] std::shared_ptr<ui::Label> contentLabel() const { return contentLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> cancleBtn() const { return cancleBtn_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> startBtn() const { return startBtn_.lock(); }

    std::function<void()> testClosure;
    std::shared_ptr<QuizModel> quizModel;

private:
    std::weak_ptr<ui::View> container_;
    ui::layout::LayoutConstraint containerWidth_;
    ui::layout::LayoutConstraint btnWidth_;
    std::weak_ptr<ui::ImageView> coverImageView_;
    std::weak_ptr<ui::Label> titleLabel_;
    ui::layout::LayoutConstraint titleLabelLeft_;
    ui::layout::LayoutConstraint titleLabelRight_;
    std::weak_ptr<ui::Label> contentLabel_;
    std::weak_ptr<ui::Button> cancleBtn_;
    std::weak_ptr<ui::Button> startBtn_;
};
