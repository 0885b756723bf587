/*
 * Turns HTML text into a litehtml document, lays it out for a width, draws it through Cairo and
 * answers questions about links, frames and pictures. The source text is kept, because a new text
 * size means parsing again from the start. Control runs from parse() in the constructor to
 * layout(), and from there to drawing and lookups; laidOut_ is the gate that makes sizes, links
 * and frames come back empty until a layout has happened. Pictures that arrive late enter through
 * imageArrived(), which posts one relayout to the main run loop.
 */
#include "platform/web/HtmlDocument.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/graphics/Canvas.h"
#include "platform/web/DefaultStyleSheet.h"
#include "platform/web/URLResolver.h"
#include "platform/web/internal/DocumentContainer.h"

namespace web {

namespace {

// The default style sheet, parsed once per thread (litehtml's context is not shared between threads).
litehtml::context& styleContext() {
    // The lambda runs on a thread's first call; later calls on that thread return the same context
    // with the sheet already loaded.
    thread_local litehtml::context context = [] {
        litehtml::context made;
        // load_master_stylesheet() takes a C string, and a string_view does not promise a
        // terminator, hence the copy.
        const std::string sheet(defaultStyleSheet());
        made.load_master_stylesheet(sheet.c_str());
        return made;
    }();
    return context;
}

// Converts points to litehtml's whole pixels, rounding down so that the page never gets more room
// than the view has: 375.9 becomes 375. Negative, NaN and infinite values give 0, and the cap of
// 1.0e7 keeps the cast within int, since casting an out-of-range double is undefined.
int toLength(double points) {
    if (!std::isfinite(points) || points <= 0) {
        return 0;
    }
    return static_cast<int>(std::min(std::floor(points), 1.0e7));
}

bool isAnchor(const litehtml::element::ptr& element) {
    const char* tag = element->get_tagName();
    // The null test must come first: building a string_view from a null pointer is undefined.
    return tag != nullptr && (std::string_view(tag) == "a");
}

// Keeps CSS selectors made of the fragment's text from failing to parse: ids are matched through
// an attribute selector with the value quoted.
std::string quoted(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        // Backslashes are escaped as well as quotes, otherwise a value ending in a backslash would
        // swallow the closing quote. The text a"b comes out as "a\"b".
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace

// The document must be held by a shared_ptr, because imageArrived() relies on weak_from_this().
// make_shared needs a public constructor, so the Passkey, which only this class can create, keeps
// others from calling it.
std::shared_ptr<HtmlDocument> HtmlDocument::make(std::string html,
                                                 std::string baseURL,
                                                 std::shared_ptr<ImageLoader> imageLoader) {
    return std::make_shared<HtmlDocument>(Passkey{}, std::move(html), std::move(baseURL),
                                          std::move(imageLoader));
}

HtmlDocument::HtmlDocument(Passkey,
                           std::string html,
                           std::string baseURL,
                           std::shared_ptr<ImageLoader> imageLoader)
    : html_(std::move(html)), originalBaseURL_(baseURL) {
    // originalBaseURL_ has taken its copy in the initializer list by now, so baseURL can be moved
    // into the container below.
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    // The container outlives every litehtml document made on it: documents free their fonts
    // through it.
    container_ = std::make_unique<internal::DocumentContainer>(
        std::move(baseURL), std::move(imageLoader),
        internal::DocumentContainer::Callbacks{[this] { imageArrived(); }});
    parse();
}

// Releases the document while the container still exists. Declaring document_ after container_
// gives the same destruction order, so keep that order in the header too.
HtmlDocument::~HtmlDocument() {
    document_.reset();
}

// Starts over from html_. The base URL goes back to the one given to make(), because a <base href>
// from the previous parse may have replaced it and would otherwise be resolved against itself. The
// text scale (125 percent is 1.25) is set before the document is created, as fonts are requested
// from the container while styles are computed.
void HtmlDocument::parse() {
    document_.reset();
    container_->resetBaseURL(originalBaseURL_);
    container_->setTextScale(textSizePercent_ / 100.0);
    document_ = litehtml::document::createFromUTF8(html_.c_str(), container_.get(), &styleContext());
}

const std::string& HtmlDocument::baseURL() const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    return container_->baseURL();
}

const std::string& HtmlDocument::title() const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    return container_->title();
}

void HtmlDocument::setTextSizePercent(int percent) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    // Clamping comes before the comparison, so asking for 600 when the size is already 500 does
    // not parse again.
    percent = std::clamp(percent, 50, 500);
    if (percent == textSizePercent_) {
        return;
    }
    textSizePercent_ = percent;
    parse();
    if (laidOut_) {
        // Without clearing the flag, layout() would see an unchanged size and return, leaving the
        // newly parsed document without a layout.
        laidOut_ = false;
        layout(width_, viewportHeight_);
    }
}

