/*
 * Lays out six age buttons in equal columns and moves a highlight between them. The button's tag
 * links a tap to its column: ageAction reads it from the sender, groupForTag turns it into a
 * group, and setGroupSelected switches that group's ring and label together. Views are created in
 * build, then styled in awakeFromNib, which also shows the starting selection. The groups run
 * parallel to kAges, so a change to one order must be made in the other.
 */
#include "Classes/Facial/OldFacial/GrowOldSelectAgeView.h"

#include <string>

#include "platform/ui/Make.h"

namespace {

constexpr double kCornerRadius = 6;
constexpr double kColumnInset = 4;
constexpr double kRingOutset = 2;
constexpr gfx::Color kAgeTextColor = gfx::Color::fromRGBValue(0x1A1343);

}  // namespace

AgeLabel::AgeLabel() {
    setTextAlignment(gfx::TextAlignment::center);
    // The flag is already false; the call is needed for its effect, giving a new label its plain
    // colour and font. An early return for an unchanged value in setHighlighted would break this.
    setHighlighted(false);
}

void AgeLabel::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setTextColor(highlighted ? agepicker::kInsideBorder : kAgeTextColor);
    setFont(highlighted ? gfx::Font::boldSystem(kFontSize) : gfx::Font::system(kFontSize));
}

GrowOldSelectAgeView::GrowOldSelectAgeView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<GrowOldSelectAgeView> GrowOldSelectAgeView::make(const gfx::Rect& frame) {
    auto view = ui::make<GrowOldSelectAgeView>(frame);
    view->build();
    view->awakeFromNib();
    return view;
}

void GrowOldSelectAgeView::build() {
    // This view owns the buttons and they hold their actions, so a strong pointer in the action
    // would form a cycle and keep the view alive.
    std::weak_ptr<GrowOldSelectAgeView> weak = std::static_pointer_cast<GrowOldSelectAgeView>(sharedView());
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        auto& group = groups_[i];
        group.normalView = ui::make<ui::View>();
        group.normalView->setBackgroundColor(agepicker::kInsideBorder.withAlpha(0.15));
        group.selectedView = ui::make<ui::View>();
        group.insideView = ui::make<ui::View>();
        group.ageLabel = ui::make<AgeLabel>();
        group.ageLabel->setText(std::to_string(kAges[i]));
        group.button = ui::make<ui::Button>();
        group.button->setTag(kTagBase + kAges[i]);
        group.button->addAction(
            [weak](ui::Control& sender) {
                if (auto me = weak.lock()) {
                    me->ageAction(sender);
                }
            },
            ui::ControlEvents::touchUpInside);
        // The button goes last, above the group's other views, so that it receives the taps.
        for (const auto& view :
             {group.normalView, group.selectedView, group.insideView,
              std::shared_ptr<ui::View>(group.ageLabel), std::shared_ptr<ui::View>(group.button)}) {
            addSubview(view);
        }
    }
    for (auto& line : lines_) {
        line = ui::make<ui::View>();
        line->setBackgroundColor(kAgeTextColor);
        addSubview(line);
    }
    setNeedsLayout();
}

void GrowOldSelectAgeView::awakeFromNib() {
    // The file's order: 40, 60, 80, then 10, 15, 25; all six are styled alike.
    for (const std::size_t i : {3u, 4u, 5u, 0u, 1u, 2u}) {
        auto& group = groups_[i];
        group.normalView->layer().setCornerRadius(kCornerRadius);
        group.insideView->layer().setCornerRadius(kCornerRadius);
        group.insideView->layer().setBorderWidth(2);
        group.insideView->setBackgroundColor(gfx::colors::white);
        group.insideView->layer().setBorderColor(agepicker::kInsideBorder);
        group.selectedView->layer().setBorderWidth(3);
        group.selectedView->layer().setBorderColor(agepicker::kSelectedBorder);
        group.selectedView->layer().setCornerRadius(kCornerRadius + kRingOutset);
        group.selectedView->setHidden(true);
    }
    for (auto& line : lines_) {
        line->setAlpha(0.1);
    }
    // Calls setGroupSelected directly, since ageAction returns early for a tag that is already
    // selected.
    setGroupSelected(selectIndex, true);
}

const GrowOldSelectAgeView::AgeGroup* GrowOldSelectAgeView::groupForTag(int tag) const {
    for (std::size_t i = 0; i < kAges.size(); ++i) {
        // Tag 625 matches at i = 2 because 600 + 25 = 625; a tag such as 630 matches no age and
        // gives null.
        if (kTagBase + kAges[i] == tag) {
            return &groups_[i];
        }
    }
    return nullptr;
}

void GrowOldSelectAgeView::setGroupSelected(int tag, bool selected) {
    if (const auto* group = groupForTag(tag)) {
        group->selectedView->setHidden(!selected);
        group->ageLabel->setHighlighted(selected);
    }
}

void GrowOldSelectAgeView::ageAction(ui::Control& sender) {
    const int tag = sender.tag();
    if (tag == selectIndex) {
        return;
    }
    // The old group must be cleared while selectIndex still names it. The callback comes last, so
    // a listener finds the new tag already in place.
    setGroupSelected(selectIndex, false);
    selectIndex = tag;
    setGroupSelected(selectIndex, true);
    if (ageButtonTapped) {
        ageButtonTapped(selectIndex);
    }
}

void GrowOldSelectAgeView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    const double column = size.width / static_cast<double>(groups_.size());
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        // At 360 × 48 the columns are 60 wide; the third cell starts at x 120, its plate is {124,
        // 4, 52, 40} and its ring {122, 2, 56, 44}. The button gets the whole cell, so the gaps
        // between plates also react to taps.
        const gfx::Rect cell{column * static_cast<double>(i), 0, column, size.height};
        const gfx::Rect plate = cell.inset({kColumnInset, kColumnInset, kColumnInset, kColumnInset});
        auto& group = groups_[i];
        group.normalView->setFrame(plate);
        group.insideView->setFrame(plate);
        group.selectedView->setFrame(plate.inset({-kRingOutset, -kRingOutset, -kRingOutset, -kRingOutset}));
        group.ageLabel->setFrame(plate);
        group.button->setFrame(cell);
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Half a point to the left centres the 1-point line on the column boundary: 59.5 for the
        // first at a width of 360. Starting at 0.3 of the height and filling 0.4 centres it
        // vertically.
        lines_[i]->setFrame(
            {column * static_cast<double>(i + 1) - 0.5, size.height * 0.3, 1, size.height * 0.4});
    }
}
