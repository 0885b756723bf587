#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// A fixed horizontal scale from "0" to "150+" with a mark at the population average and a marker
// for the user's own position, captioned "You" above it and "Average" under the mark.
//
// The track runs from 30 points in from the left to 30 points in from the right, 33 points above
// the bottom. `value` is the user's position as a fraction of the track; until it is set the
// marker sits far off the left edge. The owner sets `value` and asks for layout. Created with
// ui::make<SliderView>(frame). Main thread only.
class SliderView : public ui::View {
public:
    // Where the average mark sits along the track.
    static constexpr double kAverageFraction = 0.56;
    static constexpr double kTrackSideInset = 30;
    static constexpr double kTrackBottomInset = 33;
    static constexpr double kTrackHeight = 3;
    // Between the track's bottom and the end labels' top.
    static constexpr double kEndLabelGap = 6;
    // The marker's position until a value is set: keeps it off the track.
    static constexpr double kUnsetValue = -50;
    static constexpr const char* kIndicatorImageName = "slider_indicator";

    SliderView();
    explicit SliderView(const gfx::Rect& frame);

    [[nodiscard]] double value() const { return value_; }
    void setValue(double value);

    [[nodiscard]] const std::shared_ptr<ui::Label>& You_Slogan_Label() const { return youSloganLabel_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& Zero_Label() const { return zeroLabel_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& maxValueLabel() const { return maxValueLabel_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& averageLabel() const { return averageLabel_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& indicatorIconV() const { return indicatorIconV_; }
    [[nodiscard]] const std::shared_ptr<ui::View>& sliderView() const { return sliderView_; }
    [[nodiscard]] const std::shared_ptr<ui::View>& markView() const { return markView_; }

    // The x of a fraction of the track in a view `width` wide.
    [[nodiscard]] static double trackX(double width, double fraction) {
        return (width - 2 * kTrackSideInset) * fraction + kTrackSideInset;
    }

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    void setUp();
    // Texts, fonts and colours of the elements.
    void applyLook();

    std::shared_ptr<ui::Label> youSloganLabel_;
    std::shared_ptr<ui::Label> zeroLabel_;
    std::shared_ptr<ui::Label> maxValueLabel_;
    std::shared_ptr<ui::Label> averageLabel_;
    std::shared_ptr<ui::ImageView> indicatorIconV_;
    std::shared_ptr<ui::View> sliderView_;
    std::shared_ptr<ui::View> markView_;
    double value_ = kUnsetValue;
};
