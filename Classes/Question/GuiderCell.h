#pragma once

#include <memory>
#include <string>

#include "Classes/Common/UI/Widget/QuestionAnswerView.h"
#include "Classes/Question/QuestionBaseCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// Hears the guide row's start button. Held weakly.
class GuiderCellDelegate {
public:
    virtual ~GuiderCellDelegate() = default;
    virtual void guiderButtonClicked() = 0;
};

// The guide rows that open a quiz conversation: the app's greeting with a start button, and, once
// the start has been tapped, the same greeting followed by the user's reply repeating the button's
// text. The greeting is the first-quiz one until the user has left a quiz page once
// ("user_default_first_enter_key"), and is chosen when the row is loaded.
struct GuiderGreeting {
    static constexpr const char* kFirstEnterKey = "user_default_first_enter_key";
    static constexpr const char* kFirstTitleKey = "Question_Test_Guider_Title_First";
    static constexpr const char* kNormalTitleKey = "Question_Test_Guider_Title_Normal";
    static constexpr const char* kButtonKey = "Question_Test_Guider_Button";

    // The greeting's key for the flag as it stands now.
    [[nodiscard]] static const char* titleKey();
};

// The guide row before the start. Built from the interface file "GuiderCell". Main thread only.
class GuiderCell : public QuestionBaseCell {
public:
    static constexpr const char* kInterfaceFileName = "GuiderCell";

    GuiderCell() : QuestionBaseCell(kInterfaceFileName) {}
    explicit GuiderCell(ui::FromInterfaceFile) : QuestionBaseCell(kInterfaceFileName) {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    void onClick(ui::Control& sender);

    [[nodiscard]] std::shared_ptr<GuiderCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GuiderCellDelegate> delegate) { delegate_ = std::move(delegate); }

    [[nodiscard]] std::shared_ptr<ui::Label> titleL() const { return titleL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> buttonB() const { return buttonB_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> bg() const { return bg_.lock(); }

private:
    std::weak_ptr<ui::Label> titleL_;
    std::weak_ptr<ui::Button> buttonB_;
    std::weak_ptr<ui::ImageView> bg_;
    std::weak_ptr<ui::View> parentMB_;
    std::weak_ptr<GuiderCellDelegate> delegate_;
};

// The guide row after the start: the greeting and the user's reply, which cannot be taken back.
// Built from the interface file "GuiderClickedCell". Main thread only.
class GuiderClickedCell : public QuestionBaseCell {
public:
    static constexpr const char* kInterfaceFileName = "GuiderClickedCell";

    GuiderClickedCell() : QuestionBaseCell(kInterfaceFileName) {}
    explicit GuiderClickedCell(ui::FromInterfaceFile) : QuestionBaseCell(kInterfaceFileName) {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    [[nodiscard]] std::shared_ptr<ui::ImageView> bgV() const { return bgV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleL() const { return titleL_.lock(); }
    [[nodiscard]] std::shared_ptr<QuestionAnswerView> answerV() const { return answerV_.lock(); }

private:
    std::weak_ptr<ui::ImageView> bgV_;
    std::weak_ptr<ui::Label> titleL_;
    std::weak_ptr<QuestionAnswerView> answerV_;
};
