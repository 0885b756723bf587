/*
 * Keeps a tree of layers with their geometry, look, masks and animations, and reports changes to
 * the host at the top of the tree. Property setters ignore equal values and otherwise call
 * changed(), which raises one of two version counters and then climbs to the host. Parents own
 * sublayers and masks through shared pointers, while the links back up are raw and must be cleared
 * whenever a layer is detached or destroyed. Animations do not alter the stored properties: run
 * loop entries drive their start and stop notifications, and presentation() applies them to a copy
 * through the current time.
 */
#include "platform/ui/Layer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/internal/LayerRenderer.h"
#include "platform/ui/internal/TransformParts.h"

namespace ui {

namespace {

// Only a double counts as a number here; for any other kind the result is empty.
std::optional<double> asNumber(const AnimationValue& v) {
    if (const auto* d = std::get_if<double>(&v)) {
        return *d;
    }
    return std::nullopt;
}

// Gives null when the value holds another kind, so setValueForKeyPath() can test the kind and
// fetch the value with the same call.
template <typename T>
const T* as(const AnimationValue& v) {
    return std::get_if<T>(&v);
}

}  // namespace

Layer::Layer() = default;

Layer::~Layer() {
    auto& t = tree_.value;
    // Queued start and stop entries are withdrawn along with the layer they belong to.
    for (auto& entry : t.animations) {
        cancelEntries(entry);
    }
    for (auto& sub : t.sublayers) {
        // Someone else may still hold a sublayer or the mask, and their links upward are raw
        // pointers that would dangle after this.
        sub->tree_.value.superlayer = nullptr;
    }
    if (t.mask) {
        t.mask->tree_.value.maskOwner = nullptr;
    }
}

std::shared_ptr<Layer> Layer::cloneProperties() const {
    return std::shared_ptr<Layer>(new Layer(*this));
}

// ---- change reporting

LayerHost* Layer::findHost() const {
    // Climbs through superlayers and, from the root of a mask's tree, on through the mask's owner.
    // Only the topmost layer's host is used; the result is null when that layer has none.
    const Layer* layer = this;
    for (;;) {
        const Tree& t = layer->tree_.value;
        if (t.superlayer) {
            layer = t.superlayer;
        } else if (t.maskOwner) {
            layer = t.maskOwner;
        } else {
            return t.host;
        }
    }
}

void Layer::changed(Change change) {
    // Each call raises just one counter. A setter that affects both the layer's own content and
    // its composition therefore calls changed() twice.
    if (change == Change::content) {
        ++contentVersion_;
    } else {
        ++version_;
    }
    // A mask is drawn as part of its owner: anything in it changes the owner's composite.
    for (Layer* layer = this; layer; layer = layer->tree_.value.superlayer) {
        if (Layer* owner = layer->tree_.value.maskOwner) {
            // The owner repeats the whole process from its own place, including masks further up,
            // and informs the host in the end. Returning here keeps the host from being told twice
            // for one change.
            owner->changed(Change::layout);
            return;
        }
    }
    // A tree without a host still has its versions raised, but nobody is notified.
    if (LayerHost* host = findHost()) {
        host->layerTreeDidChange();
    }
}

void Layer::setNeedsDisplay() {
    changed(Change::content);
}

// ---- geometry

void Layer::setBounds(const gfx::Rect& bounds) {
    if (bounds == bounds_) {
        return;
    }
    // Moving only the bounds origin, as scrolling does, leaves the content version alone. Going
    // from (0, 0, 100, 50) to (0, 30, 100, 50) raises version_ only, while a new size raises both
    // counters.
    const bool resized = bounds.size != bounds_.size;
    bounds_ = bounds;
    changed(resized ? Change::content : Change::layout);
    if (resized) {
        changed(Change::layout);
    }
}

void Layer::setPosition(const gfx::Point& position) {
    if (position == position_) {
        return;
    }
    position_ = position;
    changed(Change::layout);
}

void Layer::setAnchorPoint(const gfx::Point& anchor) {
    if (anchor == anchorPoint_) {
        return;
    }
    anchorPoint_ = anchor;
    changed(Change::layout);
}

void Layer::setTransform(const gfx::AffineTransform& transform) {
    if (transform == transform_) {
        return;
    }
    transform_ = transform;
    changed(Change::layout);
}

// Moves the anchor point to the origin, applies the transform there, then moves the result to
// position_, so scaling and rotation happen around the anchor. With bounds (0, 0, 100, 50), anchor
// (0.5, 0.5), position (200, 100) and a scale of 2, the corner (0, 0) goes to (-50, -25), then
// (-100, -50), then (100, 50).
gfx::AffineTransform Layer::transformToSuperlayer() const {
    const double ax = anchorPoint_.x * bounds_.width();
    const double ay = anchorPoint_.y * bounds_.height();
    return gfx::AffineTransform::translation(-ax - bounds_.x(), -ay - bounds_.y())
        .concatenating(transform_)
        .concatenating(gfx::AffineTransform::translation(position_.x, position_.y));
}

gfx::Rect Layer::frame() const {
    const gfx::Rect local(bounds_.x(), bounds_.y(), bounds_.width(), bounds_.height());
    // Without a transform the frame follows directly from position, anchor and size, and its size
    // is exactly that of the bounds.
    if (transform_.isIdentity()) {
        return gfx::Rect(position_.x - anchorPoint_.x * bounds_.width(),
                         position_.y - anchorPoint_.y * bounds_.height(), bounds_.width(), bounds_.height());
    }
    return transformToSuperlayer().apply(local);
}

// Stores no frame of its own but derives position and bounds size from it. With anchor (0.5, 0.5),
// the frame (10, 20, 100, 40) gives position (60, 40) and size 100 by 40. The bounds origin is
// kept, so a scrolled layer stays scrolled, and a null rectangle counts as an empty one at the
// origin.
void Layer::setFrame(const gfx::Rect& frame) {
    const gfx::Rect f = frame.isNull() ? gfx::Rect() : frame;
    setPosition({f.x() + anchorPoint_.x * f.width(), f.y() + anchorPoint_.y * f.height()});
    setBounds(gfx::Rect(bounds_.origin, f.size));
}

void Layer::setZPosition(double z) {
    if (z == zPosition_) {
        return;
    }
    // The order of the sublayers array is not touched; only the stored value changes.
    zPosition_ = z;
    changed(Change::layout);
}

// ---- look

void Layer::setHidden(bool hidden) {
    if (hidden == hidden_) {
        return;
    }
    hidden_ = hidden;
    changed(Change::layout);
}

void Layer::setOpacity(double opacity) {
    if (opacity == opacity_) {
        return;
    }
    opacity_ = opacity;
    changed(Change::layout);
}

void Layer::setBackgroundColor(std::optional<gfx::Color> color) {
    if (color == backgroundColor_) {
        return;
    }
    backgroundColor_ = color;
    changed(Change::content);
}

void Layer::setCornerRadius(double radius) {
    if (radius == cornerRadius_) {
        return;
    }
    cornerRadius_ = radius;
    // The radius counts both for the layer's own content and for how it is composed, so both
    // counters go up.
    changed(Change::content);
    changed(Change::layout);
}

void Layer::setMaskedCorners(gfx::RectCorner corners) {
    if (corners == maskedCorners_) {
        return;
    }
    maskedCorners_ = corners;
    changed(Change::content);
    changed(Change::layout);
}

void Layer::setMasksToBounds(bool masks) {
    if (masks == masksToBounds_) {
        return;
    }
    masksToBounds_ = masks;
    changed(Change::content);
    changed(Change::layout);
}

void Layer::setBorderWidth(double width) {
    if (width == borderWidth_) {
        return;
    }
    borderWidth_ = width;
    changed(Change::layout);
}

void Layer::setBorderColor(const gfx::Color& color) {
    if (color == borderColor_) {
        return;
    }
    borderColor_ = color;
    changed(Change::layout);
}

void Layer::setShadowColor(const gfx::Color& color) {
    if (color == shadowColor_) {
        return;
    }
    shadowColor_ = color;
    changed(Change::layout);
}

void Layer::setShadowOpacity(double opacity) {
    if (opacity == shadowOpacity_) {
        return;
    }
    shadowOpacity_ = opacity;
    changed(Change::layout);
}

void Layer::setShadowOffset(const gfx::Size& offset) {
    if (offset == shadowOffset_) {
        return;
    }
    shadowOffset_ = offset;
    changed(Change::layout);
}

void Layer::setShadowRadius(double radius) {
    if (radius == shadowRadius_) {
        return;
    }
    shadowRadius_ = radius;
    changed(Change::layout);
}

void Layer::setShadowPath(std::optional<gfx::Path> path) {
    if (path == shadowPath_) {
        return;
    }
    shadowPath_ = std::move(path);
    changed(Change::layout);
}

void Layer::setContents(std::optional<gfx::Image> image) {
    if (!image && !contents_) {
        return;
    }
    // Images count as equal when they share a bitmap and agree in scale, orientation and cap
    // insets. Setting the same image again, for instance while a cell is reused, then costs no new
    // content version.
    if (image && contents_ && image->sharesBitmapWith(*contents_) && image->scale() == contents_->scale() &&
        image->orientation() == contents_->orientation() && image->capInsets() == contents_->capInsets()) {
        return;
    }
    contents_ = std::move(image);
    changed(Change::content);
}

void Layer::setContentsGravity(gfx::ContentMode gravity) {
    if (gravity == contentsGravity_) {
        return;
    }
    contentsGravity_ = gravity;
    changed(Change::content);
}

void Layer::setShouldRasterize(bool on) {
    if (on == shouldRasterize_) {
        return;
    }
    shouldRasterize_ = on;
    changed(Change::layout);
}

// ---- tree

void Layer::attachSublayer(std::shared_ptr<Layer>& layer, std::size_t index) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // A layer may not be put inside itself or one of its own descendants, since that would close a
    // loop in the tree and the climbs to the root would not end. Such a request, like a null
    // layer, is ignored.
    if (!layer || layer.get() == this || isDescendantOf(layer.get())) {
        return;
    }
    // Leaving the old parent or mask owner drops that side's reference, so one is held here until
    // the new parent has its own.
    std::shared_ptr<Layer> keep = layer;
    if (keep->tree_.value.maskOwner) {
        // A layer is either a sublayer or a mask, so its role as a mask ends first.
        keep->tree_.value.maskOwner->setMask(nullptr);
    }
    if (Layer* old = keep->tree_.value.superlayer) {
        // Moving inside the same parent: the index counts without the moved layer.
        auto& siblings = old->tree_.value.sublayers;
        auto it = std::find(siblings.begin(), siblings.end(), keep);
        // In [A, B, C], moving A to index 2 means placing it before C. Taking A out shifts C to
        // index 1, so the index drops to 1 and the result is [B, A, C].
        if (old == this && it != siblings.end() && static_cast<std::size_t>(it - siblings.begin()) < index) {
            --index;
        }
        keep->detachFromParent();
    }
    auto& subs = tree_.value.sublayers;
    // Clamped only after the removal above, because that may have shortened this very list.
    index = std::min(index, subs.size());
    subs.insert(subs.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->tree_.value.superlayer = this;
    changed(Change::layout);
}

void Layer::detachFromParent() {
    Layer* parent = tree_.value.superlayer;
    if (!parent) {
        return;
    }
    auto& siblings = parent->tree_.value.sublayers;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& l) { return l.get() == this; });
    // The parent's reference may be the last one. Holding it until the end keeps this layer alive
    // while its link is cleared.
    std::shared_ptr<Layer> keep;
    if (it != siblings.end()) {
        keep = *it;
        siblings.erase(it);
    }
    tree_.value.superlayer = nullptr;
    // The parent reports the change, as this layer no longer has a way up to the host.
    parent->changed(Change::layout);
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
    // An index past the end is clamped by attachSublayer(), so the layer lands on top even when it
    // is already a child here.
    attachSublayer(layer, tree_.value.sublayers.size() + 1);
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
    attachSublayer(layer, index);
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling) {
    const auto index = indexOfSublayer(sibling);
    // When sibling is not a child of this layer, the new layer goes on top of all the others.
    attachSublayer(layer, index ? *index + 1 : tree_.value.sublayers.size() + 1);
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling) {
    const auto index = indexOfSublayer(sibling);
    // When sibling is not a child of this layer, the new layer goes to the bottom.
    attachSublayer(layer, index ? *index : 0);
}

