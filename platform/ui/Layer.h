#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Animation.h"

namespace ui {

class Layer;
namespace internal {
class LayerRenderer;
class Compositor;
struct LayerRenderState;
}  // namespace internal

// Draws a layer's content: the view a layer belongs to.
class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;
    // Whether drawLayer draws anything; layers whose delegate draws nothing skip the raster.
    [[nodiscard]] virtual bool drawsLayerContent(const Layer& layer) const = 0;
    // Draws into the layer's bounds (the canvas's user space is the layer's own).
    virtual void drawLayer(const Layer& layer, gfx::Canvas& canvas) = 0;
};

// The window (or anything else at the root of a layer tree) hears of every change below it.
class LayerHost {
public:
    virtual ~LayerHost() = default;
    virtual void layerTreeDidChange() = 0;
};

// A rectangle of drawn content with geometry, a look and sublayers: the retained drawing tree under
// every view.
//
// Geometry: `bounds` is the layer's own coordinate space (its origin shifts the content, as a
// scroll offset does), `position` is where the `anchorPoint` (unit coordinates of the bounds,
// centre by default) sits in the superlayer, and `transform` turns the layer about its anchor.
// `frame` is derived from the three.
//
// Look, drawn in this order: the shadow, the background colour (rounded by cornerRadius on the
// corners in maskedCorners), the contents image placed by contentsGravity, what drawInContext
// (or the delegate) draws, the sublayers (sorted by zPosition, then in order), and the border on
// top. masksToBounds clips contents and sublayers to the rounded bounds; a mask layer, in the
// layer's coordinate space, shows the layer only where the mask is opaque. opacity applies to the
// layer and its sublayers as one group.
//
// Layers have no implicit animations: a changed property takes its new value at once. Keyed
// animations (Animation.h) change what is drawn, never the model values; presentation() gives the
// drawn values at the current clock time.
//
// Rendering keeps the layer's drawn content as a raster until something it shows changes; setters
// of geometry only move it. Ownership: a layer owns its sublayers and its mask; the superlayer and
// the delegate are raw back pointers cleared by their owners. Main thread only.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    Layer();
    virtual ~Layer();
    [[nodiscard]] static std::shared_ptr<Layer> make() { return std::make_shared<Layer>(); }

    // ---- geometry
    [[nodiscard]] const gfx::Rect& bounds() const { return bounds_; }
    void setBounds(const gfx::Rect& bounds);
    [[nodiscard]] const gfx::Point& position() const { return position_; }
    void setPosition(const gfx::Point& position);
    [[nodiscard]] const gfx::Point& anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(const gfx::Point& anchor);
    [[nodiscard]] const gfx::AffineTransform& transform() const { return transform_; }
    void setTransform(const gfx::AffineTransform& transform);
    // The bounding box of the transformed bounds in the superlayer. Setting it keeps the transform
    // and sets the position and the bounds' size (with a non-identity transform the frame is the
    // box of the turned rectangle, as on the platform).
    [[nodiscard]] gfx::Rect frame() const;
    void setFrame(const gfx::Rect& frame);
    [[nodiscard]] double zPosition() const { return zPosition_; }
    void setZPosition(double z);
    // Maps points of this layer's bounds space to its superlayer's space.
    [[nodiscard]] gfx::AffineTransform transformToSuperlayer() const;

    // ---- look
    [[nodiscard]] bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    [[nodiscard]] double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    [[nodiscard]] const std::optional<gfx::Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<gfx::Color> color);
    [[nodiscard]] double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    [[nodiscard]] gfx::RectCorner maskedCorners() const { return maskedCorners_; }
    void setMaskedCorners(gfx::RectCorner corners);
    [[nodiscard]] bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    [[nodiscard]] double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    [[nodiscard]] const gfx::Color& borderColor() const { return borderColor_; }
    void setBorderColor(const gfx::Color& color);

    [[nodiscard]] const gfx::Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(const gfx::Color& color);
    [[nodiscard]] double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity);
    [[nodiscard]] const gfx::Size& shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(const gfx::Size& offset);
    [[nodiscard]] double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius);
    // A shadow of this shape instead of the layer's drawn alpha: much cheaper, and cached.
    [[nodiscard]] const std::optional<gfx::Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<gfx::Path> path);
    [[nodiscard]] bool hasShadow() const { return shadowOpacity_ > 0 && shadowColor_.alpha > 0; }

    [[nodiscard]] const std::optional<gfx::Image>& contents() const { return contents_; }
    void setContents(std::optional<gfx::Image> image);
    [[nodiscard]] gfx::ContentMode contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(gfx::ContentMode gravity);
    // Draws the subtree once into a raster and reuses it while nothing below changes (a layer with
    // a shadow but no shadow path is rasterized this way too).
    [[nodiscard]] bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool on);
    // Accepted for compatibility: rasters are always made at the screen's scale.
    void setRasterizationScale(double) {}

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // ---- tree
    [[nodiscard]] Layer* superlayer() const { return tree_.value.superlayer; }
    [[nodiscard]] const std::vector<std::shared_ptr<Layer>>& sublayers() const {
        return tree_.value.sublayers;
    }
    void addSublayer(std::shared_ptr<Layer> layer);
    // Index past the end appends.
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    // A sibling that is not a sublayer of this layer appends (below: inserts at the front).
    void insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling);
    void insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling);
    void replaceSublayer(const Layer* old, std::shared_ptr<Layer> replacement);
    void removeFromSuperlayer();
    [[nodiscard]] std::optional<std::size_t> indexOfSublayer(const Layer* layer) const;
    [[nodiscard]] bool isDescendantOf(const Layer* ancestor) const;
    // The layer at the top of this tree.
    [[nodiscard]] const Layer* rootLayer() const;

    [[nodiscard]] const std::shared_ptr<Layer>& mask() const { return tree_.value.mask; }
    void setMask(std::shared_ptr<Layer> mask);

    void setDelegate(LayerDelegate* delegate) { delegate_ = delegate; }
    [[nodiscard]] LayerDelegate* delegate() const { return delegate_; }
    void setHost(LayerHost* host) { tree_.value.host = host; }

    // Asks for the content to be drawn again (a view's custom drawing changed).
    void setNeedsDisplay();
    // Accepted for compatibility; nothing is deferred.
    void displayIfNeeded() {}

    // Converts between this layer's bounds space and another layer's of the same tree (nullptr:
    // the root's).
    [[nodiscard]] gfx::Point convertPointTo(const gfx::Point& point, const Layer* layer) const;
    [[nodiscard]] gfx::Point convertPointFrom(const gfx::Point& point, const Layer* layer) const;
    [[nodiscard]] gfx::Rect convertRectTo(const gfx::Rect& rect, const Layer* layer) const;
    [[nodiscard]] gfx::AffineTransform transformToAncestor(const Layer* ancestor) const;
    // Whether the point (superlayer space) lies in the bounds.
    [[nodiscard]] bool containsPoint(const gfx::Point& pointInBounds) const;

    // ---- animations
    // Attaches a copy under key (an empty key gets a unique one); an animation already under that
    // key is removed first and hears finished = false.
    void addAnimation(const std::shared_ptr<const Animation>& animation, std::string key = {});
    void removeAnimation(std::string_view key);
    void removeAllAnimations();
    // The attached copy, or nullptr.
    [[nodiscard]] std::shared_ptr<const Animation> animationForKey(std::string_view key) const;
    [[nodiscard]] std::vector<std::string> animationKeys() const;
    [[nodiscard]] bool hasAnimations() const { return !tree_.value.animations.empty(); }

    // A copy of this layer's properties (no sublayers) with every attached animation applied at
    // the current clock time: what is on screen now.
    [[nodiscard]] std::shared_ptr<Layer> presentation() const;
    // The same copy when animations are attached, else this layer itself.
    [[nodiscard]] std::shared_ptr<const Layer> presentationOrSelf() const;

    // Key-value access by key path, as animations use it: "opacity", "position", "position.x",
    // "bounds", "bounds.size.width", "transform", "transform.rotation.z", "transform.scale",
    // "transform.translation.x", "backgroundColor", "cornerRadius", "borderWidth", "borderColor",
    // "shadowOpacity", "shadowRadius", "shadowOffset", "shadowColor", "zPosition", "hidden",
    // "contents", "anchorPoint"; subclasses add their own. Unknown paths give none / false.
    [[nodiscard]] virtual std::optional<AnimationValue> valueForKeyPath(std::string_view keyPath) const;
    virtual bool setValueForKeyPath(std::string_view keyPath, const AnimationValue& value);

    // Draws this layer's own content into its bounds space (background and contents excluded);
    // the base draws the delegate's content. Subclasses draw shapes, gradients, text.
    virtual void drawInContext(gfx::Canvas& canvas) const;
    // Whether drawInContext draws anything.
    [[nodiscard]] virtual bool drawsContent() const;
    // The area (bounds space) this layer's own drawing may cover; sublayers aside.
    [[nodiscard]] virtual gfx::Rect contentExtent() const;

    // Renders this layer and its sublayers into a new image of its bounds at scale. area (bounds
    // space) widens or narrows what is drawn, for content beyond the visible bounds (a long
    // screenshot); clipToBounds false ignores this layer's own masksToBounds for that.
    [[nodiscard]] std::optional<gfx::Image> renderToImage(double scale,
                                                          std::optional<gfx::Rect> area = std::nullopt,
                                                          bool clipToBounds = true) const;

    // Raised by every change of what the layer itself shows (content) and of anything else
    // (geometry, structure, composition); the renderer compares them between frames.
    [[nodiscard]] std::uint64_t contentVersion() const { return contentVersion_; }
    [[nodiscard]] std::uint64_t version() const { return version_; }

