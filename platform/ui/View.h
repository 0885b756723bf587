#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"
#include "platform/ui/layout/ConstraintMaker.h"
#include "platform/ui/layout/Engine.h"
#include "platform/ui/layout/LayoutItem.h"

namespace ui {

class Window;
class GestureRecognizer;

using gfx::ContentMode;

// What a view tells the responder that owns it (its view controller, see setOwningResponder) about
// its own layout pass and its moves into and out of a window.
class ViewOwnerHooks {
public:
    virtual ~ViewOwnerHooks() = default;
    virtual void ownedViewWillLayoutSubviews() {}
    virtual void ownedViewDidLayoutSubviews() {}
    virtual void ownedViewWillMoveToWindow(Window* newWindow) {}
    virtual void ownedViewDidMoveToWindow() {}
};

// How a view's frame follows its superview's size when the superview is resized by hand.
enum class AutoresizingMask : unsigned {
    none = 0,
    flexibleLeftMargin = 1 << 0,
    flexibleWidth = 1 << 1,
    flexibleRightMargin = 1 << 2,
    flexibleTopMargin = 1 << 3,
    flexibleHeight = 1 << 4,
    flexibleBottomMargin = 1 << 5,
};
constexpr AutoresizingMask operator|(AutoresizingMask a, AutoresizingMask b) {
    return static_cast<AutoresizingMask>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasFlag(AutoresizingMask set, AutoresizingMask flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

// Options of a view animation, with the platform's bit values: a curve (ease in-out by default),
// repetition, and for View::transition a kind of transition.
enum class AnimationOptions : unsigned {
    none = 0,
    layoutSubviews = 1u << 0,
    allowUserInteraction = 1u << 1,
    beginFromCurrentState = 1u << 2,
    repeat = 1u << 3,
    autoreverse = 1u << 4,
    overrideInheritedDuration = 1u << 5,
    overrideInheritedCurve = 1u << 6,
    allowAnimatedContent = 1u << 7,
    showHideTransitionViews = 1u << 8,
    curveEaseInOut = 0u << 16,
    curveEaseIn = 1u << 16,
    curveEaseOut = 2u << 16,
    curveLinear = 3u << 16,
    transitionNone = 0u << 20,
    transitionFlipFromLeft = 1u << 20,
    transitionFlipFromRight = 2u << 20,
    transitionCurlUp = 3u << 20,
    transitionCurlDown = 4u << 20,
    transitionCrossDissolve = 5u << 20,
    transitionFlipFromTop = 6u << 20,
    transitionFlipFromBottom = 7u << 20,
};
constexpr AnimationOptions operator|(AnimationOptions a, AnimationOptions b) {
    return static_cast<AnimationOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasOption(AnimationOptions set, AnimationOptions option) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(option)) == static_cast<unsigned>(option);
}

// A rectangular area of the screen that draws itself, holds subviews and handles touches.
//
// Every view is backed by a Layer that holds its geometry and look (frame, bounds, centre and
// transform, alpha, hidden, background colour, clipping); the view adds the tree of subviews, the
// touch handling of a Responder, layout, and the place of an item in the layout engine. Subview
// order is drawing order: the last subview is on top, and hit testing asks it first.
//
// Layout. setNeedsLayout() marks a view; layoutIfNeeded() solves the constraints of the process's
// one layout engine (see layoutEngine()), applies the solved frames of views laid out by
// constraints, and runs layoutSubviews() top-down on every marked view below, repeating while
// that changes frames or intrinsic sizes (a multi-line label's height follows its width). Views
// in a window are laid out before each frame; a resized view marks itself, and a view whose frame
// the constraints change marks its superview too, so the superview's layoutSubviews sees the
// frames of its subviews as they end up. makeConstraints() and
// its siblings describe constraints the way a declarative constraint helper does; the view's
// intrinsicContentSize() feeds them.
//
// Animation. Inside View::animate(...) a change of alpha, frame, bounds, centre, transform or
// background colour takes its new model value at once and adds an animation from the value on
// screen to it on the layer; so does a frame that a layout pass inside the block applies, which is
// how a changed constraint constant is animated (change it, then layoutIfNeeded() in the block).
// The completion runs when every animation of the block has ended, with finished = false when one
// was interrupted.
//
// Ownership: a view owns its subviews and its layer; the superview and the window are raw back
// pointers that the parent clears. Created with ui::make<View>(frame). Main thread only.
class View : public Responder, public LayerDelegate, public layout::LayoutItem {
public:
    View();
    explicit View(const gfx::Rect& frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    [[nodiscard]] Layer& layer() const { return *layer_; }
    [[nodiscard]] const std::shared_ptr<Layer>& layerPtr() const { return layer_; }
    [[nodiscard]] std::shared_ptr<View> sharedView() {
        return std::static_pointer_cast<View>(shared_from_this());
    }

    // ---- geometry
    [[nodiscard]] gfx::Rect frame() const { return layer_->frame(); }
    virtual void setFrame(const gfx::Rect& frame);
    [[nodiscard]] gfx::Rect bounds() const { return layer_->bounds(); }
    virtual void setBounds(const gfx::Rect& bounds);
    [[nodiscard]] gfx::Point center() const { return layer_->position(); }
    void setCenter(const gfx::Point& center);
    [[nodiscard]] gfx::AffineTransform transform() const { return layer_->transform(); }
    void setTransform(const gfx::AffineTransform& transform);

    // ---- look
    [[nodiscard]] double alpha() const { return layer_->opacity(); }
    void setAlpha(double alpha);
    [[nodiscard]] bool isHidden() const { return layer_->isHidden(); }
    virtual void setHidden(bool hidden);
    [[nodiscard]] std::optional<gfx::Color> backgroundColor() const { return layer_->backgroundColor(); }
    void setBackgroundColor(std::optional<gfx::Color> color);
    [[nodiscard]] bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    [[nodiscard]] bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    [[nodiscard]] ContentMode contentMode() const { return contentMode_; }
    virtual void setContentMode(ContentMode mode);
    // The colour template images and system controls take: this view's own, else its
    // superview's, else the system blue.
    [[nodiscard]] gfx::Color tintColor() const;
    void setTintColor(std::optional<gfx::Color> color);
    virtual void tintColorDidChange() {}
    [[nodiscard]] int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // This view or the first view below it (depth first, in subview order) with the tag.
    [[nodiscard]] std::shared_ptr<View> viewWithTag(int tag);
    [[nodiscard]] bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    [[nodiscard]] const std::string& accessibilityIdentifier() const { return identifier_; }
    void setAccessibilityIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    [[nodiscard]] AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }
    [[nodiscard]] bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }

    // ---- tree
    [[nodiscard]] View* superview() const { return superview_; }
    [[nodiscard]] const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    [[nodiscard]] Window* window() const;
    // Adding a view that has another superview moves it. Adding an ancestor is ignored.
    virtual void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void exchangeSubviews(std::size_t first, std::size_t second);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void removeFromSuperview();
    [[nodiscard]] bool isDescendantOfView(const View* view) const;

    // Tree hooks.
    virtual void willMoveToSuperview(View* newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) {}
    virtual void willRemoveSubview(View* subview) {}

    // ---- layout
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    [[nodiscard]] bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    // Called once a view from an interface file has all its outlets.
    virtual void awakeFromNib() {}
    // The size that fits best in `size`; the base gives the current size.
    [[nodiscard]] virtual gfx::Size sizeThatFits(const gfx::Size& size) const;
    // Resizes to sizeThatFits(current size), keeping the origin.
    void sizeToFit();
    [[nodiscard]] layout::IntrinsicSize intrinsicContentSize() const override { return {}; }
    void invalidateIntrinsicContentSize();

    // The process's one layout engine: every view of every tree takes part in it, so that screens
    // can be built and constrained before they reach a window.
    [[nodiscard]] static layout::Engine& layoutEngine();
    layout::MakeResult makeConstraints(const layout::Engine::MakerBlock& block);
    layout::MakeResult remakeConstraints(const layout::Engine::MakerBlock& block);
    layout::MakeResult updateConstraints(const layout::Engine::MakerBlock& block);
    // Constraints made for this view that are installed.
    [[nodiscard]] std::vector<layout::LayoutConstraint> constraints() const;
    void setTranslatesAutoresizingMaskIntoConstraints(bool on) { setTranslatesFrameIntoConstraints(on); }

    // ---- drawing
    // Views that draw override both: draw() paints `rect` (the bounds) in the view's own space.
    [[nodiscard]] virtual bool drawsContent() const { return false; }
    virtual void draw(gfx::Canvas& canvas, const gfx::Rect& rect) {}
    void setNeedsDisplay();

    // ---- touches
    // The deepest visible, interactive view under the point (this view's coordinates), or nullptr.
    // Hidden views, views with interaction off and views of alpha below 0.01 are skipped with
    // everything below them; a point outside this view's bounds finds nothing here.
    [[nodiscard]] virtual std::shared_ptr<View> hitTest(const gfx::Point& point, const Event* event);
    [[nodiscard]] virtual bool pointInside(const gfx::Point& point, const Event* event) const;
    // Gesture recognisers see the touches of this view and of the views inside it first (defined
    // with the recognisers, GestureRecognizer.cpp).
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    [[nodiscard]] const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return gestureRecognizers_;
    }

