#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"

// The app's additions to image views: an image given by its localisation key, so that screens can
// show a picture per language, and an image loaded from an address with retries.
//
// Main thread only.
class ImageViewExtension {
public:
    ImageViewExtension() = delete;

    // The table of the image names per language.
    static constexpr std::string_view kImageTable = "Image";

    // Looks the key up once, now, in the table "Image" (localizedString, the key itself as the
    // default) and stores the looked-up text on the image view; unless that is the key itself (no
    // translation), the view shows the app image of that name (no image when the app has none).
    static void setLocalizableKey(ui::ImageView& imageView, std::string_view key);
    // The text the last setLocalizableKey looked up, or "" when none was set.
    [[nodiscard]] static std::string localizableKey(const ui::ImageView& imageView);

    // The address an image view is meant to show, attached to the view (screens tag a reused cell's
    // image view with it right before loading). loadingURLString and currentImageURL are two names
    // the screens use for this one value; "" when none was set.
    static void setLoadingURLString(ui::ImageView& imageView, std::string_view url);
    [[nodiscard]] static std::string loadingURLString(const ui::ImageView& imageView);
    static void setCurrentImageURL(ui::ImageView& imageView, std::string_view url) {
        setLoadingURLString(imageView, url);
    }
    [[nodiscard]] static std::string currentImageURL(const ui::ImageView& imageView) {
        return loadingURLString(imageView);
    }

    // Shows the placeholder (none leaves the view as it is) and loads the image at `url` through the
    // image downloader and cache (ui::setImageWithURL), after tagging the view with `url`. When a
    // load fails and retries are left, it loads again with one retry fewer, but only while the
    // view's tag still equals `url`: a cell reused for another address stops the retries for the
    // old one. The view is held weakly while a load runs.
    static void setImageWithURLString(ui::ImageView& imageView,
                                      const std::string& url,
                                      std::optional<gfx::Image> placeholder,
                                      int retries);
};
