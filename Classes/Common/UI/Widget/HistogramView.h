#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// A bar chart of fractions: one faint bar per value, its percentage over it and its title under
// it, the bars centred as a group in the view's width and standing on a common base line.
//
// Setting the values rebuilds the bars and labels; layoutSubviews places them. The bars and labels
// are subviews the chart owns (pillars, indexLabels, progressLabels, in value order). Created with
// ui::make<HistogramView>(frame). Main thread only.
class HistogramView : public ui::View {
public:
    // The tallest bar (a value of 1), in points.
    static constexpr double kPillarFullHeight = 356;
    // From the view's bottom up to the bars' base line.
    static constexpr double kPillarBaseInset = 31;
    // Between a title and the view's bottom, and between a bar's top and its percentage.
    static constexpr double kLabelGap = 6;
    static constexpr double kTitleFontSize = 14.4;
    static constexpr double kPercentFontSize = 9.6;

    HistogramView();
    explicit HistogramView(const gfx::Rect& frame);

    [[nodiscard]] double pillarWidth() const { return pillarWidth_; }
    [[nodiscard]] double pillarMargin() const { return pillarMargin_; }

    [[nodiscard]] const std::vector<double>& values() const { return values_; }
    void setValues(std::vector<double> values);

    // The bar the owner marks as the user's own; kept for the owner, drawn like the others.
    [[nodiscard]] std::optional<std::size_t> highLightPillar() const { return highLightPillar_; }
    void setHighLightPillar(std::optional<std::size_t> index) { highLightPillar_ = index; }

    // The title under each bar, by position; a bar past the end of the list has no title. Takes
    // effect at the next setValues.
    [[nodiscard]] const std::vector<std::string>& indexTitles() const { return indexTitles_; }
    void setIndexTitles(std::vector<std::string> titles) { indexTitles_ = std::move(titles); }

    [[nodiscard]] const std::vector<std::shared_ptr<ui::View>>& pillars() const { return pillars_; }
    [[nodiscard]] const std::vector<std::shared_ptr<ui::Label>>& indexLabels() const { return indexLabels_; }
    [[nodiscard]] const std::vector<std::shared_ptr<ui::Label>>& progressLabels() const {
        return progressLabels_;
    }

    // The text over a bar: the value as a whole percentage ("50%").
    [[nodiscard]] static std::string percentText(double value);

    void layoutSubviews() override;

private:
    void setUp();
    void rebuild();

    double pillarWidth_ = 33;
    double pillarMargin_ = 23;
    std::vector<double> values_;
    std::optional<std::size_t> highLightPillar_;
    std::vector<std::shared_ptr<ui::View>> pillars_;
    std::vector<std::string> indexTitles_;
    std::vector<std::shared_ptr<ui::Label>> indexLabels_;
    std::vector<std::shared_ptr<ui::Label>> progressLabels_;
};
