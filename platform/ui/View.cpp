/*
 * Implements the view tree on top of a matching tree of layers: geometry and look live in the
 * layer, while the order of subviews_ decides the order of the sublayers. Setters write the model
 * value to the layer and, inside an animation block, add an animation from the value on screen.
 * Tree changes go through attach() and detachFromSuperview(), with the will hooks before the
 * change and the did hooks after it. Resizes and tree changes mark views for layout, and
 * layoutIfNeeded() then alternates the shared constraint engine with layoutSubtree() until things
 * settle. Hit testing and coordinate conversion walk the same layer transforms.
 */
#include "platform/ui/View.h"
#include "platform/foundation/Environment.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/LayerRenderer.h"

namespace ui {

namespace {

// Frames the layout engine handed out; layoutIfNeeded repeats while passes keep changing them.
std::uint64_t gLayoutFrameSets = 0;

// The end of the tintColor() search, used when no view up to the root has a tint of its own.
constexpr gfx::Color kSystemBlue{0, 122.0 / 255, 1, 1};

// Gives the transform from the view's own space to that of its topmost ancestor. Going up, each
// step is appended after those below it, so a point passes through the nearest superview first.
// The root's own transform is left out, and a view without a superview gets the identity. The view
// must not be null; root may be.
gfx::AffineTransform toRootSpace(const View* view, const View** root) {
    gfx::AffineTransform m;
    const View* v = view;
    while (v->superview()) {
        m = m.concatenating(v->layer().transformToSuperlayer());
        v = v->superview();
    }
    if (root) {
        *root = v;
    }
    return m;
}

// Maps all four corners rather than two because a rotation can make any of them the extreme one. A
// 10 by 20 rectangle turned by 90 degrees comes back as a 20 by 10 box.
gfx::Rect boundingBox(const gfx::Rect& rect, const std::function<gfx::Point(gfx::Point)>& map) {
    const gfx::Point corners[4] = {{rect.minX(), rect.minY()},
                                   {rect.maxX(), rect.minY()},
                                   {rect.minX(), rect.maxY()},
                                   {rect.maxX(), rect.maxY()}};
    // Starting from the infinities lets the first mapped corner replace all four values.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& c : corners) {
        const gfx::Point p = map(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return gfx::Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

View::View() : View(gfx::Rect()) {}

View::View(const gfx::Rect& frame) : View(Layer::make(), frame) {}

// Both other constructors end here, and a null layer is replaced, so layer_ is set for the view's
// whole life and the methods use it unchecked. The frame goes straight to the layer: a call to the
// virtual setFrame() would not reach a subclass override during construction.
View::View(std::shared_ptr<Layer> layer, const gfx::Rect& frame) : layer_(std::move(layer)) {
    if (!layer_) {
        layer_ = Layer::make();
    }
    layer_->setDelegate(this);
    layer_->setFrame(frame);
}

// Subviews and the layer are held by shared pointers and may outlive this view, so their raw
// pointers back to it are cleared here.
View::~View() {
    for (auto& sub : subviews_) {
        sub->superview_ = nullptr;
    }
    layer_->setDelegate(nullptr);
}

// ---- geometry

void View::setFrame(const gfx::Rect& frame) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const gfx::Size oldSize = bounds().size;
    // The values on screen have to be copied before the layer is written, or the animation would
    // start from its own end. A frame change is animated as two properties, position and bounds,
    // because those are what the layer stores.
    const bool animating = isAnimating();
    std::shared_ptr<const Layer> before = animating ? layer_->presentationOrSelf() : nullptr;
    const gfx::Point oldPosition = before ? before->position() : gfx::Point{};
    const gfx::Rect oldBounds = before ? before->bounds() : gfx::Rect{};
    layer_->setFrame(frame);
    if (animating) {
        animateProperty("position", oldPosition, layer_->position());
        animateProperty("bounds", oldBounds, layer_->bounds());
    }
    // Only a change of size leads to layout; a plain move leaves the subviews as they are.
    if (bounds().size != oldSize) {
        didResize(oldSize);
    }
}

// Same order as setFrame(): read the start value, write, animate, then report a resize. A change
// of the bounds origin alone moves the content without marking layout.
void View::setBounds(const gfx::Rect& bounds) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const gfx::Size oldSize = this->bounds().size;
    const bool animating = isAnimating();
    const gfx::Rect from = animating ? layer_->presentationOrSelf()->bounds() : gfx::Rect{};
    layer_->setBounds(bounds);
    if (animating) {
        animateProperty("bounds", from, layer_->bounds());
    }
    if (bounds.size != oldSize) {
        didResize(oldSize);
    }
}

void View::setCenter(const gfx::Point& center) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const bool animating = isAnimating();
    const gfx::Point from = animating ? layer_->presentationOrSelf()->position() : gfx::Point{};
    layer_->setPosition(center);
    if (animating) {
        animateProperty("position", from, center);
    }
}

// Leaves the bounds alone, so scaling or rotating a view causes no layout and no autoresizing of
// its subviews.
void View::setTransform(const gfx::AffineTransform& transform) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const bool animating = isAnimating();
    const gfx::AffineTransform from =
        animating ? layer_->presentationOrSelf()->transform() : gfx::AffineTransform{};
    layer_->setTransform(transform);
    if (animating) {
        animateProperty("transform", from, transform);
    }
}

