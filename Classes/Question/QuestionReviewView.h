#pragma once

#include <memory>
#include <optional>

#include "Classes/Question/QuizModels.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// What the preview asks of the quiz list. Held weakly.
class QuestionReviewDelegate {
public:
    virtual ~QuestionReviewDelegate() = default;
    // Cancel's fade has finished: the list takes the preview away.
    virtual void reviewDidClose() = 0;
    virtual void reviewStartTest() = 0;
};

// The preview laid over the quiz list when a quiz is picked: its banner, title and description in
// a panel, with cancel and test. It fades in from 0.2 on its first layout (every pass restarts the
// fade, which changes nothing at 1) and back to 0.2 on cancel, after which the list removes it.
// The buttons' and the panel's gradients are painted one main-queue turn after configure.
//
// Content from the interface file "QuestionReviewView", loaded with the view as owner. Main thread
// only.
class QuestionReviewView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "QuestionReviewView";
    static constexpr const char* kPlaceholderImageName = "question_default_banner";
    static constexpr const char* kCancelKey = "Question_Test_Review_Cancel";
    static constexpr const char* kTestKey = "Question_Test_Review_Test";
    static constexpr int kImageRetries = 3;

    explicit QuestionReviewView(const gfx::Rect& frame) : View(frame) {}
    // Made over the frame with its content loaded.
    [[nodiscard]] static std::shared_ptr<QuestionReviewView> make(const gfx::Rect& frame);

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    void bindOutlets(ui::OutletBinder& binder) override;
    void layoutSubviews() override;

    void loadNibContent();
    void configure();
    void clickCancel(ui::Control& sender);
    void clickTest(ui::Control& sender);
    void showAnimated();
    void hideAnimated();

    [[nodiscard]] std::shared_ptr<QuestionReviewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QuestionReviewDelegate> delegate) { delegate_ = std::move(delegate); }

    [[nodiscard]] std::shared_ptr<ui::ImageView> bannerV() const { return bannerV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleL() const { return titleL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> contentL() const { return contentL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> rootV() const { return rootV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> cancelBtn() const { return cancelBtn_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> confirmBtn() const { return confirmBtn_.lock(); }

    double defaultAlpha = 0.2;
    double aniTime = 0.2;
    std::shared_ptr<QuizModel> model;
    std::optional<gfx::Image> topImage;

private:
    void addButtonGradients();
    void addRootGradient();

    std::weak_ptr<ui::ImageView> bannerV_;
    std::weak_ptr<ui::Label> titleL_;
    std::weak_ptr<ui::Label> contentL_;
    std::weak_ptr<ui::View> rootV_;
    std::weak_ptr<ui::Button> cancelBtn_;
    std::weak_ptr<ui::Button> confirmBtn_;
    std::weak_ptr<QuestionReviewDelegate> delegate_;
    foundation::TaskHandle painting_;
};
