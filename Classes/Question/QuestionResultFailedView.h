#pragma once

#include <memory>

#include "Classes/Question/QuestionBaseCell.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// Hears the failure row's retry button. Held weakly.
class QuesResultFaidedDelegate {
public:
    virtual ~QuesResultFaidedDelegate() = default;
    virtual void retryResultRequest() = 0;
};

// The bubble shown when the answers could not be submitted: the quiz's banner and title, a line
// saying the result could not be fetched, and a retry button that hands control back to the table.
// Same outline as the result bubble. Content from the interface file "QuestionResultFailedView".
// Main thread only.
class QuestionResultFailedView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "QuestionResultFailedView";
    static constexpr const char* kFailedKey = "Question_Test_Request_Result_Failed";
    static constexpr const char* kRetryKey = "Question_Test_Retry";
    static constexpr const char* kPlaceholderImageName = "question_default_banner";

    QuestionResultFailedView() = default;
    explicit QuestionResultFailedView(ui::FromInterfaceFile) {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    void setupUI();
    void onClickRetry(ui::Control& sender);

    [[nodiscard]] std::shared_ptr<QuesResultFaidedDelegate> del() const { return del_.lock(); }
    void setDel(std::weak_ptr<QuesResultFaidedDelegate> del) { del_ = std::move(del); }

    [[nodiscard]] std::shared_ptr<ui::Label> titleL() const { return titleL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> quesTitle() const { return quesTitle_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> bgIv() const { return bgIv_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> bannerIv() const { return bannerIv_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Control> retryButton() const { return retryButton_.lock(); }

private:
    std::weak_ptr<QuesResultFaidedDelegate> del_;
    std::weak_ptr<ui::Label> titleL_;
    std::weak_ptr<ui::Label> quesTitle_;
    std::weak_ptr<ui::ImageView> bgIv_;
    std::weak_ptr<ui::ImageView> bannerIv_;
    std::weak_ptr<ui::View> bannerContainer_;
    std::weak_ptr<ui::View> container_;
    std::weak_ptr<ui::Control> retryButton_;
    foundation::TaskHandle masking_;
    bool loaded_ = false;
};

// The failure row: the failure bubble. Built from the interface file "QuestionResultFailedCell".
class QuestionResultFailedCell : public QuestionBaseCell {
public:
    static constexpr const char* kInterfaceFileName = "QuestionResultFailedCell";

    QuestionResultFailedCell() : QuestionBaseCell(kInterfaceFileName) {}
    explicit QuestionResultFailedCell(ui::FromInterfaceFile) : QuestionBaseCell(kInterfaceFileName) {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    [[nodiscard]] std::shared_ptr<QuestionResultFailedView> failedV() const { return failedV_.lock(); }

private:
    std::weak_ptr<QuestionResultFailedView> failedV_;
};