// The view is marked first, then the subviews are autoresized, then the subclass hook runs. The
// hook therefore sees subview frames already adjusted to the new size, while layoutSubviews()
// comes later, in the layout pass.
void View::didResize(const gfx::Size& oldSize) {
    setNeedsLayout();
    if (autoresizesSubviews_) {
        resizeSubviews(oldSize);
    }
    boundsSizeDidChange(oldSize);
}

void View::resizeSubviews(const gfx::Size& oldSize) {
    const gfx::Size size = bounds().size;
    for (const auto& sub : subviews_) {
        const AutoresizingMask mask = sub->autoresizingMask_;
        // Views placed by constraints get their frames from the engine, so autoresizing leaves
        // them out.
        if (mask == AutoresizingMask::none || !sub->translatesFrameIntoConstraints()) {
            continue;
        }
        gfx::Rect f = sub->frame();
        // Share the change among the flexible parts of each axis, in proportion to their sizes.
        const auto share = [](double delta, double lead, double extent, double trail, bool fl, bool fe,
                              bool ft, double& outLead, double& outExtent) {
            // With left 10, width 80 and right 10 in a superview growing from 100 to 200, flexible
            // width alone takes all 100 and becomes 180. With both margins flexible instead, each
            // takes 50, so x becomes 60 and the width stays 80. The trailing share is not
            // returned; it is whatever remains.
            const double parts = (fl ? lead : 0) + (fe ? extent : 0) + (ft ? trail : 0);
            const int count = (fl ? 1 : 0) + (fe ? 1 : 0) + (ft ? 1 : 0);
            outLead = lead;
            outExtent = extent;
            if (count == 0) {
                return;
            }
            const auto portion = [&](double part) {
                // When the flexible parts add up to zero or less there is no proportion to follow,
                // so they share equally. This also avoids a division by zero.
                return parts > 0 ? delta * part / parts : delta / count;
            };
            if (fl) {
                outLead += portion(lead);
            }
            if (fe) {
                outExtent += portion(extent);
            }
        };
        double x, w, y, h;
        share(size.width - oldSize.width, f.x(), f.width(), oldSize.width - f.maxX(),
              hasFlag(mask, AutoresizingMask::flexibleLeftMargin),
              hasFlag(mask, AutoresizingMask::flexibleWidth),
              hasFlag(mask, AutoresizingMask::flexibleRightMargin), x, w);
        share(size.height - oldSize.height, f.y(), f.height(), oldSize.height - f.maxY(),
              hasFlag(mask, AutoresizingMask::flexibleTopMargin),
              hasFlag(mask, AutoresizingMask::flexibleHeight),
              hasFlag(mask, AutoresizingMask::flexibleBottomMargin), y, h);
        // Shrinking can take more than the extent has: a flexible width of 50 in a superview going
        // from 100 to 40 would become -10, so it stops at 0.
        sub->setFrame(gfx::Rect(x, y, std::max(0.0, w), std::max(0.0, h)));
    }
}

