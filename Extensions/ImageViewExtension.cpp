/*
 * Keeps two texts for an image view, the looked-up image name and the address it is meant to show,
 * in separate process-wide slots, and loads remote images with retries. setImageWithURLString tags
 * the view and starts the load. Its completion handler compares the tag with its own address and
 * calls the function again, until an image arrives, the retries run out, or the view is gone or
 * tagged otherwise.
 */
#include "Extensions/ImageViewExtension.h"

#include "Extensions/internal/ViewTextSlot.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/RemoteImage.h"

namespace {

ViewTextSlot& localizedImageNames() {
    static ViewTextSlot slot;
    return slot;
}

ViewTextSlot& imageAddresses() {
    static ViewTextSlot slot;
    return slot;
}

}  // namespace

void ImageViewExtension::setLocalizableKey(ui::ImageView& imageView, std::string_view key) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::string name = localizedString(key, key, kImageTable);
    // Stored even when no translation was found, so localizableKey then returns the key itself.
    localizedImageNames().set(imageView, name);
    if (name != key) {
        imageView.setImage(ui::imageNamed(name));
    }
}

std::string ImageViewExtension::localizableKey(const ui::ImageView& imageView) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return localizedImageNames().get(imageView).value_or(std::string());
}

void ImageViewExtension::setLoadingURLString(ui::ImageView& imageView, std::string_view url) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    imageAddresses().set(imageView, std::string(url));
}

std::string ImageViewExtension::loadingURLString(const ui::ImageView& imageView) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return imageAddresses().get(imageView).value_or(std::string());
}

void ImageViewExtension::setImageWithURLString(ui::ImageView& imageView,
                                               const std::string& url,
                                               std::optional<gfx::Image> placeholder,
                                               int retries) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The tag goes on before the load starts, because the handler compares against it.
    setLoadingURLString(imageView, url);
    // A view not held by a shared_ptr (never made with ui::make) loads once, without retries.
    std::weak_ptr<ui::Responder> weakView = imageView.weak_from_this();
    ui::setImageWithURL(imageView, url, placeholder, {},
                        [weakView, url, placeholder, retries](const std::optional<gfx::Image>& image,
                                                              const std::optional<ui::ImageLoadError>&,
                                                              ui::ImageCacheType, const std::string&) {
                            // The static cast needs no type test, since the weak pointer was taken
                            // from an ImageView.
                            const auto view = std::static_pointer_cast<ui::ImageView>(weakView.lock());
                            // The null test has to stand before loadingURLString, which
                            // dereferences the view.
                            if (image || !view || retries <= 0 || loadingURLString(*view) != url) {
                                return;
                            }
                            // The next load starts straight from the handler, without a delay.
                            // With retries = 2 the attempts run with 2, 1 and 0 left, so at most
                            // three loads are made.
                            setImageWithURLString(*view, url, placeholder, retries - 1);
                        });
}