void Layer::replaceSublayer(const Layer* old, std::shared_ptr<Layer> replacement) {
    const auto index = indexOfSublayer(old);
    if (!index) {
        return;
    }
    // Keeps the old layer alive while it is being removed, as the list may hold the last reference
    // to it.
    std::shared_ptr<Layer> keep = tree_.value.sublayers[*index];
    keep->removeFromSuperlayer();
    // The old layer is already gone, so its index is the free place. In [R, X, old], replacing old
    // with R asks for index 2, which becomes 1 once R itself is taken out, giving [X, R].
    attachSublayer(replacement, *index);
}

void Layer::removeFromSuperlayer() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::shared_ptr<Layer> keep = weak_from_this().lock();
    detachFromParent();
}

// Empty for a layer that is not a direct child, and for null, since null is never inserted.
std::optional<std::size_t> Layer::indexOfSublayer(const Layer* layer) const {
    const auto& subs = tree_.value.sublayers;
    for (std::size_t i = 0; i < subs.size(); ++i) {
        if (subs[i].get() == layer) {
            return i;
        }
    }
    return std::nullopt;
}

// A layer counts as its own descendant. Only superlayer links are followed, not the link from a
// mask to its owner.
bool Layer::isDescendantOf(const Layer* ancestor) const {
    for (const Layer* l = this; l; l = l->tree_.value.superlayer) {
        if (l == ancestor) {
            return true;
        }
    }
    return false;
}

