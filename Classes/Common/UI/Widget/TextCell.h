#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// One line of a TextLoopBanner: a two-line label in small, faint white text that fills the cell.
// The banner creates its cells in code and sets their titles. Main thread only.
class TextCell : public ui::View {
public:
    static constexpr double kFontSize = 8;
    static constexpr double kTextAlpha = 0.7;
    // The minimum line height on a 414-point-wide screen; it scales with the screen's width.
    static constexpr double kDesignLineHeight = 12;

    TextCell();
    explicit TextCell(const gfx::Rect& frame);

    [[nodiscard]] const std::optional<std::string>& title() const { return title_; }
    // Shows the text with the cell's minimum line height.
    void setTitle(std::optional<std::string> title);
    [[nodiscard]] const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

    void layoutSubviews() override;

private:
    void setUp();

    std::optional<std::string> title_;
    std::shared_ptr<ui::Label> titleLabel_;
};
