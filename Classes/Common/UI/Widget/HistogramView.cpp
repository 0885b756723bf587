/*
 * Turns a list of fractions into bars with labels in two steps. Setting values discards the old
 * subviews, makes a bar, a title and a percentage for each value, and requests layout; the layout
 * pass then computes the positions. The values and the three view lists are read by one shared
 * index, so they must keep equal lengths.
 */
#include "Classes/Common/UI/Widget/HistogramView.h"

#include <cstdio>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"

namespace {

// The titles a chart shows until its owner gives its own.
std::vector<std::string> builtInTitles() {
    return {"A", "B", "C", "D", "E", "F", "G"};
}

// The font and text are set before sizeToFit, since the measured size depends on both;
// layoutSubviews later reuses that size and changes just the position.
std::shared_ptr<ui::Label> makeChartLabel(const std::string& text, double fontSize) {
    auto label = ui::make<ui::Label>();
    label->setFont(WidgetStyle::appFont(fontSize));
    label->setTextColor(gfx::colors::white);
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setText(text);
    label->sizeToFit();
    return label;
}

}  // namespace

HistogramView::HistogramView() {
    setUp();
}

HistogramView::HistogramView(const gfx::Rect& frame) : View(frame) {
    setUp();
}

void HistogramView::setUp() {
    setBackgroundColor(gfx::colors::clear);
    setClipsToBounds(true);
    indexTitles_ = builtInTitles();
}

// Rounds to a whole number, so 0.256 becomes "26%"; the doubled percent sign prints one.
std::string HistogramView::percentText(double value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", value * 100);
    return text;
}

void HistogramView::setValues(std::vector<double> values) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    values_ = std::move(values);
    rebuild();
}

void HistogramView::rebuild() {
    // The old views leave the chart before the lists are cleared, because the chart would
    // otherwise keep showing bars that it no longer tracks.
    for (const auto& view : pillars_) {
        view->removeFromSuperview();
    }
    for (const auto& label : indexLabels_) {
        label->removeFromSuperview();
    }
    for (const auto& label : progressLabels_) {
        label->removeFromSuperview();
    }
    pillars_.clear();
    indexLabels_.clear();
    progressLabels_.clear();

    for (std::size_t i = 0; i < values_.size(); ++i) {
        const double value = values_[i];
        auto pillar = ui::make<ui::View>(gfx::Rect(0, 0, pillarWidth_, value * kPillarFullHeight));
        pillar->setBackgroundColor(gfx::colors::white.withAlpha(0.1));
        addSubview(pillar);
        pillars_.push_back(pillar);

        // A bar without a title still gets an empty label, which keeps the label list in step with
        // the bars.
        auto title =
            makeChartLabel(i < indexTitles_.size() ? indexTitles_[i] : std::string(), kTitleFontSize);
        addSubview(title);
        indexLabels_.push_back(title);

        auto percent = makeChartLabel(percentText(value), kPercentFontSize);
        addSubview(percent);
        progressLabels_.push_back(percent);
    }
    setNeedsLayout();
}

void HistogramView::layoutSubviews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const gfx::Rect b = bounds();
    // From one bar's left edge to the next: 33 + 23 = 56. Three bars in a 300-point width start at
    // (300 - 168 + 23) / 2 = 77.5 and end at 222.5, leaving 77.5 on both sides.
    const double stride = pillarWidth_ + pillarMargin_;
    const double n = static_cast<double>(pillars_.size());
    // The group of n bars is n bars and n - 1 gaps wide, centred in the width.
    const double first = (b.width() - stride * n + pillarMargin_) / 2;
    for (std::size_t i = 0; i < pillars_.size(); ++i) {
        auto& pillar = pillars_[i];
        // In a chart 400 points high, a value of 0.5 gives a bar of 178 on a base line at 369, so
        // its top is at 191 and its percentage ends at 185.
        const double height = values_[i] * kPillarFullHeight;
        const double x = first + stride * static_cast<double>(i);
        const double baseLine = b.height() - kPillarBaseInset;
        pillar->setFrame(gfx::Rect(x, baseLine - height, pillarWidth_, height));
        const double centerX = x + pillarWidth_ / 2;

        auto& title = indexLabels_[i];
        const gfx::Size titleSize = title->frame().size;
        title->setFrame(gfx::Rect(centerX - titleSize.width / 2, b.height() - kLabelGap - titleSize.height,
                                  titleSize.width, titleSize.height));

        auto& percent = progressLabels_[i];
        const gfx::Size percentSize = percent->frame().size;
        const double barTop = baseLine - height;
        percent->setFrame(gfx::Rect(centerX - percentSize.width / 2, barTop - kLabelGap - percentSize.height,
                                    percentSize.width, percentSize.height));
    }
}
