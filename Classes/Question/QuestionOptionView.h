#pragma once

#include <memory>
#include <optional>

#include "Classes/Question/QuizModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// One tappable option of a quiz question: its short name, its text and the mark of the chosen one.
// The content comes from the interface file "QuestionOptionView", pinned to the view's edges; the
// question row stacks these views and handles their taps. Main thread only.
class QuestionOptionView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "QuestionOptionView";
    static constexpr const char* kSelectImageName = "option_select";

    QuestionOptionView() = default;
    explicit QuestionOptionView(const gfx::Rect& frame) : View(frame) {}
    explicit QuestionOptionView(ui::FromInterfaceFile) {}

    [[nodiscard]] static std::shared_ptr<QuestionOptionView> make(const gfx::Rect& frame = {});
    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    void configure(const std::shared_ptr<QuestionOptionModel>& option);
    // Marks this option chosen or not.
    void setSelect(bool select);

    [[nodiscard]] std::shared_ptr<ui::Label> optTitle() const { return optTitle_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> optContent() const { return optContent_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> selectIV() const { return selectIV_.lock(); }

    std::shared_ptr<QuestionOptionModel> optionModel;
    // Unset until the row decides.
    std::optional<bool> select;

private:
    void loadNib();

    std::weak_ptr<ui::Label> optTitle_;
    std::weak_ptr<ui::Label> optContent_;
    std::weak_ptr<ui::ImageView> selectIV_;
    bool loaded_ = false;
};
