#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/SequenceChecker.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/web/ImageLoader.h"

namespace litehtml {
class document;
}

namespace gfx {
class Canvas;
}

namespace web {

namespace internal {
class DocumentContainer;
}

// One HTML page parsed, styled, laid out and drawn: the engine under the web view, usable without
// one (long screenshots, tests, benchmarks).
//
// litehtml parses the page and lays it out with the default style sheet (DefaultStyleSheet.h)
// under the page's own <style> rules; our container draws it with Cairo and Pango. Lengths are in
// points, one CSS pixel each, as a phone's web view counts them; text is measured as the rest of
// the platform measures it, so a page and a label agree on sizes.
//
// Nothing in a page runs: <script> elements and event attributes are ignored, and external style
// sheets are not fetched. Pictures come from data: URLs, which the page decodes itself, and from
// the ImageLoader for http and https; one that arrives after layout makes the page lay out again
// at the same width (on the next turn of the main run loop, once for any number of arrivals) and
// then calls the content-changed handler, so a view can redraw and resize its scroll area.
//
// Text in Chinese, Japanese, Thai and the other scripts written without spaces breaks into lines
// between characters or words (TextBreaking.h), which litehtml alone does not do.
//
// Made by make() and held by a shared_ptr; used on the main thread (the thread that made it).
class HtmlDocument : public std::enable_shared_from_this<HtmlDocument> {
public:
    struct Passkey {
    private:
        Passkey() = default;
        friend class HtmlDocument;
    };

    // Parses html. baseURL resolves the page's relative links and picture sources (a <base href>
    // in the page overrides it); empty for a page whose references are all absolute.
    [[nodiscard]] static std::shared_ptr<HtmlDocument>
    make(std::string html, std::string baseURL = {}, std::shared_ptr<ImageLoader> imageLoader = nullptr);

    HtmlDocument(Passkey, std::string html, std::string baseURL, std::shared_ptr<ImageLoader> imageLoader);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    // The base URL in effect (the page's <base href> resolved against the one given).
    [[nodiscard]] const std::string& baseURL() const;
    // The page's <title>, empty without one.
    [[nodiscard]] const std::string& title() const;
    [[nodiscard]] const std::string& html() const { return html_; }

    // Scales every font of the page (100 is the page's own sizes), as a browser's text-size setting
    // does: glyphs and the line boxes that depend on them grow, stated lengths (margins, widths,
    // a line-height in pixels) do not. Clamped to 50...500. Re-parses the page and lays it out
    // again at the same width.
    void setTextSizePercent(int percent);
    [[nodiscard]] int textSizePercent() const { return textSizePercent_; }

    // Lays the page out for a viewport width (points); viewportHeight is what "vh" units and media
    // queries on height see (the view's height; 0 when not known). Cheap to call again with the
    // same values.
    void layout(double width, double viewportHeight = 0);
    [[nodiscard]] bool isLaidOut() const { return laidOut_; }
    [[nodiscard]] double layoutWidth() const { return width_; }
    // The size of everything laid out: at least the layout width wide (more when the page holds
    // something wider), and as tall as the page. Zero before layout.
    [[nodiscard]] gfx::Size contentSize() const;
    [[nodiscard]] double contentHeight() const { return contentSize().height; }

    // Draws the part of the page inside `area` (page coordinates) with the page's top-left corner at
    // `origin` on the canvas. A view scrolled down by y draws area (0, y, width, height) at
    // (0, -y). Lays out at the canvas width first when layout() was never called.
    void draw(gfx::Canvas& canvas, gfx::Point origin, const gfx::Rect& area);
    // The whole laid-out content drawn into one image, over a background colour when one is given
    // (transparent otherwise). None before layout or for an empty page.
    [[nodiscard]] std::optional<gfx::Image> renderImage(double scale = 1,
                                                        std::optional<gfx::Color> background = std::nullopt);

    // The absolute URL of the link under point (page coordinates), if any: the href of the nearest
    // <a> around what was hit, resolved against the base URL. Any scheme is reported ("mailto:"
    // included); whether and how to open it is the navigation delegate's decision.
    [[nodiscard]] std::optional<std::string> linkAt(gfx::Point point) const;
    // Where the border box of the first element matching a CSS selector lies (page coordinates), for jumps to
    // fragments ("#notes", by id or by <a name>) and for tests. None before layout or without a match.
    [[nodiscard]] std::optional<gfx::Rect> frameOfElement(std::string_view selector) const;
    // Where the target of a fragment ("notes" from "#notes") lies: the element with that id, else
    // the <a> with that name.
    [[nodiscard]] std::optional<gfx::Rect> frameOfFragment(std::string_view fragment) const;

    // Absolute URLs of the pictures the page asked for, in document order, each once.
    [[nodiscard]] std::vector<std::string> imageURLs() const;
    // Pictures asked of the loader that have not arrived (or failed) yet.
    [[nodiscard]] std::size_t pendingImageCount() const;

    // Called after a late picture made the page lay out again.
    void setContentChangedHandler(std::function<void()> handler) { contentChanged_ = std::move(handler); }

private:
    void parse();
    void relayout();
    void imageArrived();

    std::string html_;
    std::string originalBaseURL_;
    std::unique_ptr<internal::DocumentContainer> container_;
    std::shared_ptr<litehtml::document> document_;
    int textSizePercent_ = 100;
    bool laidOut_ = false;
    double width_ = 0;
    double viewportHeight_ = 0;
    bool relayoutPosted_ = false;
    std::function<void()> contentChanged_;
    [[no_unique_address]] foundation::SequenceChecker sequenceChecker_;
};

}  // namespace web