protected:
    // A copy of the properties for presentation(): tree, animations and caches are not copied.
    Layer(const Layer& other) = default;
    [[nodiscard]] virtual std::shared_ptr<Layer> cloneProperties() const;

    enum class Change { content, layout };
    // Every setter reports here. Content changes drop the raster; layout changes only move it.
    void changed(Change change);

private:
    friend class internal::LayerRenderer;
    friend class internal::Compositor;
    friend class Transition;

    // A member that a property copy leaves empty.
    template <typename T>
    struct Detached {
        T value{};
        Detached() = default;
        Detached(const Detached&) {}
        Detached& operator=(const Detached&) { return *this; }
    };

    struct AttachedAnimation {
        std::string key;
        std::shared_ptr<Animation> animation;
        double begin = 0;
        bool started = false;
        foundation::TaskHandle startEntry;
        foundation::TaskHandle stopEntry;
        // The subtree as it looked when a transition was added.
        std::optional<gfx::Image> snapshot;
        gfx::Rect snapshotRect;
        std::uint64_t serial = 0;
    };
    struct TransitionState {
        double progress = 0;
        int type = 0;
        int subtype = 0;
        std::optional<gfx::Image> snapshot;
        gfx::Rect snapshotRect;
    };

    void attachSublayer(std::shared_ptr<Layer>& layer, std::size_t index);
    void detachFromParent();
    void finishAnimation(std::uint64_t serial, bool finished);
    void startAnimation(std::uint64_t serial);
    static void cancelEntries(AttachedAnimation& entry);
    [[nodiscard]] LayerHost* findHost() const;

    gfx::Rect bounds_;
    gfx::Point position_;
    gfx::Point anchorPoint_{0.5, 0.5};
    gfx::AffineTransform transform_;
    double zPosition_ = 0;
    bool hidden_ = false;
    double opacity_ = 1;
    std::optional<gfx::Color> backgroundColor_;
    double cornerRadius_ = 0;
    gfx::RectCorner maskedCorners_ = gfx::RectCorner::allCorners;
    bool masksToBounds_ = false;
    double borderWidth_ = 0;
    gfx::Color borderColor_ = gfx::colors::black;
    gfx::Color shadowColor_ = gfx::colors::black;
    double shadowOpacity_ = 0;
    gfx::Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    std::optional<gfx::Path> shadowPath_;
    std::optional<gfx::Image> contents_;
    gfx::ContentMode contentsGravity_ = gfx::ContentMode::scaleToFill;
    bool shouldRasterize_ = false;
    std::string name_;
    std::optional<TransitionState> transition_;
    LayerDelegate* delegate_ = nullptr;
    std::uint64_t contentVersion_ = 1;
    std::uint64_t version_ = 1;

    struct Tree {
        Layer* superlayer = nullptr;
        std::vector<std::shared_ptr<Layer>> sublayers;
        std::shared_ptr<Layer> mask;
        Layer* maskOwner = nullptr;
        LayerHost* host = nullptr;
        std::vector<AttachedAnimation> animations;
        std::uint64_t nextAnimationSerial = 1;
    };
    Detached<Tree> tree_;
    // What the renderer keeps between frames (rasters, last frame's rectangles): a cache.
    mutable Detached<std::shared_ptr<internal::LayerRenderState>> renderState_;
};

}  // namespace ui
