#pragma once

#include <string>
#include <string_view>

#include "platform/ui/ImageView.h"

// The app's addition to image views: an image given by its localisation key, so that screens can
// show a picture per language.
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
};
