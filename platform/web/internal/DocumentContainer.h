#pragma once

#include <litehtml/litehtml.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/WeakFactory.h"
#include "platform/graphics/Image.h"
#include "platform/web/ImageLoader.h"

typedef struct _cairo cairo_t;

// litehtml's view of the outside world, on Cairo and Pango: fonts and text measured and drawn the
// way gfx::TextLayout does it (72 dpi, no hinting, so a CSS pixel is one point), backgrounds,
// borders, list markers, pictures, clipping, the viewport and the media features. It owns nothing
// of the document; HtmlDocument owns both. Used on the thread that made it.
namespace web::internal {

class DocumentContainer final : public litehtml::document_container {
public:
    struct Callbacks {
        // A picture arrived after layout: the document must lay out again.
        std::function<void()> imageArrived;
    };

    DocumentContainer(std::string baseURL, std::shared_ptr<ImageLoader> loader, Callbacks callbacks);
    ~DocumentContainer();

    void setTextScale(double scale) { textScale_ = scale; }
    void setViewport(int width, int height) {
        viewportWidth_ = width;
        viewportHeight_ = height;
    }

    [[nodiscard]] const std::string& baseURL() const { return baseURL_; }
    // Before a page is parsed again: its <base href> is applied anew.
    void resetBaseURL(std::string baseURL) { baseURL_ = std::move(baseURL); }
    [[nodiscard]] const std::string& title() const { return title_; }
    // Absolute URLs of the pictures the page asked for, in the order it asked, each once.
    [[nodiscard]] const std::vector<std::string>& imageURLs() const { return imageOrder_; }
    [[nodiscard]] std::size_t pendingImageCount() const;
    // The absolute URL of src resolved against baseurl (or the document's base when empty).
    [[nodiscard]] std::optional<std::string> resolve(const char* src, const char* baseurl) const;

    // The canvas every drawing call of one document::draw goes to.
    static litehtml::uint_ptr handleFor(cairo_t* cr) { return reinterpret_cast<litehtml::uint_ptr>(cr); }

    // litehtml::document_container
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName,
                                   int size,
                                   int weight,
                                   litehtml::font_style italic,
                                   unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc,
                   const litehtml::tchar_t* text,
                   litehtml::uint_ptr hFont,
                   litehtml::web_color color,
                   const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src,
                    const litehtml::tchar_t* baseurl,
                    bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src,
                        const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc,
                      const litehtml::borders& borders,
                      const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text,
                    const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos,
                  const litehtml::border_radiuses& bdr_radius,
                  bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(
        const litehtml::tchar_t* tag_name,
        const litehtml::string_map& attributes,
        const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    void split_text(const char* text,
                    const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;

private:
    struct Font;
    struct Clip {
        litehtml::position box;
        litehtml::border_radiuses radii;
    };
    enum class ImageState { loading, ready, failed };
    struct ImageEntry {
        ImageState state = ImageState::loading;
        std::optional<gfx::Image> image;
    };

    void applyClips(cairo_t* cr) const;
    [[nodiscard]] const gfx::Image* readyImage(const char* src, const char* baseurl) const;
    void imageDidArrive(const std::string& url, std::optional<gfx::Image> image);

    std::string baseURL_;
    std::string title_;
    std::shared_ptr<ImageLoader> loader_;
    Callbacks callbacks_;
    double textScale_ = 1;
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;
    std::map<litehtml::uint_ptr, std::unique_ptr<Font>> fonts_;
    std::vector<Clip> clips_;
    std::map<std::string, ImageEntry> images_;
    std::vector<std::string> imageOrder_;
    [[no_unique_address]] foundation::SequenceChecker sequenceChecker_;
    // Late image arrivals find nothing to update once the container is gone.
    foundation::WeakFactory<DocumentContainer> weakFactory_{this};
};

}  // namespace web::internal