// For a layer inside a mask this is the mask's topmost layer, not the root of the tree the mask is
// applied to.
const Layer* Layer::rootLayer() const {
    const Layer* l = this;
    while (l->tree_.value.superlayer) {
        l = l->tree_.value.superlayer;
    }
    return l;
}

void Layer::setMask(std::shared_ptr<Layer> mask) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& t = tree_.value;
    if (mask == t.mask) {
        return;
    }
    if (t.mask) {
        // The old mask may live on elsewhere, and its changes must no longer reach this layer.
        t.mask->tree_.value.maskOwner = nullptr;
    }
    if (mask) {
        // A mask has no superlayer and just one owner, so it leaves its former place in either
        // role before its link is set to this layer.
        mask->removeFromSuperlayer();
        if (mask->tree_.value.maskOwner) {
            mask->tree_.value.maskOwner->setMask(nullptr);
        }
        mask->tree_.value.maskOwner = this;
    }
    t.mask = std::move(mask);
    changed(Change::layout);
}

// ---- coordinates

gfx::AffineTransform Layer::transformToAncestor(const Layer* ancestor) const {
    gfx::AffineTransform m;
    for (const Layer* l = this; l && l != ancestor; l = l->tree_.value.superlayer) {
        m = m.concatenating(l->transformToSuperlayer());
        if (!l->tree_.value.superlayer && ancestor) {
            break;
        }
    }
    return m;
}

