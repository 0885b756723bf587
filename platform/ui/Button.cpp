/*
 * Keeps what a button shows in per-state maps and pushes the values for the current state into
 * three subviews: a background image, an image and a title label. A setter for a per-state value
 * stores it and calls updateAppearance, which resolves the state through lookup, fills the
 * subviews and asks for layout; state and tint changes take the same path. layoutSubviews then
 * places the parts with the rectangle methods, which rest on place. The title's size is read from
 * the label, not from the maps, so measuring depends on updateAppearance having run after a
 * change.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DispatchQueue.h"

namespace ui {

namespace {

unsigned key(ControlState state) {
    return static_cast<unsigned>(state);
}

// Keeps a value for one state, or with none forgets it.
template <typename Map, typename T>
void storeForState(Map& values, std::optional<T> value, ControlState state) {
    // An empty title still counts as a value: stored for selected, it ends the fallback there and
    // hides the label, whereas nullopt lets lookup go on to the normal title.
    if (value) {
        values.insert_or_assign(key(state), std::move(*value));
    } else {
        values.erase(key(state));
    }
}

// An inset that never turns a rectangle null (an empty part keeps its place).
gfx::Rect insetKeepingPlace(const gfx::Rect& r, const gfx::EdgeInsets& insets) {
    // The size is clamped but the origin is not: a width of 10 with horizontal insets of 16
    // becomes 0 instead of -6, still shifted by the left inset.
    return gfx::Rect(r.x() + insets.left, r.y() + insets.top, std::max(0.0, r.width() - insets.horizontal()),
                     std::max(0.0, r.height() - insets.vertical()));
}

}  // namespace

Button::Button(ButtonType type) : type_(type) {
    setUp();
}

Button::Button(const gfx::Rect& frame, ButtonType type) : Control(frame), type_(type) {
    setUp();
}

// Shared by both constructors, which set type_ in their initializer lists first because the last
// line here reads it.
void Button::setUp() {
    backgroundView_ = std::make_shared<ImageView>();
    imageView_ = std::make_shared<ImageView>();
    imageView_->setContentMode(ContentMode::center);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(gfx::Font::system(15));
    titleLabel_->setLineBreakMode(gfx::LineBreakMode::truncateMiddle);
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    // Added from back to front, so the title lies over the image and both lie over the background.
    // They start hidden and updateAppearance reveals those that have something to show.
    View::addSubview(backgroundView_);
    View::addSubview(imageView_);
    View::addSubview(titleLabel_);
    backgroundView_->setHidden(true);
    imageView_->setHidden(true);
    titleLabel_->setHidden(true);
    adjustsImageWhenHighlighted_ = type_ == ButtonType::custom;
}

// Returns the value of the first candidate state that has an entry, or nullopt when even normal
// has none.
template <typename T>
std::optional<T> Button::lookup(const PerState<T>& values, ControlState state) {
    const unsigned s = key(state);
    // Highlighted plus selected tries both together, then selected, then highlighted, then
    // neither. Other bits such as disabled survive these masks, so normal has to be listed on its
    // own at the end. Repeated candidates cost one more find and change nothing.
    const unsigned candidates[] = {s, s & ~key(ControlState::highlighted), s & ~key(ControlState::selected),
                                   s & ~(key(ControlState::highlighted) | key(ControlState::selected)),
                                   key(ControlState::normal)};
    for (unsigned c : candidates) {
        auto it = values.find(c);
        if (it != values.end()) {
            return it->second;
        }
    }
    return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    storeForState(titles_, std::move(title), state);
    updateAppearance();
}

std::optional<std::string> Button::title(ControlState state) const {
    // An attributed title found anywhere along the fallback beats a plain one, even a plain one
    // stored for exactly this state. updateAppearance chooses in the same order, so this matches
    // the label.
    if (auto attributed = lookup(attributedTitles_, state)) {
        return attributed->text();
    }
    return lookup(titles_, state);
}

void Button::setAttributedTitle(std::optional<gfx::AttributedText> title, ControlState state) {
    storeForState(attributedTitles_, std::move(title), state);
    updateAppearance();
}

std::optional<gfx::AttributedText> Button::attributedTitle(ControlState state) const {
    return lookup(attributedTitles_, state);
}

void Button::setTitleColor(std::optional<gfx::Color> color, ControlState state) {
    storeForState(titleColors_, std::move(color), state);
    updateAppearance();
}

// An explicit colour wins for both button types; the type decides only when lookup finds none.
gfx::Color Button::titleColor(ControlState state) const {
    if (auto c = lookup(titleColors_, state)) {
        return *c;
    }
    if (type_ == ButtonType::system) {
        const gfx::Color tint = hasState(state, ControlState::disabled) ? gfx::Color::gray(0.6) : tintColor();
        // Fading multiplies the alpha the colour already has: 1.0 becomes 0.2 and 0.5 becomes 0.1.
        // A state both disabled and highlighted fades the grey.
        return hasState(state, ControlState::highlighted) ? tint.withAlpha(tint.alpha * 0.2) : tint;
    }
    return gfx::colors::white;
}

void Button::setImage(std::optional<gfx::Image> image, ControlState state) {
    storeForState(images_, std::move(image), state);
    updateAppearance();
}

std::optional<gfx::Image> Button::image(ControlState state) const {
    return lookup(images_, state);
}

void Button::setBackgroundImage(std::optional<gfx::Image> image, ControlState state) {
    storeForState(backgroundImages_, std::move(image), state);
    updateAppearance();
}

std::optional<gfx::Image> Button::backgroundImage(ControlState state) const {
    return lookup(backgroundImages_, state);
}

void Button::setContentEdgeInsets(const gfx::EdgeInsets& insets) {
    contentInsets_ = insets;
    invalidateIntrinsicContentSize();
}

// Layout alone is enough here and for the image insets, because sizeThatFits counts neither of
// them.
void Button::setTitleEdgeInsets(const gfx::EdgeInsets& insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const gfx::EdgeInsets& insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    horizontal_ = alignment;
    setNeedsLayout();
}

void Button::setContentVerticalAlignment(ContentVerticalAlignment alignment) {
    vertical_ = alignment;
    setNeedsLayout();
}

void Button::setAdjustsImageWhenHighlighted(bool on) {
    adjustsImageWhenHighlighted_ = on;
    updateAppearance();
}

// Copies the values of the current state into the subviews. It has to run after a change to a map,
// the state or the tint, since the subviews hold the last values they were given.
void Button::updateAppearance() {
    const ControlState s = state();
    // Attributed text brings its own styling, so titleColor is applied to plain titles only.
    if (auto attributed = lookup(attributedTitles_, s)) {
        titleLabel_->setAttributedText(*attributed);
    } else {
        titleLabel_->setText(lookup(titles_, s).value_or(std::string()));
        titleLabel_->setTextColor(titleColor(s));
    }
    titleLabel_->setHidden(titleLabel_->text().empty());

    std::optional<gfx::Image> img = lookup(images_, s);
    // An image stored for exactly this state is shown untouched; one reached through the fallback
    // is darkened.
    if (img && isHighlighted() && adjustsImageWhenHighlighted_ && !images_.count(key(s))) {
        // The normal image, darkened, stands for a highlighted one that was not given.
        if (!darkened_ || !darkenedSource_ || !darkenedSource_->sharesBitmapWith(*img)) {
            const gfx::Image source = *img;
            darkenedSource_ = source;
            darkened_ = gfx::Image::render(source.size(), source.scale(), [&](gfx::Canvas& c) {
                c.drawImage(source, gfx::Rect({0, 0}, source.size()));
                // Source-atop confines the black to the pixels the image covers, so transparent
                // parts stay transparent. At 0.3 an opaque channel of 200 ends near 140.
                c.setBlendMode(gfx::BlendMode::sourceAtop);
                c.fill(gfx::colors::black.withAlpha(0.3));
            });
        }
        if (darkened_) {
            img = darkened_;
        }
    }
    imageView_->setImage(img);
    imageView_->setHidden(!img);
    std::optional<gfx::Image> background = lookup(backgroundImages_, s);
    backgroundView_->setImage(background);
    backgroundView_->setHidden(!background);
    // A new title or image may change the fitting size as well as the placement, so both are
    // invalidated.
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

gfx::Size Button::titleSize() const {
    if (titleLabel_->text().empty()) {
        return {};
    }
    return titleLabel_->sizeThatFits({0, 0});
}

gfx::Size Button::imageSize() const {
    const auto img = currentImage();
    return img ? img->size() : gfx::Size{};
}

gfx::Rect Button::contentRectForBounds(const gfx::Rect& bounds) const {
    return insetKeepingPlace(bounds, contentInsets_);
}

namespace {

struct Placement {
    gfx::Rect image;
    gfx::Rect title;
};

// Lays out image and title as one row. The image keeps its width and the title gives way: with
// content 100 wide, an image of 20 and a title of 120, the title is cut to 80.
Placement place(const gfx::Rect& content,
                gfx::Size image,
                gfx::Size title,
                ContentHorizontalAlignment h,
                ContentVerticalAlignment v) {
    title.width = std::min(title.width, std::max(0.0, content.width() - image.width));
    if (h == ContentHorizontalAlignment::fill) {
        title.width = std::max(0.0, content.width() - image.width);
    }
    // Centred in a width of 100, an image of 20 and a title of 40 form a group of 60, so the image
    // starts at 20 and the title at 40. Left and fill keep the start at the content's left edge.
    const double group = image.width + title.width;
    double x = content.x();
    switch (h) {
        case ContentHorizontalAlignment::center:
            x = content.x() + (content.width() - group) / 2;
            break;
        case ContentHorizontalAlignment::right:
            x = content.maxX() - group;
            break;
        default:
            break;
    }
    const auto yFor = [&](double height) {
        switch (v) {
            case ContentVerticalAlignment::top:
            case ContentVerticalAlignment::fill:
                return content.y();
            case ContentVerticalAlignment::bottom:
                return content.maxY() - height;
            default:
                return content.y() + (content.height() - height) / 2;
        }
    };
    // Has to come before the rectangles are built, as they take these heights.
    if (v == ContentVerticalAlignment::fill) {
        image.height = content.height();
        title.height = content.height();
    }
    return {gfx::Rect(x, yFor(image.height), image.width, image.height),
            gfx::Rect(x + image.width, yFor(title.height), title.width, title.height)};
}

}  // namespace

// Runs the whole placement, since the image's position depends on the title's width too. The
// insets are applied afterwards, so they leave the title where it is.
gfx::Rect Button::imageRectForContentRect(const gfx::Rect& content) const {
    return insetKeepingPlace(place(content, imageSize(), titleSize(), horizontal_, vertical_).image,
                             imageInsets_);
}

gfx::Rect Button::titleRectForContentRect(const gfx::Rect& content) const {
    return insetKeepingPlace(place(content, imageSize(), titleSize(), horizontal_, vertical_).title,
                             titleInsets_);
}

void Button::layoutSubviews() {
    Control::layoutSubviews();
    const gfx::Rect content = contentRectForBounds(bounds());
    // The background covers the full bounds; the content insets affect only the image and title.
    backgroundView_->setFrame(bounds());
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
}

// Ignores the proposed size. An image of 20 by 20 beside a title of 40 by 18 gives 60 by 20, plus
// the content insets.
gfx::Size Button::sizeThatFits(const gfx::Size&) const {
    const gfx::Size image = imageSize();
    const gfx::Size title = titleSize();
    if (image.width == 0 && title.width == 0) {
        // With neither image nor title, a background image sets the size by itself and the content
        // insets are not added.
        if (auto background = currentBackgroundImage()) {
            return background->size();
        }
        // An empty button still has the platform's default touch size.
        return {30 + contentInsets_.horizontal(), 34 + contentInsets_.vertical()};
    }
    return {image.width + title.width + contentInsets_.horizontal(),
            std::max(image.height, title.height) + contentInsets_.vertical()};
}

layout::IntrinsicSize Button::intrinsicContentSize() const {
    const gfx::Size s = sizeThatFits({});
    return {s.width, s.height};
}

// The normal hit test goes first, so the enlarged areas matter only for points it did not take.
std::shared_ptr<View> Button::hitTest(const gfx::Point& point, const Event* event) {
    std::shared_ptr<View> hit = Control::hitTest(point, event);
    if (isHidden() || hit) {
        return hit;
    }
    if (!isUserInteractionEnabled() || alpha() < 0.01) {
        return nullptr;
    }
    // Negative insets grow the bounds: with an outset of 10, a 40 by 20 button at the origin also
    // takes the point (-5, 25).
    if (hitTestOutset_ > 0 && bounds().insetBy(-hitTestOutset_, -hitTestOutset_).contains(point)) {
        return sharedView();
    }
    if (hitTestInsets_.isZero()) {
        return nullptr;
    }
    const gfx::Rect b = bounds();
    const gfx::Rect area(b.x() + hitTestInsets_.left, b.y() + hitTestInsets_.top,
                         b.width() - hitTestInsets_.horizontal(), b.height() - hitTestInsets_.vertical());
    return area.standardized().contains(point) ? sharedView() : nullptr;
}

}  // namespace ui
