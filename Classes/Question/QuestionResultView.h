#pragma once

#include <memory>
#include <optional>

#include "Classes/Question/QuestionUnlockView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/lottie/LottieAnimationView.h"

// What the result bubble asks of the conversation table. Held weakly.
class QuestionResultViewDelegate {
public:
    virtual ~QuestionResultViewDelegate() = default;
    virtual void saveResultImageToAlbum() = 0;
    virtual void shareResultImage() = 0;
    virtual void openResultDetail() = 0;
    // The like was given here, so the detail viewer opens with it.
    virtual void setIsLiked(bool liked) = 0;
};

// The rendered result in a chat bubble, with save, like and share under it, the lock over it for a
// quiz whose result must be unlocked, and once per installation a pointing tip over the picture.
// Its content comes from the interface file "QuestionResultView", loaded with the view as owner;
// the lock state is read once, then. Gradient and bubble mask come one main-queue turn later, on
// laid-out bounds. Outlets and delegate are weak. Main thread only.
class QuestionResultView : public ui::View, public ui::OutletHost, public QuestionResultUnlockDelegate {
public:
    static constexpr const char* kInterfaceFileName = "QuestionResultView";
    static constexpr const char* USE_DEFAULT_SHOW_TEST_RESULT_TIPS = "use_default_show_test_result_tips";
    static constexpr const char* kTipAnimationName = "test_tip";
    static constexpr const char* kUnlockToastKey = "Question_Test_Unlock_Success_Tips";
    // The picture's width is the screen's less this.
    static constexpr double kImageWidthInset = 93;

    QuestionResultView() = default;
    explicit QuestionResultView(ui::FromInterfaceFile) {}
    ~QuestionResultView() override;

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    void loadNibContent();
    void setResultImage(std::optional<gfx::Image> image);
    void showTipAnimationIfNeeded();
    void onUnlockSuccess() override;
    void maskBubble();

    void downClick(ui::Control& sender);
    void likeClick(ui::Control& sender);
    void shareClick(ui::Control& sender);
    void imageClickWithSender(ui::TapGestureRecognizer& sender);
    void appDidBecome();

    [[nodiscard]] std::shared_ptr<QuestionResultViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QuestionResultViewDelegate> delegate) { delegate_ = std::move(delegate); }

    [[nodiscard]] std::shared_ptr<ui::View> btnParent() const { return btnParent_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> likeButton() const { return likeButton_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> saveButton() const { return saveButton_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> shareButton() const { return shareButton_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> contentIv() const { return contentIv_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] std::shared_ptr<QuestionUnlockView> unlockV() const { return unlockV_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& bannerH() const { return bannerH_; }
    [[nodiscard]] const std::shared_ptr<ui::LottieAnimationView>& aniView() const { return aniView_; }

private:
    void like();
    void styleButtonBar();

    std::weak_ptr<ui::View> btnParent_;
    std::weak_ptr<ui::Button> likeButton_;
    std::weak_ptr<ui::Button> saveButton_;
    std::weak_ptr<ui::Button> shareButton_;
    std::weak_ptr<ui::ImageView> contentIv_;
    std::weak_ptr<ui::View> container_;
    std::weak_ptr<QuestionUnlockView> unlockV_;
    ui::layout::LayoutConstraint bannerH_;
    std::shared_ptr<ui::LottieAnimationView> aniView_;
    std::weak_ptr<QuestionResultViewDelegate> delegate_;
    foundation::TaskHandle styling_;
    std::optional<foundation::ObserverToken> becameActive_;
    bool loaded_ = false;
};
