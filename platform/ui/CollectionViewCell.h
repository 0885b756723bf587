#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ui {

class CollectionView;

// A view a collection view places and reuses: the base of cells and of supplementary views
// (section headers and footers).
//
// A collection view keeps views that scrolled away under their reuseIdentifier and hands them out
// again after prepareForReuse(); a subclass that shows per-item state clears it there. Before a
// view is shown, applyLayoutAttributes() receives where the layout puts it (after its frame,
// transform, alpha and z order are set). Main thread only.
class CollectionReusableView : public View {
public:
    explicit CollectionReusableView(const gfx::Rect& frame = {}) : View(frame) {}

    [[nodiscard]] const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

    virtual void prepareForReuse() {}
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes) {}

    // The collection view the view is shown in, if any.
    [[nodiscard]] CollectionView* collectionView() const;

private:
    std::string reuseIdentifier_;
};

// One item of a collection view. Content belongs in contentView, which fills the cell; behind it
// lie the backgroundView and, while the cell is selected or highlighted, the
// selectedBackgroundView (none unless set). prepareForReuse's base ends highlighting and selection.
// Touches that nothing inside handles select the item through the collection view.
class CollectionViewCell : public CollectionReusableView {
public:
    explicit CollectionViewCell(const gfx::Rect& frame = {});

    [[nodiscard]] const std::shared_ptr<View>& contentView() const { return contentView_; }
    [[nodiscard]] const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    [[nodiscard]] const std::shared_ptr<View>& selectedBackgroundView() const {
        return selectedBackgroundView_;
    }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    [[nodiscard]] bool isSelected() const { return selected_; }
    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    // Subclasses override these to restyle their content; call the base.
    virtual void setSelected(bool selected);
    virtual void setHighlighted(bool highlighted);

    void prepareForReuse() override;
    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

private:
    void updateBackground();

    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
    bool touchInside_ = false;
};

}  // namespace ui
