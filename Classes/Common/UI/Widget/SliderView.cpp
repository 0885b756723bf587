/*
 * Builds a scale out of seven subviews that are created once and then only moved. Both
 * constructors go through setUp(), which has applyLook() give the views their texts, colours and
 * sizes and then fixes the height of the marker and its caption. setValue() just stores the
 * fraction and requests layout; layoutSubviews() turns it, with the current bounds, into
 * positions. Layout reuses the label sizes it finds, so they must be set before it runs.
 */
#include "Classes/Common/UI/Widget/SliderView.h"

#include <initializer_list>
#include <numbers>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Path.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

namespace {

// The marker of the bundle's artwork; until the artwork ships, a white pointer drawn here in its
// place (a drop pointing down at the track).
std::optional<gfx::Image> indicatorImage() {
    if (auto image = ui::imageNamed(SliderView::kIndicatorImageName)) {
        return image;
    }
    const gfx::Size size{12, 16};
    return gfx::Image::render(size, ui::Screen::scale(), [&](gfx::Canvas& canvas) {
        gfx::Path pointer;
        // The arc runs over the top of the circle from about (1.1, 9.5) to (10.9, 9.5), so the
        // lines to (6, 16) and back form the tip at the bottom edge of the 12 by 16 image.
        pointer.addArc({6, 6}, 6, std::numbers::pi * 0.8, std::numbers::pi * 2.2, true);
        pointer.lineTo({6, 16});
        pointer.close();
        canvas.fillPath(pointer, gfx::colors::white);
        canvas.fillEllipse({3, 3, 6, 6}, WidgetStyle::hexColor("#A1A0D1"));
    });
}

void styleLabel(ui::Label& label, double size) {
    label.setFont(WidgetStyle::appFont(size));
    label.setTextColor(gfx::colors::white);
    label.setTextAlignment(gfx::TextAlignment::center);
}

void setCenterX(ui::View& view, double x) {
    view.setCenter({x, view.center().y});
}

}  // namespace

SliderView::SliderView() {
    setUp();
}

SliderView::SliderView(const gfx::Rect& frame) : View(frame) {
    setUp();
}

void SliderView::setUp() {
    sliderView_ = ui::make<ui::View>();
    zeroLabel_ = ui::make<ui::Label>();
    maxValueLabel_ = ui::make<ui::Label>();
    markView_ = ui::make<ui::View>(gfx::Rect(0, 0, 2, 8.5));
    averageLabel_ = ui::make<ui::Label>();
    indicatorIconV_ = ui::make<ui::ImageView>();
    youSloganLabel_ = ui::make<ui::Label>();
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{sliderView_, zeroLabel_, maxValueLabel_, markView_,
                                                          averageLabel_, indicatorIconV_, youSloganLabel_}) {
        addSubview(view);
    }
    // Has to come before the two frames below, which take their sizes from it. The x of -50 is
    // replaced by layout, but the y values 16 and 36 stay, since layout moves these two views
    // sideways only.
    applyLook();
    youSloganLabel_->setFrame(gfx::Rect({-50, 16}, youSloganLabel_->frame().size));
    indicatorIconV_->setFrame(gfx::Rect({-50, 36}, indicatorIconV_->frame().size));
}

void SliderView::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    View::awakeFromNib();
    applyLook();
}

void SliderView::applyLook() {
    styleLabel(*youSloganLabel_, 14);
    youSloganLabel_->setText(localizedString("You_Title"));
    youSloganLabel_->sizeToFit();
    styleLabel(*zeroLabel_, 9);
    zeroLabel_->setText("0");
    zeroLabel_->sizeToFit();
    styleLabel(*maxValueLabel_, 9);
    maxValueLabel_->setText("150+");
    maxValueLabel_->sizeToFit();
    styleLabel(*averageLabel_, 9);
    averageLabel_->setText(localizedString("Average_Title"));
    averageLabel_->sizeToFit();

    sliderView_->setBackgroundColor(gfx::colors::white.withAlpha(0.15));
    sliderView_->layer().setCornerRadius(1.5);
    markView_->setBackgroundColor(WidgetStyle::hexColor("#A1A0D1"));
    indicatorIconV_->setImage(indicatorImage());
    indicatorIconV_->sizeToFit();
    setNeedsLayout();
}

void SliderView::setValue(double value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    value_ = value;
    setNeedsLayout();
}

void SliderView::layoutSubviews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const double w = bounds().width();
    const double h = bounds().height();
    sliderView_->setFrame(
        gfx::Rect(kTrackSideInset, h - kTrackBottomInset, w - 2 * kTrackSideInset, kTrackHeight));
    const gfx::Rect track = sliderView_->frame();

    const gfx::Size zeroSize = zeroLabel_->frame().size;
    zeroLabel_->setFrame(gfx::Rect(kTrackSideInset - zeroSize.width / 2, track.maxY() + kEndLabelGap,
                                   zeroSize.width, zeroSize.height));
    // The zero label is placed by its top edge and the other two labels take its centre line, so
    // it must be framed first.
    const double valueLine = zeroLabel_->center().y;
    maxValueLabel_->setCenter({track.maxX(), valueLine});

    // In a view 375 wide the track is 315 long, so the average sits at 315 * 0.56 + 30 = 206.4.
    const double averageX = trackX(w, kAverageFraction);
    markView_->setCenter({averageX, track.midY()});
    averageLabel_->setCenter({averageX, valueLine});

    // value_ is not clamped: 0 to 1 lands on the track, while the unset -50 gives 315 * -50 + 30 =
    // -15720 at that width.
    setCenterX(*indicatorIconV_, trackX(w, value_));
    setCenterX(*youSloganLabel_, indicatorIconV_->center().x);
}
