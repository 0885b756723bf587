#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/AttributedText.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"

namespace ui {

// A label whose text has tappable ranges: terms-of-use links in a sentence, a name in a message.
//
// A range becomes tappable with addTapAction (by byte range or by the first occurrence of a piece
// of text); runs of the attributed text that carry a link attribute are tappable too when a link
// action is set. While a finger is on a range, the highlight style is laid over it (a grey
// background by default); lifting the finger on the same range runs its action, sliding off or a
// cancel runs nothing. Touches anywhere else pass through the label to the views below it, so a
// rich-text label in a cell still lets the cell be tapped. Ranges belong to the text they were
// added for: new text drops them. Main thread only.
class RichTextLabel : public Label {
public:
    using TapAction = std::function<void(RichTextLabel& label, TextRange range, const std::string& text)>;
    using LinkAction = std::function<void(RichTextLabel& label, const std::string& link, TextRange range)>;

    RichTextLabel();
    explicit RichTextLabel(const gfx::Rect& frame);

    void addTapAction(TextRange range,
                      TapAction action,
                      std::optional<gfx::TextStyle> highlight = defaultHighlight());
    // False when the text does not contain needle.
    bool addTapAction(std::string_view needle,
                      TapAction action,
                      std::optional<gfx::TextStyle> highlight = defaultHighlight());
    void removeAllTapActions();
    void setLinkAction(LinkAction action, std::optional<gfx::TextStyle> highlight = defaultHighlight());

    // The byte offset of the character drawn under a point (bounds coordinates), if any.
    [[nodiscard]] std::optional<std::size_t> characterIndexAtPoint(const gfx::Point& point) const;
    // The range being pressed now, if any.
    [[nodiscard]] std::optional<TextRange> highlightedRange() const;

    [[nodiscard]] static gfx::TextStyle defaultHighlight();

    // View
    [[nodiscard]] bool pointInside(const gfx::Point& point, const Event* event) const override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void drawText(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    struct Tappable {
        TextRange range;
        TapAction action;
        std::optional<gfx::TextStyle> highlight;
        std::string link;
    };

    void dropStaleActions() const;
    [[nodiscard]] std::optional<Tappable> tappableAt(const gfx::Point& point) const;
    void updateInteraction();

    mutable std::vector<Tappable> tappables_;
    LinkAction linkAction_;
    std::optional<gfx::TextStyle> linkHighlight_;
    // The text the ranges were added for.
    mutable std::string registeredFor_;
    std::optional<Tappable> pressed_;
    bool pressedInside_ = false;
};

}  // namespace ui
