#include "Classes/Common/UI/Widget/CirCleProView.h"

#include <cmath>
#include <cstdio>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/TextLayout.h"

CirCleProView::CirCleProView() {
    setUp();
}

CirCleProView::CirCleProView(const gfx::Rect& frame) : View(frame) {
    setUp();
}

void CirCleProView::setUp() {
    setBackgroundColor(gfx::colors::clear);
    attrs_.font = WidgetStyle::appFont(kLabelFontSize);
    attrs_.color = gfx::colors::white;
}

void CirCleProView::setLineWidth(double width) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    lineWidth_ = width;
    setNeedsDisplay();
}

void CirCleProView::setRadius(double radius) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    radius_ = radius;
    setNeedsDisplay();
}

void CirCleProView::setAttrs(gfx::TextStyle attrs) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    attrs_ = std::move(attrs);
    setNeedsDisplay();
}

void CirCleProView::setValues(std::vector<Share> values) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    values_ = std::move(values);
    setNeedsDisplay();
}

std::string CirCleProView::labelText(const Share& share) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.0f%%", share.value * 100);
    return share.title + "\n" + percent;
}

gfx::AttributedText CirCleProView::labelAttributedText(const Share& share) const {
    gfx::ParagraphStyle paragraph;
    paragraph.lineSpacing = kLabelLineSpacing;
    paragraph.alignment = gfx::TextAlignment::center;
    return gfx::AttributedText(labelText(share), attrs_, paragraph);
}

std::vector<CirCleProView::Segment> CirCleProView::ringSegments() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::vector<Segment> segments;
    // Every pass starts at the top: a pass that went on from where the previous one ended would
    // start one turn on and sweep the last share the wrong way round.
    double start = kTopAngle;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const Share& share = values_[i];
        Segment segment;
        segment.startAngle = start;
        // The last share closes the ring at the top, so rounded fractions never leave a gap.
        segment.endAngle =
            i + 1 == values_.size() ? kLastEndAngle : start + share.value * 2 * std::numbers::pi;

        const double middle = start + share.value * std::numbers::pi;
        segment.labelAnchor = {kLabelRadius * std::cos(middle), kLabelRadius * std::sin(middle)};
        segment.labelText = labelText(share);
        const gfx::Size size = gfx::TextLayout(labelAttributedText(share)).size();
        // Labels grow away from the ring: those left of the centre end at the anchor, those right
        // of it start there; above the centre they end at it, below it they start there.
        const double x =
            segment.labelAnchor.x < 0 ? segment.labelAnchor.x - size.width : segment.labelAnchor.x;
        const double y =
            segment.labelAnchor.y < 0 ? segment.labelAnchor.y - size.height : segment.labelAnchor.y;
        segment.labelRect = gfx::Rect(x, y, size.width, size.height);

        segments.push_back(std::move(segment));
        start = segments.back().endAngle;
    }
    return segments;
}

void CirCleProView::draw(gfx::Canvas& canvas, const gfx::Rect& rect) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    gfx::Canvas::SavedState saved(canvas);
    canvas.translate(rect.midX(), rect.midY());
    const std::vector<Segment> segments = ringSegments();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& segment = segments[i];
        const gfx::Path arc = gfx::Path::arc({0, 0}, radius_, segment.startAngle, segment.endAngle, true);
        canvas.strokePath(arc, values_[i].color, gfx::StrokeStyle::width(lineWidth_));
        const gfx::TextLayout text(labelAttributedText(values_[i]));
        canvas.drawText(text, segment.labelRect.origin);
    }
    lastStartAngle_ = segments.empty() ? kTopAngle : segments.back().endAngle;
}
