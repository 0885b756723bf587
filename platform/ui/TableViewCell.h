#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

namespace ui {

class TableView;

// How a cell shows that it is highlighted or selected: not at all, or with its selected
// background view (a light grey by default; gray and blue are the platform's older names for it).
enum class TableViewCellSelectionStyle { none, blue, gray, defaultStyle };

// The built-in layouts of a cell's text: `basic` shows textLabel alone, `subtitle` puts
// detailTextLabel under it, `value1` puts it at the right in grey.
enum class TableViewCellStyle { basic, subtitle, value1 };

// One row of a table view, and the base of the app's own cells.
//
// Content belongs in contentView, which fills the cell except the separator line at its bottom
// and the accessory view at its right. Behind it lie the backgroundView and, while the cell is
// highlighted or selected (and its selection style is not none), the selectedBackgroundView.
// textLabel, detailTextLabel and imageView are made on first use and laid out by the cell style;
// cells that build their own content never make them.
//
// Reuse. A table view keeps cells that scrolled away under their reuseIdentifier and hands them
// out again from dequeueReusableCell(); before that it calls prepareForReuse(), whose base ends
// highlighting and selection. A subclass that shows per-row state overrides it to clear that state
// (and calls the base), so that no row ever shows what an earlier row left behind.
//
// Self-sizing. With automatic row heights the table asks systemLayoutSizeFitting for the height
// that the constraints of contentView's subviews need at the row's width (a multi-line label
// wraps at its final width), plus the separator.
//
// Touches that nothing inside the cell handles come to the cell and select its row through the
// table view. Main thread only.
class TableViewCell : public View {
public:
    explicit TableViewCell(std::string reuseIdentifier = {},
                           TableViewCellStyle style = TableViewCellStyle::basic);
    ~TableViewCell() override;

    [[nodiscard]] const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    [[nodiscard]] TableViewCellStyle cellStyle() const { return style_; }

    [[nodiscard]] const std::shared_ptr<View>& contentView() const { return contentView_; }
    [[nodiscard]] const std::shared_ptr<Label>& textLabel();
    [[nodiscard]] const std::shared_ptr<Label>& detailTextLabel();
    [[nodiscard]] const std::shared_ptr<ImageView>& imageView();

    [[nodiscard]] const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // The light grey view shown while highlighted or selected, made on first use.
    [[nodiscard]] const std::shared_ptr<View>& selectedBackgroundView();
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    [[nodiscard]] const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);

    [[nodiscard]] TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    [[nodiscard]] bool isSelected() const { return selected_; }
    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    // Subclasses override these to restyle their content; call the base.
    virtual void setSelected(bool selected, Animated animated = Animated::No);
    virtual void setHighlighted(bool highlighted, Animated animated = Animated::No);

    // The separator line's insets from the cell's left and right edges.
    [[nodiscard]] const gfx::EdgeInsets& separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const gfx::EdgeInsets& inset);
    // The table view decides whether the line shows and how it looks.
    void setSeparatorHidden(bool hidden);
    [[nodiscard]] bool isSeparatorHidden() const { return separatorHidden_; }
    void setSeparatorColor(const gfx::Color& color);
    [[nodiscard]] const std::shared_ptr<View>& separatorView() const { return separator_; }

    // Called before the table view hands the cell out again; clears per-row state.
    virtual void prepareForReuse();

    // The size the cell needs at targetWidth (height from contentView's constraints, with the
    // separator); the height of sizeThatFits when no constraint decides it.
    [[nodiscard]] virtual gfx::Size systemLayoutSizeFitting(double targetWidth);

    // The table view the cell is shown in, if any.
    [[nodiscard]] TableView* tableView() const;

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    static constexpr double kDefaultSeparatorLeftInset = 15;

private:
    friend class TableView;

    void updateSelectionBackground();
    [[nodiscard]] double separatorHeight() const;
    [[nodiscard]] gfx::Rect contentFrame() const;
    void layoutTextParts();

    std::string reuseIdentifier_;
    TableViewCellStyle style_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> separator_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::defaultStyle;
    gfx::EdgeInsets separatorInset_{0, kDefaultSeparatorLeftInset, 0, 0};
    bool separatorHidden_ = false;
    bool customSeparatorInset_ = false;
    bool selected_ = false;
    bool highlighted_ = false;
    bool touchInside_ = false;
    // The constraints that hold contentView at the asked width while it is measured.
    layout::LayoutConstraint measureLeft_;
    layout::LayoutConstraint measureTop_;
    layout::LayoutConstraint measureWidth_;
    layout::LayoutConstraint measureHeight_;
};

// A section header or footer that a table view can reuse: a content view and a text label.
class TableViewHeaderFooterView : public View {
public:
    explicit TableViewHeaderFooterView(std::string reuseIdentifier = {});

    [[nodiscard]] const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    [[nodiscard]] const std::shared_ptr<View>& contentView() const { return contentView_; }
    [[nodiscard]] const std::shared_ptr<Label>& textLabel();
    virtual void prepareForReuse() {}

    void layoutSubviews() override;

private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
};

}  // namespace ui
