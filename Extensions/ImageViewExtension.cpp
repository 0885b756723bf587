#include "Extensions/ImageViewExtension.h"

#include "Extensions/internal/ViewTextSlot.h"
#include "core/AppSettings.h"
#include "platform/ui/ImageAssets.h"

namespace {

ViewTextSlot& localizedImageNames() {
    static ViewTextSlot slot;
    return slot;
}

}  // namespace

void ImageViewExtension::setLocalizableKey(ui::ImageView& imageView, std::string_view key) {
    std::string name = localizedString(key, key, kImageTable);
    localizedImageNames().set(imageView, name);
    if (name != key) {
        imageView.setImage(ui::imageNamed(name));
    }
}

std::string ImageViewExtension::localizableKey(const ui::ImageView& imageView) {
    return localizedImageNames().get(imageView).value_or(std::string());
}