gfx::Point Layer::convertPointTo(const gfx::Point& point, const Layer* layer) const {
    const Layer* root = rootLayer();
    const gfx::Point inRoot = transformToAncestor(root).apply(point);
    // The root's own position is not part of its bounds space.
    const gfx::AffineTransform rootSelf = root->transformToSuperlayer();
    const gfx::Point rootSpace = rootSelf.inverted().value_or(gfx::AffineTransform()).apply(inRoot);
    if (!layer) {
        return rootSpace;
    }
    const gfx::AffineTransform target =
        layer->transformToAncestor(root).concatenating(rootSelf.inverted().value_or(gfx::AffineTransform()));
    return target.inverted().value_or(gfx::AffineTransform()).apply(rootSpace);
}

gfx::Point Layer::convertPointFrom(const gfx::Point& point, const Layer* layer) const {
    if (!layer) {
        const Layer* root = rootLayer();
        return root->convertPointTo(point, this);
    }
    // Converting from another layer's space is that layer's conversion to this one.
    return layer->convertPointTo(point, this);
}

// Converts all four corners and returns the upright box around them, because a rotation can make
// any corner the outermost. A square of side 10 seen through a 45 degree turn yields a box of
// about 14.14 by 14.14, so converting back and forth can enlarge a rectangle.
gfx::Rect Layer::convertRectTo(const gfx::Rect& rect, const Layer* layer) const {
    const gfx::Point corners[4] = {{rect.minX(), rect.minY()},
                                   {rect.maxX(), rect.minY()},
                                   {rect.minX(), rect.maxY()},
                                   {rect.maxX(), rect.maxY()}};
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& c : corners) {
        const gfx::Point p = convertPointTo(c, layer);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return gfx::Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Layer::containsPoint(const gfx::Point& p) const {
    return bounds_.contains(p);
}

// ---- animations

void Layer::cancelEntries(AttachedAnimation& entry) {
    entry.startEntry.cancel();
    entry.stopEntry.cancel();
}

void Layer::addAnimation(const std::shared_ptr<const Animation>& animation, std::string key) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!animation) {
        return;
    }
    auto& t = tree_.value;
    if (key.empty()) {
        // The serial makes the generated key different for each unnamed animation, so they run
        // side by side instead of replacing one another.
        key = "animation#" + std::to_string(t.nextAnimationSerial);
    }
    // A key names at most one animation. The previous one leaves first and, if it was still
    // running, hears that it stopped unfinished.
    removeAnimation(key);

    AttachedAnimation entry;
    entry.key = key;
    // The layer keeps its own clone, so later changes to the caller's object have no effect on the
    // running animation.
    entry.animation = animation->clone();
    entry.serial = t.nextAnimationSerial++;
    const double now = currentMediaTime();
    // A begin time of 0 or less means now; a positive one is taken as a point in media time.
    entry.begin = animation->beginTime() > 0 ? animation->beginTime() : now;
    if (dynamic_cast<const Transition*>(animation.get())) {
        // A transition needs a picture of the layer and its sublayers as they are at this moment.
        // Changes made afterwards are not in it. The area is the extent of the whole subtree, so
        // parts outside the bounds are included.
        entry.snapshotRect = internal::LayerRenderer::subtreeExtent(*this);
        if (!entry.snapshotRect.isEmpty()) {
            entry.snapshot =
                renderToImage(internal::LayerRenderer::defaultScale(), entry.snapshotRect, false);
        }
    }

    // The queued blocks hold the layer weakly, so a waiting animation does not keep it alive. They
    // look the entry up by serial, because positions in the list shift and a key may be used again
    // by a newer animation.
    std::weak_ptr<Layer> weak = weak_from_this();
    const std::uint64_t serial = entry.serial;
    auto& loop = foundation::RunLoop::main();
    entry.startEntry = loop.postAt(entry.begin, [weak, serial] {
        if (auto layer = weak.lock()) {
            layer->startAnimation(serial);
        }
    });
    const double active = entry.animation->activeDuration();
    // An animation that runs without end gets no stop entry; it ends only when it is removed.
    // Otherwise a start at 10.0 with an active duration of 0.3 stops at 10.3.
    if (std::isfinite(active)) {
        entry.stopEntry = loop.postAt(entry.begin + active, [weak, serial] {
            if (auto layer = weak.lock()) {
                layer->finishAnimation(serial, true);
            }
        });
    }
    t.animations.push_back(std::move(entry));
    changed(Change::layout);
}