    // ---- coordinates (nullptr: the window's coordinates)
    [[nodiscard]] gfx::Point convertPoint(const gfx::Point& point, const View* to) const;
    [[nodiscard]] gfx::Point convertPointFrom(const gfx::Point& point, const View* from) const;
    [[nodiscard]] gfx::Rect convertRect(const gfx::Rect& rect, const View* to) const;
    [[nodiscard]] gfx::Rect convertRectFrom(const gfx::Rect& rect, const View* from) const;

    // The parts of the bounds that the window's bars and notch cover.
    [[nodiscard]] gfx::EdgeInsets safeAreaInsets() const override;

    // ---- rendering
    // This view and its subviews as an image (scale 0: the screen's). area (bounds space) may
    // reach beyond the bounds; clipToBounds false shows what this view's clipping would cut.
    [[nodiscard]] std::optional<gfx::Image> renderToImage(double scale = 0,
                                                          std::optional<gfx::Rect> area = {},
                                                          bool clipToBounds = true) const;

    // ---- view animations
    static void animate(double duration,
                        const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration,
                        double delay,
                        AnimationOptions options,
                        const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    static void animateWithSpring(double duration,
                                  double delay,
                                  double dampingRatio,
                                  double initialVelocity,
                                  AnimationOptions options,
                                  const std::function<void()>& animations,
                                  std::function<void(bool finished)> completion = {});
    // Shows the changes of `animations` to `view` as one transition (a cross-dissolve; the flip
    // and curl kinds are shown as a cross-dissolve too).
    static void transition(const std::shared_ptr<View>& view,
                           double duration,
                           AnimationOptions options,
                           const std::function<void()>& animations,
                           std::function<void(bool finished)> completion = {});
    static void performWithoutAnimation(const std::function<void()>& changes);
    [[nodiscard]] static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);
    // Whether changes made now are animated.
    [[nodiscard]] static bool isAnimating();

