/*
 * Builds upload records from an image file or a JSON dictionary, and writes them back as JSON.
 * Both builders start from an empty record and fill in what they can read, so bad input leaves
 * defaults and raises no error.
 */
#include "core/S3ImageInfoModel.h"

#include "platform/graphics/Image.h"

S3ImageInfoModel S3ImageInfoModel::initWithFile(std::string_view path) {
    S3ImageInfoModel model{Empty{}};
    if (const auto image = gfx::Image::fromFile(std::string(path))) {
        // pixelWidth() is the picture as drawn; the stored bitmap is the other way round for the
        // quarter turns.
        const bool turned = gfx::isQuarterTurn(image->orientation());
        // Swapping undoes the turn: a bitmap stored as 4000 by 3000 and drawn as 3000 by 4000
        // gives width 4000 and height 3000.
        model.image_width = turned ? image->pixelHeight() : image->pixelWidth();
        model.image_height = turned ? image->pixelWidth() : image->pixelHeight();
    }
    return model;
}

S3ImageInfoModel S3ImageInfoModel::initWithDict(const nlohmann::json& dictionary) {
    S3ImageInfoModel model{Empty{}};
    if (!dictionary.is_object()) {
        return model;
    }
    auto text = [&](const char* name, std::string& field) {
        const auto it = dictionary.find(name);
        if (it != dictionary.end() && it->is_string()) {
            field = it->get<std::string>();
        }
    };
    auto integer = [&](const char* name, std::int64_t& field) {
        const auto it = dictionary.find(name);
        if (it == dictionary.end()) {
            return;
        }
        // Tested first because is_number_integer() is also true for unsigned values. Those above
        // INT64_MAX are clamped, so 9223372036854775808 becomes 9223372036854775807 and does not
        // turn negative. A floating-point number such as 1200.0 matches neither branch and leaves
        // the default.
        if (it->is_number_unsigned()) {
            const auto value = it->get<std::uint64_t>();
            field =
                value > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(value);
        } else if (it->is_number_integer()) {
            field = it->get<std::int64_t>();
        }
    };
    text("key", model.key);
    text("etag", model.etag);
    integer("image_width", model.image_width);
    integer("image_height", model.image_height);
    return model;
}

nlohmann::json S3ImageInfoModel::toDictionary() const {
    return {{"key", key}, {"etag", etag}, {"image_height", image_height}, {"image_width", image_width}};
}