void Layer::startAnimation(std::uint64_t serial) {
    auto& list = tree_.value.animations;
    for (auto& entry : list) {
        if (entry.serial == serial) {
            entry.startEntry.detach();
            if (!entry.started) {
                entry.started = true;
                // The notification may add or remove animations, which can invalidate entry. The
                // animation is held separately and the loop is left right after the call.
                std::shared_ptr<const Animation> anim = entry.animation;
                anim->notifyDidStart();
            }
            return;
        }
    }
}

void Layer::finishAnimation(std::uint64_t serial, bool finished) {
    // The stop notification may release the last outside reference to this layer.
    std::shared_ptr<Layer> keep = weak_from_this().lock();
    auto& list = tree_.value.animations;
    auto it = std::find_if(list.begin(), list.end(), [serial](const auto& e) { return e.serial == serial; });
    if (it == list.end()) {
        return;
    }
    it->stopEntry.cancel();
    // What is needed later is copied out now, since erasing makes the iterator invalid.
    std::shared_ptr<const Animation> anim = it->animation;
    const bool wasStarted = it->started;
    it->started = true;
    it->startEntry.cancel();
    // An animation that is not removed on completion stays in the list, where presentation() goes
    // on applying it. Its stop entry is no longer pending, which tells removeAnimation() that the
    // stop has been reported.
    if (anim->isRemovedOnCompletion()) {
        list.erase(it);
    }
    changed(Change::layout);
    // If the stop arrives before the start entry has run, the start is reported first, so the
    // listener gets both in order. The notifications come last because they may change the list.
    if (!wasStarted) {
        anim->notifyDidStart();
    }
    anim->notifyDidStop(finished);
}