void HtmlDocument::layout(double width, double viewportHeight) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    if (!document_) {
        return;
    }
    if (laidOut_ && width == width_ && viewportHeight == viewportHeight_) {
        return;
    }
    width_ = std::max(0.0, std::isfinite(width) ? width : 0.0);
    viewportHeight_ = std::max(0.0, std::isfinite(viewportHeight) ? viewportHeight : 0.0);
    // The order matters: the container must know the new viewport before media_changed() evaluates
    // the media queries again, and render() must come after the rules that apply are settled.
    container_->setViewport(toLength(width_), toLength(viewportHeight_));
    document_->media_changed();
    document_->render(toLength(width_));
    laidOut_ = true;
}

// Skips the viewport and media queries, which a new picture does not change. Before the first
// layout there is nothing to redo.
void HtmlDocument::relayout() {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    if (!laidOut_ || !document_) {
        return;
    }
    document_->render(toLength(width_));
}

gfx::Size HtmlDocument::contentSize() const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    if (!laidOut_ || !document_) {
        return {};
    }
    // width_ keeps its fraction although litehtml was given whole pixels. Laid out at 375.5, a
    // narrow page reports 375.5 and one holding a 500-wide table reports 500.
    return gfx::Size{std::max<double>(document_->width(), width_), static_cast<double>(document_->height())};
}

void HtmlDocument::draw(gfx::Canvas& canvas, gfx::Point origin, const gfx::Rect& area) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    if (!document_) {
        return;
    }
    if (!laidOut_) {
        layout(canvas.size().width, canvas.size().height);
    }
    cairo_t* cr = canvas.cairoContext();
    if (cr == nullptr || area.isEmpty()) {
        return;
    }
    cairo_save(cr);
    // Translating before adding the clip rectangle lets area stay in page coordinates. The save
    // and restore around it keep both from leaking into the caller's later drawing.
    cairo_translate(cr, origin.x, origin.y);
    cairo_rectangle(cr, area.origin.x, area.origin.y, area.size.width, area.size.height);
    cairo_clip(cr);
    // Edges are rounded outwards so that partly covered pixels are still drawn: x from 10.4 to
    // 30.6 becomes left 10, width 31 - 10 = 21. The Cairo clip above still cuts at the exact
    // edges.
    const int left = static_cast<int>(std::floor(area.origin.x));
    const int top = static_cast<int>(std::floor(area.origin.y));
    litehtml::position clip(left, top, static_cast<int>(std::ceil(area.maxX())) - left,
                            static_cast<int>(std::ceil(area.maxY())) - top);
    document_->draw(internal::DocumentContainer::handleFor(cr), 0, 0, &clip);
    cairo_restore(cr);
}

std::optional<gfx::Image> HtmlDocument::renderImage(double scale, std::optional<gfx::Color> background) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    // contentSize() is zero before layout, so this also rejects a page not yet laid out, and
    // draw() below never has to lay out by itself.
    const gfx::Size size = contentSize();
    if (size.width <= 0 || size.height <= 0) {
        return std::nullopt;
    }
    return gfx::Image::render(size, scale, [&](gfx::Canvas& canvas) {
        if (background) {
            canvas.fill(*background);
        }
        draw(canvas, {0, 0}, gfx::Rect({0, 0}, size));
    });
}