    // ---- the controller seam
    // The responder after this view in the chain, ahead of the superview (its view controller).
    void setOwningResponder(Responder* responder) { owningResponder_ = responder; }
    [[nodiscard]] Responder* owningResponder() const { return owningResponder_; }

    // Responder
    [[nodiscard]] Responder* nextResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    [[nodiscard]] bool isFirstResponder() const override;

    // LayoutItem
    [[nodiscard]] layout::LayoutItem* layoutParent() const override { return superview_; }
    [[nodiscard]] gfx::Rect layoutFrame() const override { return frame(); }
    void setLayoutFrame(const gfx::Rect& frame) override;
    [[nodiscard]] std::string layoutDebugName() const override;

    // LayerDelegate
    [[nodiscard]] bool drawsLayerContent(const Layer& layer) const override { return drawsContent(); }
    void drawLayer(const Layer& layer, gfx::Canvas& canvas) override;

protected:
    // For subclasses backed by another kind of layer (a gradient, a shape).
    View(std::shared_ptr<Layer> layer, const gfx::Rect& frame);
    // The window marks itself so that window() needs no cast.
    void markAsWindow() { isWindow_ = true; }
    // Called after the bounds size changed (before layoutSubviews runs).
    virtual void boundsSizeDidChange(const gfx::Size& oldSize) {}

private:
    friend class Window;

    void attach(std::shared_ptr<View>& view, std::size_t index);
    // Puts the layer of subviews_[index] between its neighbours' layers.
    void placeLayerOf(std::size_t index);
    void detachFromSuperview();
    void resizeSubviews(const gfx::Size& oldSize);
    void didResize(const gfx::Size& oldSize);
    bool layoutSubtree();
    void notifyWindowChange(Window* oldWindow, Window* newWindow, bool before);
    // Adds the view animation for a property when inside an animation block.
    void animateProperty(const char* keyPath, const AnimationValue& from, const AnimationValue& to);

    std::shared_ptr<Layer> layer_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
    Responder* owningResponder_ = nullptr;
    bool isWindow_ = false;
    bool needsLayout_ = true;
    bool userInteractionEnabled_ = true;
    bool autoresizesSubviews_ = true;
    bool opaque_ = false;
    int tag_ = 0;
    ContentMode contentMode_ = ContentMode::scaleToFill;
    AutoresizingMask autoresizingMask_ = AutoresizingMask::none;
    std::optional<gfx::Color> tintColor_;
    std::string identifier_;
};

}  // namespace ui