// ---- look

void View::setAlpha(double alpha) {
    // The start value is read only while animating; otherwise the 0 is an unused placeholder.
    ZENTROVA_ASSERT_MAIN_THREAD();
    const bool animating = isAnimating();
    const double from = animating ? layer_->presentationOrSelf()->opacity() : 0;
    layer_->setOpacity(alpha);
    if (animating) {
        animateProperty("opacity", from, alpha);
    }
}

void View::setHidden(bool hidden) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    layer_->setHidden(hidden);
}

void View::setBackgroundColor(std::optional<gfx::Color> color) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const bool animating = isAnimating();
    // An animation needs a colour at both ends, so a missing background counts as clear and a new
    // colour fades in from nothing.
    const gfx::Color from = animating
                                ? layer_->presentationOrSelf()->backgroundColor().value_or(gfx::colors::clear)
                                : gfx::colors::clear;
    layer_->setBackgroundColor(color);
    if (animating) {
        animateProperty("backgroundColor", from, color.value_or(gfx::colors::clear));
    }
}

void View::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    setNeedsDisplay();
}

gfx::Color View::tintColor() const {
    for (const View* v = this; v; v = v->superview_) {
        if (v->tintColor_) {
            return *v->tintColor_;
        }
    }
    return kSystemBlue;
}

// Tells this view and the views that inherit its tint. A subview with its own tint is skipped
// together with everything below it, since the colour those views resolve does not change.
void View::setTintColor(std::optional<gfx::Color> color) {
    tintColor_ = color;
    std::vector<View*> stack{this};
    while (!stack.empty()) {
        View* v = stack.back();
        stack.pop_back();
        v->tintColorDidChange();
        for (const auto& sub : v->subviews_) {
            if (!sub->tintColor_) {
                stack.push_back(sub.get());
            }
        }
    }
}