std::optional<std::string> HtmlDocument::linkAt(gfx::Point point) const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    if (!laidOut_ || !document_ || !document_->root()) {
        return std::nullopt;
    }
    // floor, not a plain cast, which would turn -0.5 into 0 and hit the page from just outside its
    // edge.
    const int x = static_cast<int>(std::floor(point.x));
    const int y = static_cast<int>(std::floor(point.y));
    for (litehtml::element::ptr element = document_->root()->get_element_by_point(x, y, x, y); element;
         element = element->parent()) {
        if (!isAnchor(element)) {
            continue;
        }
        const char* href = element->get_attr("href");
        // An <a> without href is just a named target, so the search goes on to its ancestors.
        if (href == nullptr) {
            continue;
        }
        return resolveURL(container_->baseURL(), href);
    }
    return std::nullopt;
}

std::optional<gfx::Rect> HtmlDocument::frameOfElement(std::string_view selector) const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    if (!laidOut_ || !document_ || !document_->root()) {
        return std::nullopt;
    }
    litehtml::element::ptr element = document_->root()->select_one(std::string(selector));
    if (!element) {
        return std::nullopt;
    }
    const litehtml::position placement = element->get_placement();
    if (placement.width > 0 && placement.height > 0) {
        // The placement is the content box; a frame is the border box, as a page's script sees
        // an element's bounding rectangle.
        const litehtml::margins padding = element->get_paddings();
        const litehtml::margins border = element->get_borders();
        const double left = padding.left + border.left;
        const double top = padding.top + border.top;
        // With content of 100 x 20 at (50, 30), padding 4 and border 1 on each side, the frame is
        // (45, 25) sized 110 x 30.
        return gfx::Rect(placement.x - left, placement.y - top,
                         placement.width + left + padding.right + border.right,
                         placement.height + top + padding.bottom + border.bottom);
    }
    // An inline element has no box of its own, only the parts of its lines (relative to where
    // its placement starts): its frame is their bounding box.
    litehtml::position::vector boxes;
    element->get_inline_boxes(boxes);
    std::optional<gfx::Rect> bounds;
    for (const litehtml::position& box : boxes) {
        const gfx::Rect part(placement.x + box.x, placement.y + box.y, box.width, box.height);
        // For a placement at (10, 100), line parts (0, 0, 80, 18) and (0, 18, 40, 18) join into
        // (10, 100, 80, 36). With no parts, the bare placement is returned.
        bounds = bounds ? bounds->unionWith(part) : part;
    }
    return bounds.value_or(gfx::Rect(placement.x, placement.y, placement.width, placement.height));
}

std::optional<gfx::Rect> HtmlDocument::frameOfFragment(std::string_view fragment) const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    if (fragment.empty()) {
        return std::nullopt;
    }
    if (auto byId = frameOfElement("[id=" + quoted(fragment) + "]")) {
        return byId;
    }
    return frameOfElement("a[name=" + quoted(fragment) + "]");
}

std::vector<std::string> HtmlDocument::imageURLs() const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    return container_->imageURLs();
}

std::size_t HtmlDocument::pendingImageCount() const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    return container_->pendingImageCount();
}

void HtmlDocument::imageArrived() {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    // Several arrivals before the posted task runs share one relayout.
    if (relayoutPosted_) {
        return;
    }
    relayoutPosted_ = true;
    std::weak_ptr<HtmlDocument> weak = weak_from_this();
    foundation::RunLoop::main()
        .post([weak] {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            // Cleared before the relayout and the handler, so a picture arriving during either can
            // post another turn.
            self->relayoutPosted_ = false;
            self->relayout();
            if (self->contentChanged_) {
                // Called through a copy, since the handler may replace itself with
                // setContentChangedHandler() and would otherwise destroy the function that is
                // running.
                auto handler = self->contentChanged_;
                handler();
            }
        })
        .detach();
}

}  // namespace web
