#include "Classes/Facial/PalmRecognition/PAPhotoAnalyseVC.h"

#include "Extensions/ColorExtension.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

std::optional<gfx::Image> PAPhotoAnalyseVC::handImage() const {
    return bf ? bf->toImage() : std::nullopt;
}

std::optional<gfx::Image> PAPhotoAnalyseVC::handImageWithLines() const {
    auto frame = handImage();
    if (!frame) {
        return std::nullopt;
    }
    const auto size = frame->size();
    const auto colour = ColorExtension::initWithHex("41E7DA");
    return gfx::Image::render(size, 1, [&](gfx::Canvas& canvas) {
        canvas.drawImage(*frame, {0, 0, size.width, size.height});
        for (const auto& line : sourceImage) {
            gfx::Path path;
            for (const auto& point : line) {
                path.lineTo(point);
            }
            canvas.strokePath(path, colour, gfx::StrokeStyle{.lineWidth = 6});
        }
    });
}

void PAPhotoAnalyseVC::loadView() {
    auto root = ui::make<ui::View>(ui::Screen::bounds());
    root->setBackgroundColor(ColorExtension::initWithHex("2F2881"));
    imageView_ = ui::make<ui::ImageView>(ui::Screen::bounds());
    imageView_->setContentMode(gfx::ContentMode::scaleAspectFill);
    imageView_->setClipsToBounds(true);
    root->addSubview(imageView_);
    setView(root);
}

void PAPhotoAnalyseVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    FacialStaticsHelper::shared().facialEnterType = facialEnterType;
    if (auto image = handImageWithLines()) {
        imageView_->setImage(*image);
    }
}