void Layer::removeAnimation(std::string_view key) {
    auto& list = tree_.value.animations;
    auto it = std::find_if(list.begin(), list.end(), [key](const auto& e) { return e.key == key; });
    if (it == list.end()) {
        return;
    }
    // An animation kept after its end has already reported its stop.
    const bool stillRunning = it->stopEntry.isPending() || !std::isfinite(it->animation->activeDuration());
    cancelEntries(*it);
    std::shared_ptr<const Animation> anim = it->animation;
    list.erase(it);
    changed(Change::layout);
    // The animation is already out of the list at this point, so the listener may add a new one
    // under the same key.
    if (stillRunning) {
        anim->notifyDidStop(false);
    }
}

void Layer::removeAllAnimations() {
    // The front is read afresh each time, because a stop notification may change the list. The key
    // is copied, as the entry that holds it is erased during the call.
    while (!tree_.value.animations.empty()) {
        const std::string key = tree_.value.animations.front().key;
        removeAnimation(key);
    }
}

std::shared_ptr<const Animation> Layer::animationForKey(std::string_view key) const {
    for (const auto& entry : tree_.value.animations) {
        if (entry.key == key) {
            return entry.animation;
        }
    }
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : tree_.value.animations) {
        keys.push_back(entry.key);
    }
    return keys;
}

// Builds the layer as it looks now: a copy of the stored properties with the animations applied in
// the order they were added, so a later one works on the result of the earlier ones. The copy is a
// snapshot in time and has to be requested again for a later moment.
std::shared_ptr<Layer> Layer::presentation() const {
    std::shared_ptr<Layer> copy = cloneProperties();
    const double now = currentMediaTime();
    for (const auto& entry : tree_.value.animations) {
        entry.animation->apply(now - entry.begin, *copy);
        // The picture was taken in addAnimation() and sits in the entry, so it is handed over here
        // unless the transition on the copy already has one.
        if (copy->transition_ && !copy->transition_->snapshot && entry.snapshot) {
            copy->transition_->snapshot = entry.snapshot;
            copy->transition_->snapshotRect = entry.snapshotRect;
        }
    }
    return copy;
}

std::shared_ptr<const Layer> Layer::presentationOrSelf() const {
    if (tree_.value.animations.empty()) {
        // Without animations the layer already is what is shown, so no copy is made.
        return shared_from_this();
    }
    return presentation();
}

// ---- key paths

