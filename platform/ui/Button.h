#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/AttributedText.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

enum class ButtonType { custom, system };
enum class ContentHorizontalAlignment { center, left, right, fill };
enum class ContentVerticalAlignment { center, top, bottom, fill };

// A control showing a title and an image, each chosen by state, over a background image.
//
// Per-state values (title, attributed title, title colour, image, background image) fall back as
// the platform's do: a state without its own value shows the value of the state without
// highlighted, then without selected, then of normal. The image and the title sit side by side,
// the image first, centred as a group in the content rectangle (the bounds inset by
// contentEdgeInsets); imageEdgeInsets and titleEdgeInsets then move or shrink each one's own
// rectangle. A custom button's title is white and its image darkens while highlighted; a system
// button's title takes the tint colour and fades while highlighted.
//
// The touch area may be larger than the bounds: hitTestOutset grows it on every side, and
// hitTestInsets (applied to the bounds, negative values grow) is tried when the outset does not
// take the point; a hidden button is never hit. Main thread only.
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::custom);
    explicit Button(const gfx::Rect& frame, ButtonType type = ButtonType::custom);

    [[nodiscard]] ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, ControlState state = ControlState::normal);
    [[nodiscard]] std::optional<std::string> title(ControlState state) const;
    void setAttributedTitle(std::optional<gfx::AttributedText> title,
                            ControlState state = ControlState::normal);
    [[nodiscard]] std::optional<gfx::AttributedText> attributedTitle(ControlState state) const;
    void setTitleColor(std::optional<gfx::Color> color, ControlState state = ControlState::normal);
    [[nodiscard]] gfx::Color titleColor(ControlState state) const;
    void setImage(std::optional<gfx::Image> image, ControlState state = ControlState::normal);
    [[nodiscard]] std::optional<gfx::Image> image(ControlState state) const;
    void setBackgroundImage(std::optional<gfx::Image> image, ControlState state = ControlState::normal);
    [[nodiscard]] std::optional<gfx::Image> backgroundImage(ControlState state) const;

    // What the current state shows.
    [[nodiscard]] std::optional<std::string> currentTitle() const { return title(state()); }
    [[nodiscard]] std::optional<gfx::Image> currentImage() const { return image(state()); }
    [[nodiscard]] std::optional<gfx::Image> currentBackgroundImage() const {
        return backgroundImage(state());
    }

    [[nodiscard]] const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    [[nodiscard]] const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    [[nodiscard]] const gfx::EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const gfx::EdgeInsets& insets);
    [[nodiscard]] const gfx::EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const gfx::EdgeInsets& insets);
    [[nodiscard]] const gfx::EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const gfx::EdgeInsets& insets);
    [[nodiscard]] ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontal_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    [[nodiscard]] ContentVerticalAlignment contentVerticalAlignment() const { return vertical_; }
    void setContentVerticalAlignment(ContentVerticalAlignment alignment);
    [[nodiscard]] bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool on);

    [[nodiscard]] double hitTestOutset() const { return hitTestOutset_; }
    void setHitTestOutset(double outset) { hitTestOutset_ = outset; }
    [[nodiscard]] const gfx::EdgeInsets& hitTestInsets() const { return hitTestInsets_; }
    void setHitTestInsets(const gfx::EdgeInsets& insets) { hitTestInsets_ = insets; }

    // Geometry the layout uses; override to place the parts differently.
    [[nodiscard]] virtual gfx::Rect contentRectForBounds(const gfx::Rect& bounds) const;
    [[nodiscard]] virtual gfx::Rect titleRectForContentRect(const gfx::Rect& content) const;
    [[nodiscard]] virtual gfx::Rect imageRectForContentRect(const gfx::Rect& content) const;

    [[nodiscard]] std::shared_ptr<View> hitTest(const gfx::Point& point, const Event* event) override;
    void layoutSubviews() override;
    [[nodiscard]] gfx::Size sizeThatFits(const gfx::Size& size) const override;
    [[nodiscard]] layout::IntrinsicSize intrinsicContentSize() const override;
    void tintColorDidChange() override { updateAppearance(); }

protected:
    void stateDidChange() override { updateAppearance(); }

private:
    template <typename T>
    using PerState = std::map<unsigned, T>;
    template <typename T>
    [[nodiscard]] static std::optional<T> lookup(const PerState<T>& values, ControlState state);

    void setUp();
    void updateAppearance();
    [[nodiscard]] gfx::Size titleSize() const;
    [[nodiscard]] gfx::Size imageSize() const;

    ButtonType type_;
    std::shared_ptr<ImageView> backgroundView_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
    PerState<std::string> titles_;
    PerState<gfx::AttributedText> attributedTitles_;
    PerState<gfx::Color> titleColors_;
    PerState<gfx::Image> images_;
    PerState<gfx::Image> backgroundImages_;
    gfx::EdgeInsets contentInsets_;
    gfx::EdgeInsets titleInsets_;
    gfx::EdgeInsets imageInsets_;
    ContentHorizontalAlignment horizontal_ = ContentHorizontalAlignment::center;
    ContentVerticalAlignment vertical_ = ContentVerticalAlignment::center;
    bool adjustsImageWhenHighlighted_ = true;
    double hitTestOutset_ = 0;
    gfx::EdgeInsets hitTestInsets_;
    // The darkened copy of the image shown while highlighted.
    std::optional<gfx::Image> darkenedSource_;
    std::optional<gfx::Image> darkened_;
};

}  // namespace ui