// Views start with tag 0, so searching for 0 returns this view itself unless it was given another
// tag.
std::shared_ptr<View> View::viewWithTag(int tag) {
    if (tag_ == tag) {
        return sharedView();
    }
    for (const auto& sub : subviews_) {
        if (auto found = sub->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

// ---- tree

Window* View::window() const {
    // Found by walking up instead of being stored, so it is right as soon as superview_ changes.
    // The cast relies on isWindow_ being set by markAsWindow() on windows alone.
    const View* v = this;
    while (v->superview_) {
        v = v->superview_;
    }
    return v->isWindow_ ? static_cast<Window*>(const_cast<View*>(v)) : nullptr;
}

// A view counts as its own descendant, which attach() relies on to refuse cycles. A null argument
// gives false.
bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->superview_) {
        if (v == view) {
            return true;
        }
    }
    return false;
}

// Runs once before and once after the move, parents ahead of their children. In the first round
// the old tree is still linked, so a first responder that is leaving for no window can give up
// that role to its old window.
void View::notifyWindowChange(Window* oldWindow, Window* newWindow, bool before) {
    if (before) {
        if (oldWindow && !newWindow && oldWindow->firstResponder() == this) {
            oldWindow->setFirstResponder(nullptr);
        }
        willMoveToWindow(newWindow);
        if (auto* owner = dynamic_cast<ViewOwnerHooks*>(owningResponder_)) {
            owner->ownedViewWillMoveToWindow(newWindow);
        }
    } else {
        didMoveToWindow();
        if (auto* owner = dynamic_cast<ViewOwnerHooks*>(owningResponder_)) {
            owner->ownedViewDidMoveToWindow();
        }
    }
    // The hooks run arbitrary code that may add or remove subviews, so the loop goes over a copy,
    // which also keeps the children alive.
    const auto children = subviews_;
    for (const auto& sub : children) {
        sub->notifyWindowChange(oldWindow, newWindow, before);
    }
}

// The one way into subviews_ from another place. Null, this view, an ancestor and a window are
// ignored without any hook being called. An index past the end means on top.
void View::attach(std::shared_ptr<View>& view, std::size_t index) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!view || view.get() == this || isDescendantOfView(view.get()) || view->isWindow_) {
        return;
    }
    // Erasing the view from its current parent drops that parent's reference; this one keeps it
    // alive in between.
    std::shared_ptr<View> keep = view;
    if (keep->superview_ == this) {
        // A move among siblings.
        auto it = std::find(subviews_.begin(), subviews_.end(), keep);
        const std::size_t current = static_cast<std::size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // Erasing shifts later siblings down by one. In [A, B, C], placing A above B asks for
        // index 2; after A is removed that becomes 1, which gives [B, A, C]. A move among siblings
        // runs no tree hooks.
        if (current < index) {
            --index;
        }
    } else {
        Window* oldWindow = keep->window();
        Window* newWindow = window();
        keep->willMoveToSuperview(this);
        if (oldWindow != newWindow) {
            keep->notifyWindowChange(oldWindow, newWindow, true);
        }
        if (keep->superview_) {
            keep->superview_->willRemoveSubview(keep.get());
            keep->detachFromSuperview();
        }
        // Clamped only now because the hooks above may have changed the number of subviews.
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
        keep->superview_ = this;
        placeLayerOf(index);
        keep->didMoveToSuperview();
        if (oldWindow != newWindow) {
            keep->notifyWindowChange(oldWindow, newWindow, false);
        }
        didAddSubview(keep.get());
        keep->setNeedsLayout();
        setNeedsLayout();
        return;
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    placeLayerOf(index);
}

// Expects the view to be in subviews_ already. Placing its layer relative to the next subview's
// layer, not by number, keeps the order right even if layer_ also holds sublayers that belong to
// no subview.
void View::placeLayerOf(std::size_t index) {
    const std::shared_ptr<View>& view = subviews_[index];
    if (index + 1 >= subviews_.size()) {
        // The last subview is on top of every sublayer.
        layer_->addSublayer(view->layer_);
    } else {
        layer_->insertSublayerBelow(view->layer_, subviews_[index + 1]->layer_.get());
    }
}

// Only unlinks; the tree hooks are the caller's task. attach() uses it for moves and
// removeFromSuperview() for removals.
void View::detachFromSuperview() {
    View* parent = superview_;
    if (!parent) {
        return;
    }
    // Constraints that reach out of this subtree go with the old place; those inside it stay.
    std::vector<layout::LayoutConstraint> inside;
    for (auto& c : layoutEngine().takeConstraints(*this)) {
        // A missing item does not reach outside, so a constraint on one view alone, such as a
        // fixed width, stays with the subtree.
        const bool firstInside = !c.firstItem() || c.firstItem()->isDescendantOf(*this);
        const bool secondInside = !c.secondItem() || c.secondItem()->isDescendantOf(*this);
        if (firstInside && secondInside) {
            inside.push_back(c);
        }
    }
    std::shared_ptr<View> keep = sharedView();
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    layer_->removeFromSuperlayer();
    superview_ = nullptr;
    parent->setNeedsLayout();
    for (auto& c : inside) {
        (void)layoutEngine().add(c);
    }
}

void View::addSubview(std::shared_ptr<View> view) {
    attach(view, subviews_.size() + 1);
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    attach(view, index);
}