std::optional<AnimationValue> Layer::valueForKeyPath(std::string_view k) const {
    using internal::TransformParts;
    if (k == "opacity") {
        return opacity_;
    }
    if (k == "position") {
        return position_;
    }
    if (k == "position.x") {
        return position_.x;
    }
    if (k == "position.y") {
        return position_.y;
    }
    if (k == "bounds") {
        return bounds_;
    }
    if (k == "bounds.size") {
        return bounds_.size;
    }
    if (k == "bounds.size.width") {
        return bounds_.width();
    }
    if (k == "bounds.size.height") {
        return bounds_.height();
    }
    if (k == "bounds.origin") {
        return bounds_.origin;
    }
    if (k == "bounds.origin.x") {
        return bounds_.x();
    }
    if (k == "bounds.origin.y") {
        return bounds_.y();
    }
    if (k == "anchorPoint") {
        return anchorPoint_;
    }
    if (k == "transform") {
        return transform_;
    }
    // Parts of the transform are not stored; they are worked out from the matrix on each request.
    if (k.substr(0, 10) == "transform.") {
        const TransformParts parts = TransformParts::of(transform_);
        if (k == "transform.rotation" || k == "transform.rotation.z") {
            return parts.rotation;
        }
        if (k == "transform.scale") {
            // One number has to stand for both axes, so it is their mean: scales of 2 and 1 give
            // 1.5. Writing this path sets both axes to the same value.
            return (parts.scaleX + parts.scaleY) / 2;
        }
        if (k == "transform.scale.x") {
            return parts.scaleX;
        }
        if (k == "transform.scale.y") {
            return parts.scaleY;
        }
        if (k == "transform.translation") {
            return gfx::Point{parts.translateX, parts.translateY};
        }
        if (k == "transform.translation.x") {
            return parts.translateX;
        }
        if (k == "transform.translation.y") {
            return parts.translateY;
        }
        return std::nullopt;
    }
    if (k == "backgroundColor") {
        // No background reads as the clear colour, so the path yields a colour in either case.
        return backgroundColor_.value_or(gfx::colors::clear);
    }
    if (k == "cornerRadius") {
        return cornerRadius_;
    }
    if (k == "borderWidth") {
        return borderWidth_;
    }
    if (k == "borderColor") {
        return borderColor_;
    }
    if (k == "shadowOpacity") {
        return shadowOpacity_;
    }
    if (k == "shadowRadius") {
        return shadowRadius_;
    }
    if (k == "shadowOffset") {
        return shadowOffset_;
    }
    if (k == "shadowColor") {
        return shadowColor_;
    }
    if (k == "shadowPath") {
        return shadowPath_ ? AnimationValue(*shadowPath_) : AnimationValue(gfx::Path());
    }
    if (k == "zPosition") {
        return zPosition_;
    }
    if (k == "hidden") {
        // Visibility is given as a number so that it fits the other values; setValueForKeyPath()
        // turns 0.5 and above back into hidden.
        return hidden_ ? 1.0 : 0.0;
    }
    if (k == "contents") {
        // Having no image is still an answer for a known path and is given as monostate, whereas
        // an empty result means that the path is unknown.
        return contents_ ? AnimationValue(*contents_) : AnimationValue(std::monostate{});
    }
    return std::nullopt;
}

