#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// An age text that can be highlighted: the selected age of a picker shows in the highlight colour
// and in bold. Main thread.
class AgeLabel : public ui::Label {
public:
    static constexpr double kFontSize = 16;

    AgeLabel();

    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

private:
    bool highlighted_ = false;
};

// The face-ageing editor's row of six age buttons (10, 15, 25, 40, 60 and 80), each tagged 600 + its
// age; a tap on another button than the selected one moves the selection and reports the new tag.
// Starts at 60 (tag 660). Built in code at the width it is given (equal columns, 48 points high).
// Main thread.
class GrowOldSelectAgeView : public ui::View {
public:
    static constexpr int kTagBase = 600;
    static constexpr int kDefaultTag = 660;
    static constexpr double kHeight = 48;
    static constexpr std::array<int, 6> kAges = {10, 15, 25, 40, 60, 80};

    // The four views of one age: the selection ring, the white inside, the age text, the plate.
    struct AgeGroup {
        std::shared_ptr<ui::View> selectedView;
        std::shared_ptr<ui::View> insideView;
        std::shared_ptr<AgeLabel> ageLabel;
        std::shared_ptr<ui::View> normalView;
        std::shared_ptr<ui::Button> button;
    };

    explicit GrowOldSelectAgeView(const gfx::Rect& frame);

    [[nodiscard]] static std::shared_ptr<GrowOldSelectAgeView> make(const gfx::Rect& frame);

    // The groups by age: ten, fifteen, twentyFive, left (40), mid (60), right (80).
    [[nodiscard]] const AgeGroup& ten() const { return groups_[0]; }
    [[nodiscard]] const AgeGroup& fifteen() const { return groups_[1]; }
    [[nodiscard]] const AgeGroup& twentyFive() const { return groups_[2]; }
    [[nodiscard]] const AgeGroup& left() const { return groups_[3]; }
    [[nodiscard]] const AgeGroup& mid() const { return groups_[4]; }
    [[nodiscard]] const AgeGroup& right() const { return groups_[5]; }
    // The group of a button tag; none for a tag of no age.
    [[nodiscard]] const AgeGroup* groupForTag(int tag) const;
    // line1 ... line5, the separators between the columns.
    [[nodiscard]] const std::array<std::shared_ptr<ui::View>, 5>& lines() const { return lines_; }

    // The target action of every age button: the sender's tag is the new selection.
    void ageAction(ui::Control& sender);

    int selectIndex = kDefaultTag;
    std::function<void(int)> ageButtonTapped;

    void layoutSubviews() override;

private:
    void build();
    void awakeFromNib();
    void setGroupSelected(int tag, bool selected);

    std::array<AgeGroup, 6> groups_;
    std::array<std::shared_ptr<ui::View>, 5> lines_;
};

// The pickers' colours.
namespace agepicker {
inline constexpr gfx::Color kInsideBorder = gfx::Color::fromRGBValue(0x373AAC);
inline constexpr gfx::Color kSelectedBorder = gfx::Color::fromRGBValue(0x41E7DA);
}  // namespace agepicker