// If the sibling is not a subview here, the view goes on top; insertSubviewBelow() puts it at the
// very back in that case.
void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
    for (std::size_t i = 0; i < subviews_.size(); ++i) {
        if (subviews_[i].get() == sibling) {
            attach(view, i + 1);
            return;
        }
    }
    addSubview(std::move(view));
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
    for (std::size_t i = 0; i < subviews_.size(); ++i) {
        if (subviews_[i].get() == sibling) {
            attach(view, i);
            return;
        }
    }
    attach(view, 0);
}

void View::exchangeSubviews(std::size_t first, std::size_t second) {
    if (first >= subviews_.size() || second >= subviews_.size() || first == second) {
        return;
    }
    std::swap(subviews_[first], subviews_[second]);
    placeLayerOf(std::min(first, second));
    placeLayerOf(std::max(first, second));
    // Re-placing the lower one last keeps it below the one now above it.
    placeLayerOf(std::min(first, second));
}

void View::bringSubviewToFront(const View* view) {
    auto it =
        std::find_if(subviews_.begin(), subviews_.end(), [view](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) {
        return;
    }
    std::shared_ptr<View> keep = *it;
    subviews_.erase(it);
    subviews_.push_back(keep);
    layer_->addSublayer(keep->layer_);
}

void View::sendSubviewToBack(const View* view) {
    auto it =
        std::find_if(subviews_.begin(), subviews_.end(), [view](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) {
        return;
    }
    std::shared_ptr<View> keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
    layer_->insertSublayer(keep->layer_, 0);
}

void View::removeFromSuperview() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!superview_) {
        return;
    }
    // The superview may hold the last reference, and the hooks after detaching still need this
    // object. The old window is also noted now, since it cannot be found from here once superview_
    // is cleared.
    std::shared_ptr<View> keep = sharedView();
    Window* oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow) {
        notifyWindowChange(oldWindow, nullptr, true);
    }
    superview_->willRemoveSubview(this);
    detachFromSuperview();
    didMoveToSuperview();
    if (oldWindow) {
        notifyWindowChange(oldWindow, nullptr, false);
    }
}

// ---- layout

void View::setNeedsLayout() {
    // Outside a window only the flag is set, and it stays until a layout pass reaches the view.
    // attach() calls this again, so a view added to a window gets scheduled.
    needsLayout_ = true;
    if (Window* w = window()) {
        w->scheduleUpdate();
    }
}

// Lays out the marked views from here down and reports whether there were any, which tells
// layoutIfNeeded() to look again.
bool View::layoutSubtree() {
    bool any = false;
    if (needsLayout_) {
        // Cleared before the hooks run, so a view that marks itself again during its own layout
        // keeps the mark for the next pass.
        needsLayout_ = false;
        auto* owner = dynamic_cast<ViewOwnerHooks*>(owningResponder_);
        if (owner) {
            owner->ownedViewWillLayoutSubviews();
        }
        layoutSubviews();
        if (owner) {
            owner->ownedViewDidLayoutSubviews();
        }
        any = true;
    }
    const auto children = subviews_;
    for (const auto& sub : children) {
        // An earlier layoutSubviews() may have moved this child elsewhere, so it is laid out only
        // if it still belongs here. The recursive call stands before the "||" because the other
        // order would skip it once any is true.
        if (sub->superview_ == this) {
            any = sub->layoutSubtree() || any;
        }
    }
    return any;
}

void View::layoutIfNeeded() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::shared_ptr<View> keep = sharedView();
    // A label's height follows its width, and layoutSubviews may change constraints: repeat while
    // a pass changes anything, a few times at most.
    for (int pass = 0; pass < 6; ++pass) {
        // The counter goes up in setLayoutFrame(), so comparing it shows whether the engine handed
        // out frames in this pass. The loop ends on a pass with neither new frames nor marked
        // views; the cap of six stops layouts that keep marking themselves.
        const std::uint64_t before = gLayoutFrameSets;
        (void)layoutEngine().layout();
        const bool framesChanged = gLayoutFrameSets != before;
        const bool laidOut = layoutSubtree();
        if (!framesChanged && !laidOut) {
            break;
        }
    }
}

