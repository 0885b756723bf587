/*
 * Builds and fills a home list row in two stages. buildFile creates the view tree and connects the
 * views under names; bindOutlets takes those names into the cell's weak members, and awakeFromNib
 * adds the styling that doesn't depend on an item. After that configure() copies the current
 * homeItemModel into the views, and can run again for each new item. The connect strings and the
 * outlet strings must match exactly, as they are what ties a built view to its member.
 */
#include "Classes/Home/HomeCell.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "Classes/Question/HeatRateTool.h"
#include "Extensions/ImageViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

using ui::layout::ConstraintMaker;

// The panel is 162 - 2 * 8 = 146 points high, so the 122-point picture, centred vertically, keeps
// 12 points above and below. A change to the row height, the vertical inset or the picture side
// shifts that balance.
constexpr double kRowHeight = 162;
constexpr double kSideInset = 12;
constexpr double kVerticalInset = 8;
constexpr double kCornerRadius = 16;
constexpr double kImageSide = 122;
constexpr double kImageInset = 8;
constexpr double kTextLeft = 14;
constexpr double kTextRight = 14;
constexpr double kTitleTop = 14;
constexpr double kTitleFontSize = 16;
constexpr double kCommentHeight = 20;
constexpr double kCommentFontSize = 12;
constexpr double kFigureFontSize = 12;

// The row: a tinted rounded panel with the picture on its left; the title, the rolling comments and
// the popularity figure stack on its right. The comment strip is built at its final size, as the
// strip keeps the size it was built with.
void buildFile(ui::InterfaceFileBuilder& file) {
    const double width = ui::Screen::size().width;
    auto cell = file.make<HomeCell>();
    cell->setReuseIdentifier(HomeCell::kReuseIdentifier);
    cell->setFrame({0, 0, width, kRowHeight});

    auto container = file.make<ui::View>();
    container->layer().setCornerRadius(kCornerRadius);
    container->setClipsToBounds(true);
    cell->contentView()->addSubview(container);
    container->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*cell->contentView()).offset(kSideInset);
        // The right and bottom offsets are negative because an offset is added to the edge's
        // coordinate, which grows to the right and downwards; a positive value would push the
        // panel out of the cell.
        make.right().equalTo(*cell->contentView()).offset(-kSideInset);
        make.top().equalTo(*cell->contentView()).offset(kVerticalInset);
        make.bottom().equalTo(*cell->contentView()).offset(-kVerticalInset);
    });

    auto image = file.make<ui::ImageView>();
    image->setContentMode(ui::ContentMode::scaleAspectFill);
    // Aspect fill lets a picture that isn't square spill past its frame; clipping cuts it to the
    // square and to the rounded corners.
    image->setClipsToBounds(true);
    // 16 - 8 / 2 = 12, so the picture's corners are a little tighter than the panel's 16 around
    // them.
    image->layer().setCornerRadius(kCornerRadius - kImageInset / 2);
    container->addSubview(image);
    image->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*container).offset(kImageInset);
        make.centerY().equalTo(*container);
        make.size().equalTo(gfx::Size{kImageSide, kImageSide});
    });

    auto title = file.make<ui::Label>();
    title->setFont(WidgetStyle::appFont(kTitleFontSize));
    title->setTextColor(gfx::colors::white);
    title->setNumberOfLines(2);
    container->addSubview(title);
    title->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(image->right()).offset(kTextLeft);
        make.right().equalTo(*container).offset(-kTextRight);
        make.top().equalTo(*container).offset(kTitleTop);
    });

    // What is left beside the picture once the insets and gaps are taken off: at a screen width of
    // 414 that is 414 - 24 - 8 - 122 - 14 - 14 = 232. The sum repeats the constraints by hand, so
    // a gap added to them must be added here too.
    const double commentWidth = width - 2 * kSideInset - kImageInset - kImageSide - kTextLeft - kTextRight;
    auto comments = file.make<TextLoopBanner>(gfx::Rect(0, 0, commentWidth, kCommentHeight));
    container->addSubview(comments);
    comments->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(title->left());
        make.top().equalTo(title->bottom()).offset(10);
        make.size().equalTo(gfx::Size{commentWidth, kCommentHeight});
    });

    auto figure = file.make<ui::Label>();
    figure->setFont(WidgetStyle::appFont(kFigureFontSize));
    figure->setTextColor(WidgetStyle::hexColor("FFD535"));
    container->addSubview(figure);
    figure->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(title->left());
        make.bottom().equalTo(*container).offset(-kTitleTop);
    });

    file.connect(cell, "container", std::shared_ptr<ui::View>(container));
    file.connect(cell, "titleLabel", std::shared_ptr<ui::View>(title));
    file.connect(cell, "heatRateLabel", std::shared_ptr<ui::View>(figure));
    file.connect(cell, "textLoopBanner", std::shared_ptr<ui::View>(comments));
    file.connect(cell, "contentImgView", std::shared_ptr<ui::View>(image));
    file.addTopLevelObject(cell);
}

}  // namespace

void HomeCell::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<HomeCell> HomeCell::loadFromNib() {
    return widgetfile::loadFirst<HomeCell>(kInterfaceFileName, registerInterfaceFile);
}

void HomeCell::bindOutlets(ui::OutletBinder& binder) {
    // The chain stops at the first outlet call that returns true, so a name that has found its
    // member isn't offered to the rest.
    binder.outlet("container", container_) || binder.outlet("titleLabel", titleLabel_) ||
        binder.outlet("heatRateLabel", heatRateLabel_) || binder.outlet("textLoopBanner", textLoopBanner_) ||
        binder.outlet("contentImgView", contentImgView_);
}

void HomeCell::awakeFromNib() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    setBackgroundColor(gfx::colors::clear);
    if (auto view = container()) {
        view->setBackgroundColor(WidgetStyle::hexColor("B9A8FF", 0.15));
    }
}

void HomeCell::configure() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Without an item the views keep what they showed before, so the model has to be set before
    // this call.
    if (!homeItemModel) {
        return;
    }
    printLog("model.id = ", homeItemModel->id);
    if (auto label = titleLabel()) {
        gfx::ParagraphStyle paragraph;
        paragraph.minimumLineHeight = kTitleMinimumLineHeight;
        // Attributed text carries its own font and colour, so both are read back from the label to
        // keep what buildFile set; only the minimum line height is new.
        gfx::TextStyle style;
        style.font = label->font();
        style.color = label->textColor();
        label->setAttributedText(gfx::AttributedText(homeItemModel->title, style, paragraph));
    }
    if (auto image = contentImgView()) {
        ImageViewExtension::setLoadingURLString(*image, homeItemModel->banner);
        ImageViewExtension::setImageWithURLString(*image, homeItemModel->banner,
                                                  ui::imageNamed(kPlaceholderImageName), kImageRetries);
    }
    if (auto comments = textLoopBanner()) {
        comments->setDataSource(homeItemModel->commmentArray);
    }
    // The popularity figure grows from the item's own figure at every reading (HeatRateTool).
    if (auto figure = heatRateLabel()) {
        figure->setText(std::to_string(HeatRateTool::heatRate(homeItemModel->id, homeItemModel->heatRate)));
    }
}
