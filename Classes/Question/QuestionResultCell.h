#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "Classes/Question/QuestionBaseCell.h"
#include "Classes/Question/QuestionResultView.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The two renders of a result: with the render's mask overlay shown, and with it hidden.
using QuestionResultImages = std::pair<std::optional<gfx::Image>, std::optional<gfx::Image>>;

// The last row while the answers are being submitted: "generating your report". Built from the
// interface file "ReportCell". Main thread only.
class ReportCell : public QuestionBaseCell {
public:
    static constexpr const char* kInterfaceFileName = "ReportCell";
    static constexpr const char* kReportKey = "Question_Test_Generate_Report";

    ReportCell() : QuestionBaseCell(kInterfaceFileName) {}
    explicit ReportCell(ui::FromInterfaceFile) : QuestionBaseCell(kInterfaceFileName) {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    [[nodiscard]] std::shared_ptr<ui::Label> reportL() const { return reportL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> bgIv() const { return bgIv_.lock(); }

private:
    std::weak_ptr<ui::Label> reportL_;
    std::weak_ptr<ui::ImageView> bgIv_;
};

// The last row once the result is rendered: the result bubble. The table sets `results`, then
// calls reloadResult(). Built from the interface file "QuestionResultCell". Main thread only.
class QuestionResultCell : public QuestionBaseCell {
public:
    static constexpr const char* kInterfaceFileName = "QuestionResultCell";

    QuestionResultCell() : QuestionBaseCell(kInterfaceFileName) {}
    explicit QuestionResultCell(ui::FromInterfaceFile) : QuestionBaseCell(kInterfaceFileName) {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    void bindOutlets(ui::OutletBinder& binder) override;

    void reloadResult();
    // The result picture's bounds in window coordinates: where the detail viewer's zoom starts.
    [[nodiscard]] gfx::Rect imageFrameInWindow() const;

    [[nodiscard]] std::shared_ptr<QuestionResultView> resultV() const { return resultV_.lock(); }

    std::optional<QuestionResultImages> results;

private:
    std::weak_ptr<QuestionResultView> resultV_;
};