gfx::Size View::sizeThatFits(const gfx::Size&) const {
    return bounds().size;
}

void View::sizeToFit() {
    const gfx::Rect f = frame();
    setFrame(gfx::Rect(f.origin, sizeThatFits(f.size)));
}

// The superview is marked too, because it may arrange its subviews by their intrinsic sizes.
void View::invalidateIntrinsicContentSize() {
    setNeedsLayout();
    if (superview_) {
        superview_->setNeedsLayout();
    }
}

layout::Engine& View::layoutEngine() {
    // Built on first use. The unary plus turns the lambda into a plain function pointer.
    return foundation::Environment::current().shared<layout::Engine>(+[] {
        auto made = std::make_unique<layout::Engine>();
        // A constraint changed from a touch handler or a timer is laid out on the next turn.
        made->setChangeObserver([] { Window::scheduleUpdateOfAllWindows(); });
        return made;
    });
}

layout::MakeResult View::makeConstraints(const layout::Engine::MakerBlock& block) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto result = layoutEngine().makeConstraints(*this, block);
    setNeedsLayout();
    return result;
}

layout::MakeResult View::remakeConstraints(const layout::Engine::MakerBlock& block) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto result = layoutEngine().remakeConstraints(*this, block);
    setNeedsLayout();
    return result;
}

layout::MakeResult View::updateConstraints(const layout::Engine::MakerBlock& block) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto result = layoutEngine().updateConstraints(*this, block);
    setNeedsLayout();
    return result;
}

// Constraints that were made for this view but are not active at the moment are left out.
std::vector<layout::LayoutConstraint> View::constraints() const {
    std::vector<layout::LayoutConstraint> active;
    for (auto& c : layoutEngine().constraintsMadeFor(*this)) {
        if (c.isActive()) {
            active.push_back(c);
        }
    }
    return active;
}

void View::setLayoutFrame(const gfx::Rect& frame) {
    ++gLayoutFrameSets;
    // The old frame is read before setFrame(), and the result is read back instead of using the
    // argument, because setFrame() is virtual and an override may settle on another frame. Going
    // through setFrame() also gives animation and resize handling to frames from constraints.
    const gfx::Rect old = this->frame();
    setFrame(frame);
    // Frames from constraints are the superview's layout: its layoutSubviews runs again and sees
    // them (code there sizes layers and paths from its subviews' frames).
    if (superview_ && this->frame() != old) {
        superview_->setNeedsLayout();
    }
}

std::string View::layoutDebugName() const {
    return identifier_.empty() ? std::string("View") : identifier_;
}

// ---- drawing

void View::setNeedsDisplay() {
    layer_->setNeedsDisplay();
}

void View::drawLayer(const Layer&, gfx::Canvas& canvas) {
    draw(canvas, bounds());
}

// ---- touches

std::shared_ptr<View> View::hitTest(const gfx::Point& point, const Event* event) {
    // Checked ahead of the children, so hiding a view or switching off its interaction takes its
    // whole subtree out of hit testing.
    if (!userInteractionEnabled_ || isHidden() || alpha() < 0.01) {
        return nullptr;
    }
    if (!pointInside(point, event)) {
        return nullptr;
    }
    // Walked from the last subview to the first, so the one drawn on top gets the touch where
    // siblings overlap.
    const auto children = subviews_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // The layer's transform leads from the child to this view, so its inverse brings the point
        // down. For an untransformed child at (10, 20) with zero bounds origin, (15, 25) becomes
        // (5, 5). A transform without an inverse, such as a scale of zero, leaves no area to
        // touch.
        const auto inverse = (*it)->layer_->transformToSuperlayer().inverted();
        if (!inverse) {
            continue;
        }
        if (auto hit = (*it)->hitTest(inverse->apply(point), event)) {
            return hit;
        }
    }
    return sharedView();
}

