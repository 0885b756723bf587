/*
 * Builds one banner page in code and fills it from a model. A builder registered under the
 * interface file's name makes the views and connects them by name, and bindOutlets picks them up
 * under the same names. The panel gets its tint once the outlets are bound. Whoever shows the page
 * sets homeModel first and then calls configure, which takes the title and the picture from it.
 */
#include "Classes/Home/HomeTopBannerCell.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "Extensions/ImageViewExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kPageHeight = 86;
constexpr double kSideInset = 12;
constexpr double kCornerRadius = 14;
constexpr double kTitleLeft = 18;
constexpr double kTitleFontSize = 16;

// The page: a rounded panel inset from the screen's edges; the picture fills it and the title sits
// on its left half, over the picture's calm side.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto cell = file.make<HomeTopBannerCell>();
    cell->setFrame({0, 0, ui::Screen::size().width, kPageHeight});
    cell->setBackgroundColor(gfx::colors::clear);

    auto container = file.make<ui::View>();
    container->layer().setCornerRadius(kCornerRadius);
    container->setClipsToBounds(true);
    cell->contentView()->addSubview(container);
    container->makeConstraints([&](ConstraintMaker& make) {
        make.top().bottom().equalTo(*cell->contentView());
        // On a 375-point screen the panel is 351 wide, from 12 to 363.
        make.left().equalTo(*cell->contentView()).offset(kSideInset);
        make.right().equalTo(*cell->contentView()).offset(-kSideInset);
    });

    auto image = file.make<ui::ImageView>();
    image->setContentMode(ui::ContentMode::scaleAspectFill);
    // Aspect fill can make the picture larger than its view; clipping keeps the excess out.
    image->setClipsToBounds(true);
    container->addSubview(image);
    image->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*container); });

    auto title = file.make<ui::Label>();
    title->setFont(WidgetStyle::appFont(kTitleFontSize));
    title->setTextColor(gfx::colors::white);
    title->setNumberOfLines(2);
    container->addSubview(title);
    title->makeConstraints([&](ConstraintMaker& make) {
        // In a 351-point panel the title runs from 18 to 193.5, as its width is half the panel's.
        make.left().equalTo(*container).offset(kTitleLeft);
        make.centerY().equalTo(*container);
        make.width().equalTo(*container).multipliedBy(0.5);
    });

    // These names must match the strings in bindOutlets exactly, or the outlet stays empty and the
    // code that uses it skips its work.
    file.connect(cell, "container", std::shared_ptr<ui::View>(container));
    file.connect(cell, "titleLabel", std::shared_ptr<ui::View>(title));
    file.connect(cell, "bgImageView", std::shared_ptr<ui::View>(image));
    file.addTopLevelObject(cell);
}

}  // namespace

void HomeTopBannerCell::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<HomeTopBannerCell> HomeTopBannerCell::loadFromNib() {
    return widgetfile::loadFirst<HomeTopBannerCell>(kInterfaceFileName, registerInterfaceFile);
}

void HomeTopBannerCell::bindOutlets(ui::OutletBinder& binder) {
    // The chain stops at the first outlet that accepts the binder.
    binder.outlet("container", container_) || binder.outlet("titleLabel", titleLabel_) ||
        binder.outlet("bgImageView", bgImageView_);
}

void HomeTopBannerCell::awakeFromNib() {
    if (auto view = container()) {
        view->setBackgroundColor(WidgetStyle::hexColor("B9A8FF", 0.15));
    }
}

void HomeTopBannerCell::configure() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Without a model the cell keeps whatever it showed before.
    if (!homeModel) {
        return;
    }
    if (auto label = titleLabel()) {
        gfx::ParagraphStyle paragraph;
        paragraph.minimumLineHeight = kTitleMinimumLineHeight;
        gfx::TextStyle style;
        // The attributed text carries its own font and colour, so both are copied from the label
        // to keep the look set in buildFile.
        style.font = label->font();
        style.color = label->textColor();
        label->setAttributedText(gfx::AttributedText(homeModel->title, style, paragraph));
    }
    if (auto image = bgImageView()) {
        ImageViewExtension::setLoadingURLString(*image, homeModel->banner);
        ImageViewExtension::setImageWithURLString(*image, homeModel->banner,
                                                  ui::imageNamed(kPlaceholderImageName), kImageRetries);
    }
}
