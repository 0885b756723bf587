#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Classes/Question/QuizModels.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The off-screen layout that turns a quiz result into the picture every result view shows: the
// quiz's banner with its title, the result's title and text, and a closing line naming the app, over
// the background image, drawn at full length however long the text is. Never put on screen.
//
// renderResult() makes one, lays it out, waits for the banner (the quiz's stored one, or a download
// with the placeholder "question_default_banner" that ends either way) and calls back exactly once,
// on the main queue, with the picture, or with an empty image (none: no pixels) when none could be taken.
// The view keeps itself alive until then. Main thread only.
class QuestionToImageView : public ui::View, public ui::OutletHost {
public:
    // An image without pixels is none: the platform's images always hold a bitmap.
    using Callback = std::function<void(std::optional<gfx::Image> image)>;

    static constexpr const char* kInterfaceFileName = "QuestionToImageView";
    static constexpr const char* kBackgroundImageName = "bg";
    static constexpr const char* kPlaceholderImageName = "question_default_banner";
    static constexpr const char* kShareTipsKey = "Question_Test_Result_Share_Tips";
    static constexpr const char* kAppNameKey = "First_Alert_BundleName";
    static constexpr double kBottomHeight = 60;
    // The fixed gaps between the parts, top to bottom.
    static constexpr double kGaps = 80;

    explicit QuestionToImageView(ui::FromInterfaceFile) {}

    static void renderResult(std::shared_ptr<QuestionAnswerModel> answer,
                             Callback callback,
                             bool showMask,
                             const gfx::Rect& frame);
    // The render view as renderResult() starts it, for a look at its layout; none without its file.
    [[nodiscard]] static std::shared_ptr<QuestionToImageView> makeRender(
        std::shared_ptr<QuestionAnswerModel> answer,
        Callback callback,
        bool showMask,
        const gfx::Rect& frame);

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    void configure();
    void snapshot();

    [[nodiscard]] std::shared_ptr<ui::View> rootV() const { return rootV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ScrollView> scrollV() const { return scrollV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> bannerV() const { return bannerV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> topNameL() const { return topNameL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleL() const { return titleL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> contentL() const { return contentL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> appIntroduceL() const { return appIntroduceL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> imageAlphaMaskView() const { return imageAlphaMaskView_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& rootH() const { return rootH_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& bannerH() const { return bannerH_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& titleH() const { return titleH_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& contentH() const { return contentH_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& bottomH() const { return bottomH_; }

    Callback callback;
    std::shared_ptr<QuestionAnswerModel> answerModel;

private:
    void scheduleSnapshot();
    void finish(std::optional<gfx::Image> image);

    std::weak_ptr<ui::View> rootV_;
    std::weak_ptr<ui::ScrollView> scrollV_;
    std::weak_ptr<ui::ImageView> bannerV_;
    std::weak_ptr<ui::Label> topNameL_;
    std::weak_ptr<ui::Label> titleL_;
    std::weak_ptr<ui::Label> contentL_;
    std::weak_ptr<ui::Label> appIntroduceL_;
    std::weak_ptr<ui::View> imageAlphaMaskView_;
    ui::layout::LayoutConstraint rootW_;
    ui::layout::LayoutConstraint rootH_;
    ui::layout::LayoutConstraint bannerH_;
    ui::layout::LayoutConstraint bannerW_;
    ui::layout::LayoutConstraint titleH_;
    ui::layout::LayoutConstraint contentH_;
    ui::layout::LayoutConstraint bottomH_;
    bool snapshotScheduled_ = false;
    bool finished_ = false;
};