bool View::pointInside(const gfx::Point& point, const Event*) const {
    return bounds().contains(point);
}

// An owning responder comes ahead of the superview, so events reach the view's controller first.
Responder* View::nextResponder() const {
    if (owningResponder_) {
        return owningResponder_;
    }
    return superview_;
}

// Fails outside a window, since the window is what records the first responder.
bool View::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) {
        return false;
    }
    Window* w = window();
    if (!w) {
        return false;
    }
    w->setFirstResponder(this);
    return true;
}

// Gives true even when this view was not the first responder; another view's role is left
// untouched.
bool View::resignFirstResponder() {
    if (Window* w = window(); w && w->firstResponder() == this) {
        w->setFirstResponder(nullptr);
    }
    return true;
}

bool View::isFirstResponder() const {
    Window* w = window();
    return w && w->firstResponder() == this;
}

// ---- coordinates

gfx::Point View::convertPoint(const gfx::Point& point, const View* to) const {
    // Goes up to the root and then down into the other view by the inverse of its path. Both views
    // need to share a root for the result to mean anything. If the other view's path cannot be
    // inverted, the point stays in root coordinates.
    const View* root = nullptr;
    const gfx::Point inRoot = toRootSpace(this, &root).apply(point);
    if (!to) {
        return inRoot;
    }
    const View* otherRoot = nullptr;
    const gfx::AffineTransform toOther = toRootSpace(to, &otherRoot);
    return toOther.inverted().value_or(gfx::AffineTransform()).apply(inRoot);
}

gfx::Point View::convertPointFrom(const gfx::Point& point, const View* from) const {
    const View* root = nullptr;
    const gfx::Point inRoot = from ? toRootSpace(from, &root).apply(point) : point;
    return toRootSpace(this, &root).inverted().value_or(gfx::AffineTransform()).apply(inRoot);
}

// Under rotation the result is the enclosing box, so converting a rectangle there and back can
// make it larger.
gfx::Rect View::convertRect(const gfx::Rect& rect, const View* to) const {
    return boundingBox(rect, [&](gfx::Point p) { return convertPoint(p, to); });
}

gfx::Rect View::convertRectFrom(const gfx::Rect& rect, const View* from) const {
    return boundingBox(rect, [&](gfx::Point p) { return convertPointFrom(p, from); });
}

gfx::EdgeInsets View::safeAreaInsets() const {
    const Window* w = window();
    if (!w) {
        return {};
    }
    // Compares this view's box with the window's safe area in window coordinates. With 40 covered
    // at the top, a view at y 10 that is 100 high gets a top inset of 30. One at y 0 that is only
    // 20 high gets 20, because an inset stops at the view's own size.
    const gfx::EdgeInsets insets = w->screenSafeAreaInsets();
    const gfx::Rect safe = w->bounds().inset(insets);
    const gfx::Rect r = convertRect(bounds(), nullptr);
    const auto clamp = [](double v, double limit) { return std::clamp(v, 0.0, std::max(0.0, limit)); };
    return {clamp(safe.minY() - r.minY(), r.height()), clamp(safe.minX() - r.minX(), r.width()),
            clamp(r.maxY() - safe.maxY(), r.height()), clamp(r.maxX() - safe.maxX(), r.width())};
}

// ---- rendering

std::optional<gfx::Image> View::renderToImage(double scale,
                                              std::optional<gfx::Rect> area,
                                              bool clipToBounds) const {
    // Pending layout is applied first so that the image shows current frames; the cast is needed
    // because layout changes the view. A negative scale is treated like 0 and gives the default
    // scale.
    const_cast<View*>(this)->layoutIfNeeded();
    const double s = scale > 0 ? scale : internal::LayerRenderer::defaultScale();
    return layer_->renderToImage(s, area, clipToBounds);
}

}  // namespace ui
