/*
 * Builds a table row from sibling views stacked back to front: background, selected background,
 * content, accessory, separator. Setters that affect geometry ask for layout, and layoutSubviews
 * then derives the frames from the bounds; contentFrame and separatorHeight serve both layout and
 * measuring, so the two agree on the room left for content. Selection and highlighting are
 * separate flags that meet in updateSelectionBackground. systemLayoutSizeFitting puts contentView
 * under constraints for the length of one call and then returns it to plain frames. Touches go to
 * the enclosing table, with touchInside_ carried from one touch event to the next. Section headers
 * and footers get a simpler view with one inset label.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/internal/ListMachinery.h"

namespace ui {

namespace {

// Components run from 0 to 1; the .0 matters, as the integer division 209 / 255 would give 0.
constexpr gfx::Color kSelectedBackground{209.0 / 255, 209.0 / 255, 214.0 / 255, 1};
constexpr gfx::Color kDefaultSeparator{198.0 / 255, 198.0 / 255, 200.0 / 255, 1};
constexpr gfx::Color kDetailGray{142.0 / 255, 142.0 / 255, 147.0 / 255, 1};
constexpr double kHorizontalMargin = 15;
constexpr double kAccessorySpacing = 10;
// The weakest pull there is: the measured height shrinks to what the content holds up.
constexpr double kFittingPriority = 50;
constexpr double kMeasurePriority = layout::Strength::kRequiredPriority - 1;
// Passes of solving and applying frames until a wrapped label's height settles.
constexpr int kMeasurePasses = 4;

}  // namespace

TableViewCell::TableViewCell(std::string reuseIdentifier, TableViewCellStyle style)
    : View(gfx::Rect(0, 0, 320, TableView::kDefaultRowHeight)),
      reuseIdentifier_(std::move(reuseIdentifier)),
      style_(style) {
    setBackgroundColor(gfx::colors::white);
    // The order of adding sets the stacking: the separator comes after contentView and so lies
    // over it. The other views are later inserted relative to contentView or at the very back.
    contentView_ = make<View>();
    contentView_->setFrame(bounds());
    View::addSubview(contentView_);
    separator_ = make<View>();
    separator_->setBackgroundColor(kDefaultSeparator);
    // The line must not take touches meant for the row.
    separator_->setUserInteractionEnabled(false);
    View::addSubview(separator_);
}

TableViewCell::~TableViewCell() = default;

// Asking for the label creates it, so code that only wants to know whether one exists should test
// the field. A new label needs a layout pass, because layoutTextParts is what gives it a frame.
const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = make<Label>();
        textLabel_->setFont(gfx::Font::system(17));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

const std::shared_ptr<Label>& TableViewCell::detailTextLabel() {
    if (!detailTextLabel_) {
        detailTextLabel_ = make<Label>();
        // Font and colour are fixed here from the style, once, when the label is made. Under the
        // basic style the label can be made too, but layoutTextParts gives it no frame.
        detailTextLabel_->setFont(gfx::Font::system(style_ == TableViewCellStyle::subtitle ? 12 : 17));
        detailTextLabel_->setTextColor(style_ == TableViewCellStyle::value1 ? kDetailGray
                                                                            : gfx::colors::black);
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

const std::shared_ptr<ImageView>& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = make<ImageView>();
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

// Index 0 keeps this view behind the selected background, whichever of the two is set first.
void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    internal::swapSubview(backgroundView_, std::move(view),
                          [this](const std::shared_ptr<View>& v) { insertSubview(v, 0); });
    setNeedsLayout();
}

const std::shared_ptr<View>& TableViewCell::selectedBackgroundView() {
    if (!selectedBackgroundView_) {
        auto view = make<View>();
        view->setBackgroundColor(kSelectedBackground);
        setSelectedBackgroundView(std::move(view));
    }
    return selectedBackgroundView_;
}

// Placed directly under contentView, hence over any backgroundView. A replacement must take on the
// current state, so visibility is worked out again at once: a view set on an unselected cell
// starts hidden.
void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    internal::swapSubview(selectedBackgroundView_, std::move(view), [this](const std::shared_ptr<View>& v) {
        insertSubviewBelow(v, contentView_.get());
        v->setUserInteractionEnabled(false);
    });
    updateSelectionBackground();
    setNeedsLayout();
}

// The accessory keeps the size of its own frame, and that width is what contentFrame takes away
// from the content.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    internal::swapSubview(accessoryView_, std::move(view), [this](const std::shared_ptr<View>& v) {
        insertSubviewAbove(v, contentView_.get());
    });
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    updateSelectionBackground();
}

void TableViewCell::setSelected(bool selected, Animated animated) {
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    // Only a deselection fades; a selection shows at once, as under the finger.
    if (!selected && animated == Animated::Yes && selectedBackgroundView_ && !highlighted_ &&
        !selectedBackgroundView_->isHidden()) {
        // Weak references keep the running animation from prolonging the life of the view or the
        // cell.
        std::weak_ptr<View> weak = selectedBackgroundView_;
        View::animate(
            0.25,
            [weak] {
                if (auto view = weak.lock()) {
                    view->setAlpha(0);
                }
            },
            [weakSelf = std::weak_ptr<View>(sharedView())](bool) {
                if (auto self = std::static_pointer_cast<TableViewCell>(weakSelf.lock())) {
                    // Reads the flags afresh, so a cell selected again during the fade keeps its
                    // background; otherwise the view is hidden and its alpha restored.
                    self->updateSelectionBackground();
                }
            });
        // Falling through would hide the view at once and leave nothing to fade.
        return;
    }
    updateSelectionBackground();
}

void TableViewCell::setHighlighted(bool highlighted, Animated) {
    if (highlighted_ == highlighted) {
        return;
    }
    highlighted_ = highlighted;
    updateSelectionBackground();
}

// Brings the background in line with both flags and the style. The getter may create the view, and
// its setter calls back into this method; that nested call relies on swapSubview having filled the
// field, or views would be made without end.
void TableViewCell::updateSelectionBackground() {
    const bool show = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::none;
    if (show) {
        selectedBackgroundView()->setHidden(false);
        // Stops a deselection fade still under way, which would otherwise go on towards alpha 0 on
        // a cell that is shown as selected again.
        selectedBackgroundView_->layer().removeAllAnimations();
        selectedBackgroundView_->setAlpha(1);
    } else if (selectedBackgroundView_) {
        selectedBackgroundView_->setHidden(true);
        selectedBackgroundView_->setAlpha(1);
    }
}

void TableViewCell::setSeparatorInset(const gfx::EdgeInsets& inset) {
    separatorInset_ = inset;
    // Tells an inset set explicitly from the default, even when the values are equal.
    customSeparatorInset_ = true;
    setNeedsLayout();
}

void TableViewCell::setSeparatorHidden(bool hidden) {
    if (separatorHidden_ == hidden) {
        return;
    }
    separatorHidden_ = hidden;
    separator_->setHidden(hidden);
    // The line's height is part of the content's height, so hiding it gives contentView that
    // strip.
    setNeedsLayout();
}

void TableViewCell::setSeparatorColor(const gfx::Color& color) {
    if (separator_->backgroundColor() != color) {
        separator_->setBackgroundColor(color);
    }
}

// Both setters are virtual, so a subclass's restyling runs here too. Label texts, the image and
// the accessory stay as they are, and the next row has to overwrite them.
void TableViewCell::prepareForReuse() {
    setHighlighted(false);
    setSelected(false);
    touchInside_ = false;
    if (imageView_) {
        // A picture still loading for the earlier row must not land in this one.
        cancelImageLoad(*imageView_);
    }
}

// Looks only at the direct superview: a cell without one, or nested in some other view, yields
// null.
TableView* TableViewCell::tableView() const {
    return dynamic_cast<TableView*>(superview());
}

// One device pixel in points: 0.5 at scale 2. The lower bound of 1 also keeps a scale of 0 from
// dividing by zero.
double TableViewCell::separatorHeight() const {
    return separatorHidden_ ? 0 : 1 / std::max(1.0, Screen::scale());
}

// With bounds 320 wide and an accessory 20 wide, content gets 320 - 20 - 15 - 10 = 275. The
// accessory then starts at 320 - 15 - 20 = 285, which leaves the gap of 10.
gfx::Rect TableViewCell::contentFrame() const {
    const gfx::Rect b = bounds();
    double width = b.width();
    if (accessoryView_) {
        width -= accessoryView_->frame().width() + kHorizontalMargin + kAccessorySpacing;
    }
    return gfx::Rect(0, 0, std::max(0.0, width), std::max(0.0, b.height() - separatorHeight()));
}

void TableViewCell::layoutSubviews() {
    View::layoutSubviews();
    const gfx::Rect b = bounds();
    const gfx::Rect content = contentFrame();
    // While the cell is being measured, contentView belongs to the constraints, and a frame set
    // here would work against them.
    if (contentView_->translatesFrameIntoConstraints()) {
        contentView_->setFrame(content);
    }
    if (backgroundView_) {
        backgroundView_->setFrame(gfx::Rect({0, 0}, b.size));
    }
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setFrame(gfx::Rect({0, 0}, b.size));
    }
    if (accessoryView_) {
        const gfx::Size size = accessoryView_->frame().size;
        accessoryView_->setFrame(gfx::Rect(b.width() - kHorizontalMargin - size.width,
                                           (content.height() - size.height) / 2, size.width, size.height));
    }
    const double line = separatorHeight();
    // In a cell 320 by 44 at scale 2 with the default inset, the line starts at x 15, y 43.5 and
    // is 305 wide.
    separator_->setFrame(gfx::Rect(separatorInset_.left, b.height() - line,
                                   std::max(0.0, b.width() - separatorInset_.left - separatorInset_.right),
                                   line));
    layoutTextParts();
}

void TableViewCell::layoutTextParts() {
    if (!textLabel_ && !detailTextLabel_ && !imageView_) {
        return;
    }
    const gfx::Rect content = contentView_->bounds();
    double x = kHorizontalMargin;
    // An image view without an image takes no room, so the text starts at the margin.
    if (imageView_ && imageView_->image()) {
        const gfx::Size size = imageView_->image()->size();
        imageView_->setFrame(gfx::Rect(x, (content.height() - size.height) / 2, size.width, size.height));
        x += size.width + kHorizontalMargin;
    }
    // An image 40 wide in content 320 wide moves x to 15 + 40 + 15 = 70 and leaves 320 - 70 - 15 =
    // 235 for text.
    const double width = std::max(0.0, content.width() - x - kHorizontalMargin);
    const gfx::Size text = textLabel_ ? textLabel_->sizeThatFits({width, 0}) : gfx::Size{};
    const gfx::Size detail = detailTextLabel_ ? detailTextLabel_->sizeThatFits({width, 0}) : gfx::Size{};
    switch (style_) {
        case TableViewCellStyle::basic:
            if (textLabel_) {
                textLabel_->setFrame(gfx::Rect(x, 0, width, content.height()));
            }
            break;
        case TableViewCellStyle::subtitle: {
            // The two labels are centred as one block: heights 20 and 15 in 43.5 give a top of
            // 4.25.
            const double top = (content.height() - text.height - detail.height) / 2;
            if (textLabel_) {
                textLabel_->setFrame(gfx::Rect(x, top, width, text.height));
            }
            if (detailTextLabel_) {
                detailTextLabel_->setFrame(gfx::Rect(x, top + text.height, width, detail.height));
            }
            break;
        }
        case TableViewCellStyle::value1:
            if (detailTextLabel_) {
                // The detail text is served first and the title gets the rest. With x 70, width
                // 235 and a detail 60 wide, the detail starts at 245 and the title is 235 - 60 -
                // 15 = 160 wide, ending 15 before it. A detail wider than the row shrinks the
                // title to 0.
                const double w = std::min(width, detail.width);
                detailTextLabel_->setFrame(gfx::Rect(x + width - w, 0, w, content.height()));
            }
            if (textLabel_) {
                textLabel_->setFrame(gfx::Rect(x, 0, std::max(0.0, width - detail.width - kHorizontalMargin),
                                               content.height()));
            }
            break;
    }
}

// Measuring has a lasting effect: the cell keeps targetWidth, and contentView the measured height.
// The resize must come first, since contentFrame reads the bounds.
gfx::Size TableViewCell::systemLayoutSizeFitting(double targetWidth) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const gfx::Rect old = frame();
    if (old.width() != targetWidth) {
        setFrame(gfx::Rect(old.origin, {targetWidth, old.height()}));
    }
    const double contentWidth = contentFrame().width();
    layout::Engine& engine = layoutEngine();

    // contentView is laid out by its frame, except while it is measured: then it hangs from the
    // cell's top-left corner at the content width, and the weakest of pulls makes it as short as
    // the constraints of its subviews allow.
    contentView_->setTranslatesFrameIntoConstraints(false);
    // The constraints are built once and kept; later calls only change the width constant, the one
    // value that depends on the row.
    if (!measureWidth_) {
        // Just below required: until the next solve the engine still holds contentView at its old
        // frame, and a required constraint against that would be refused.
        measureLeft_ = layout::LayoutConstraint(contentView_->left(), layout::Relation::equal, left(), 1, 0,
                                                kMeasurePriority);
        measureTop_ = layout::LayoutConstraint(contentView_->top(), layout::Relation::equal, top(), 1, 0,
                                               kMeasurePriority);
        measureWidth_ = layout::LayoutConstraint(contentView_->width(), layout::Relation::equal, contentWidth,
                                                 kMeasurePriority);
        measureHeight_ =
            layout::LayoutConstraint(contentView_->height(), layout::Relation::equal, 0.0, kFittingPriority);
    } else {
        (void)measureWidth_.setConstant(contentWidth);
    }
    for (auto* constraint : {&measureLeft_, &measureTop_, &measureWidth_, &measureHeight_}) {
        (void)engine.add(*constraint);
    }
    // Starts at -1 so that a first result of 0 does not count as settled. The loop ends when two
    // passes agree, or with the last pass's height.
    double height = -1;
    for (int pass = 0; pass < kMeasurePasses; ++pass) {
        (void)engine.layout();
        const double solved = engine.frame(*contentView_).value_or(gfx::Rect()).height();
        if (solved == height) {
            break;
        }
        height = solved;
    }
    for (auto* constraint : {&measureLeft_, &measureTop_, &measureWidth_, &measureHeight_}) {
        (void)engine.remove(*constraint);
    }
    // Frames take over only after the measuring constraints have left the engine, so the two never
    // compete.
    contentView_->setTranslatesFrameIntoConstraints(true);
    if (!(height > 0)) {
        // Nothing inside is held by constraints: the cell's own idea of its size decides.
        height = sizeThatFits({targetWidth, 0}).height - separatorHeight();
    }
    const double scale = std::max(1.0, Screen::scale());
    // Rounds up to whole pixels so nothing is cut off: at scale 2, 43.3 + 0.5 = 43.8 becomes 87.6,
    // then 88 pixels, or 44 points. The small subtraction keeps a sum such as 88.0000001 from
    // rising to 89.
    const double total = std::ceil((std::max(0.0, height) + separatorHeight()) * scale - 1e-6) / scale;
    contentView_->setFrame(gfx::Rect(0, 0, contentWidth, std::max(0.0, height)));
    return {targetWidth, total};
}

// ---- touches

void TableViewCell::touchesBegan(const TouchSet&, const Event&) {
    internal::forwardTouchBegan(*this, touchInside_, tableView());
}

void TableViewCell::touchesMoved(const TouchSet& touches, const Event&) {
    if (touches.empty()) {
        return;
    }
    // Only the first touch is followed.
    const bool inside = bounds().contains(touches.front()->locationInView(this));
    if (inside != touchInside_) {
        touchInside_ = inside;
        // Only leaving the cell is reported. Sliding back in just sets touchInside_ again, which
        // touchesEnded passes on.
        if (TableView* table = tableView(); table && !inside) {
            table->cellTouchCancelled(*this);
        }
    }
}

void TableViewCell::touchesEnded(const TouchSet& touches, const Event&) {
    internal::forwardTouchEnded(*this, touchInside_, touches, tableView());
}

void TableViewCell::touchesCancelled(const TouchSet&, const Event&) {
    internal::forwardTouchCancelled(*this, touchInside_, tableView());
}

// ---- header and footer views

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier)
    : View(gfx::Rect(0, 0, 320, 28)), reuseIdentifier_(std::move(reuseIdentifier)) {
    contentView_ = make<View>();
    View::addSubview(contentView_);
}

const std::shared_ptr<Label>& TableViewHeaderFooterView::textLabel() {
    if (!textLabel_) {
        textLabel_ = make<Label>();
        textLabel_->setFont(gfx::Font::system(13));
        textLabel_->setTextColor(kDetailGray);
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

// contentView starts at the origin and fills the view, so the label can be placed from the view's
// own bounds: at width 320 it gets 320 - 30 = 290.
void TableViewHeaderFooterView::layoutSubviews() {
    View::layoutSubviews();
    contentView_->setFrame(gfx::Rect({0, 0}, bounds().size));
    if (textLabel_) {
        textLabel_->setFrame(gfx::Rect(kHorizontalMargin, 0,
                                       std::max(0.0, bounds().width() - 2 * kHorizontalMargin),
                                       bounds().height()));
    }
}

}  // namespace ui