// Each branch asks for both the path and a fitting kind of value. A mismatch, such as a point for
// "opacity", falls through to the end and returns false with nothing changed. Values go in through
// the ordinary setters, so equal ones are not reported as changes.
bool Layer::setValueForKeyPath(std::string_view k, const AnimationValue& v) {
    using internal::TransformParts;
    const std::optional<double> n = asNumber(v);
    if (k == "opacity" && n) {
        setOpacity(*n);
    } else if (k == "position" && as<gfx::Point>(v)) {
        setPosition(*as<gfx::Point>(v));
    } else if (k == "position.x" && n) {
        // A path to one component keeps the other: setting position.x to 30 on (10, 20) gives (30,
        // 20).
        setPosition({*n, position_.y});
    } else if (k == "position.y" && n) {
        setPosition({position_.x, *n});
    } else if (k == "bounds" && as<gfx::Rect>(v)) {
        setBounds(*as<gfx::Rect>(v));
    } else if (k == "bounds.size" && as<gfx::Size>(v)) {
        setBounds(gfx::Rect(bounds_.origin, *as<gfx::Size>(v)));
    } else if (k == "bounds.size.width" && n) {
        setBounds(gfx::Rect(bounds_.x(), bounds_.y(), *n, bounds_.height()));
    } else if (k == "bounds.size.height" && n) {
        setBounds(gfx::Rect(bounds_.x(), bounds_.y(), bounds_.width(), *n));
    } else if (k == "bounds.origin" && as<gfx::Point>(v)) {
        setBounds(gfx::Rect(*as<gfx::Point>(v), bounds_.size));
    } else if (k == "bounds.origin.x" && n) {
        setBounds(gfx::Rect(*n, bounds_.y(), bounds_.width(), bounds_.height()));
    } else if (k == "bounds.origin.y" && n) {
        setBounds(gfx::Rect(bounds_.x(), *n, bounds_.width(), bounds_.height()));
    } else if (k == "anchorPoint" && as<gfx::Point>(v)) {
        setAnchorPoint(*as<gfx::Point>(v));
    } else if (k == "transform" && as<gfx::AffineTransform>(v)) {
        setTransform(*as<gfx::AffineTransform>(v));
    } else if (k.substr(0, 10) == "transform.") {
        // The matrix is taken apart, one part is replaced and the whole is put together again, so
        // setting the rotation carries over the scale and translation found in the current
        // transform.
        TransformParts parts = TransformParts::of(transform_);
        if ((k == "transform.rotation" || k == "transform.rotation.z") && n) {
            parts.rotation = *n;
        } else if (k == "transform.scale" && n) {
            parts.scaleX = parts.scaleY = *n;
        } else if (k == "transform.scale.x" && n) {
            parts.scaleX = *n;
        } else if (k == "transform.scale.y" && n) {
            parts.scaleY = *n;
        } else if (k == "transform.translation" && as<gfx::Point>(v)) {
            parts.translateX = as<gfx::Point>(v)->x;
            parts.translateY = as<gfx::Point>(v)->y;
        } else if (k == "transform.translation.x" && n) {
            parts.translateX = *n;
        } else if (k == "transform.translation.y" && n) {
            parts.translateY = *n;
        } else {
            return false;
        }
        setTransform(parts.compose());
    } else if (k == "backgroundColor" && as<gfx::Color>(v)) {
        setBackgroundColor(*as<gfx::Color>(v));
    } else if (k == "cornerRadius" && n) {
        setCornerRadius(*n);
    } else if (k == "borderWidth" && n) {
        setBorderWidth(*n);
    } else if (k == "borderColor" && as<gfx::Color>(v)) {
        setBorderColor(*as<gfx::Color>(v));
    } else if (k == "shadowOpacity" && n) {
        setShadowOpacity(*n);
    } else if (k == "shadowRadius" && n) {
        setShadowRadius(*n);
    } else if (k == "shadowOffset" && as<gfx::Size>(v)) {
        setShadowOffset(*as<gfx::Size>(v));
    } else if (k == "shadowColor" && as<gfx::Color>(v)) {
        setShadowColor(*as<gfx::Color>(v));
    } else if (k == "shadowPath" && as<gfx::Path>(v)) {
        setShadowPath(*as<gfx::Path>(v));
    } else if (k == "zPosition" && n) {
        setZPosition(*n);
    } else if (k == "hidden" && n) {
        setHidden(*n >= 0.5);
    } else if (k == "contents") {
        if (const auto* image = as<gfx::Image>(v)) {
            setContents(*image);
        } else if (std::holds_alternative<std::monostate>(v)) {
            // Monostate is what valueForKeyPath() returns for a layer without an image, so writing
            // a value that was read earlier restores the empty state.
            setContents(std::nullopt);
        } else {
            return false;
        }
    } else {
        return false;
    }
    return true;
}

// ---- drawing

void Layer::drawInContext(gfx::Canvas& canvas) const {
    // The layer draws nothing of its own here; custom drawing comes from the delegate, if there is
    // one.
    if (delegate_) {
        delegate_->drawLayer(*this, canvas);
    }
}

bool Layer::drawsContent() const {
    return delegate_ && delegate_->drawsLayerContent(*this);
}

// Covers only what the layer itself shows: a background that is not fully transparent, an image,
// delegate drawing or a border. Sublayers and the shadow are not counted, and a layer that merely
// groups others returns the null rectangle.
gfx::Rect Layer::contentExtent() const {
    const bool visibleBackground = backgroundColor_ && backgroundColor_->alpha > 0;
    if (visibleBackground || contents_ || drawsContent() || borderWidth_ > 0) {
        return bounds_;
    }
    return gfx::Rect::null();
}

std::optional<gfx::Image> Layer::renderToImage(double scale,
                                               std::optional<gfx::Rect> area,
                                               bool clipToBounds) const {
    return internal::LayerRenderer::renderToImage(*this, scale, area, clipToBounds);
}

}  // namespace ui
