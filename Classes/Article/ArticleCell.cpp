/*
 * Builds the article row and the group header in code, registers both builders by name and fills a
 * row from its model. A builder makes the views and connects each one under a string name;
 * bindOutlets reads the same names back into weak members, so the two lists have to match. After
 * that, setArticliModel can be called again and again as a cell is reused. Each outlet is tested
 * before use, so a missing view costs only its own part of the row.
 */
#include "Classes/Article/ArticleCell.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "Extensions/ImageViewExtension.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Screen.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kDesignRowHeight = 162;
constexpr double kContainerSide = 15;
constexpr double kContainerVertical = 7;
constexpr double kContainerRadius = 12;
constexpr double kInner = 12;
constexpr double kLockSide = 20;
constexpr double kTitleFontSize = 16;
constexpr double kTypeFontSize = 12;
constexpr int kIconRetries = 2;

void buildCell(ui::InterfaceFileBuilder& file) {
    auto cell = file.make<ArticleCell>();
    const double width = ui::Screen::size().width;
    // The height keeps the design's proportion to the width: a screen 414 points wide gives 162,
    // one 375 points wide about 146.7.
    cell->setFrame({0, 0, width, width / 414 * kDesignRowHeight});
    cell->setBackgroundColor(gfx::colors::clear);
    auto& content = *cell->contentView();
    content.setBackgroundColor(gfx::colors::clear);

    auto container = file.make<ui::View>();
    container->layer().setCornerRadius(kContainerRadius);
    container->setClipsToBounds(true);
    content.addSubview(container);
    container->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(kContainerSide);
        make.right().equalTo(content).offset(-kContainerSide);
        make.top().equalTo(content).offset(kContainerVertical);
        make.bottom().equalTo(content).offset(-kContainerVertical);
    });

    auto picture = file.make<ui::ImageView>();
    picture->setContentMode(ui::ContentMode::scaleAspectFill);
    picture->setClipsToBounds(true);
    picture->layer().setCornerRadius(8);
    container->addSubview(picture);
    picture->makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(*container).offset(kInner);
        make.bottom().equalTo(*container).offset(-kInner);
        // The width follows the height, so the picture keeps a 3:2 shape in a row of another
        // height. In a row of 162 the container is 148 high, the picture 124 high and 186 wide.
        make.width().equalTo(picture->height()).multipliedBy(1.5);
    });

    auto lock = file.make<ui::ImageView>();
    lock->setImage(ui::imageNamed("article_lock"));
    // The badge is a sibling of the picture, added after it, so it is drawn on top and is not cut
    // by the picture's rounded, clipped corner.
    container->addSubview(lock);
    lock->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(picture->top()).offset(6);
        make.right().equalTo(picture->right()).offset(-6);
        make.size().equalTo(gfx::Size{kLockSide, kLockSide});
    });

    auto title = file.make<ui::Label>();
    title->setNumberOfLines(3);
    title->setTextColor(gfx::colors::white);
    title->setFont(WidgetStyle::appFont(kTitleFontSize));
    container->addSubview(title);
    // No bottom is set: the title hangs from the top and its text decides the height, up to three
    // lines.
    title->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(picture->right()).offset(kInner);
        make.right().equalTo(*container).offset(-kInner);
        make.top().equalTo(*container).offset(kInner);
    });

    auto type = file.make<ui::Label>();
    type->setTextColor(WidgetStyle::hexColor("FFD535"));
    type->setFont(WidgetStyle::appFont(kTypeFontSize));
    container->addSubview(type);
    // The left edge follows the title, so both labels move together when the picture's width
    // changes.
    type->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(title->left());
        make.right().equalTo(*container).offset(-kInner);
        make.bottom().equalTo(*container).offset(-kInner);
    });

    file.connect(cell, "typeLabel", std::shared_ptr<ui::View>(type));
    file.connect(cell, "titleLabel", std::shared_ptr<ui::View>(title));
    file.connect(cell, "container", std::shared_ptr<ui::View>(container));
    file.connect(cell, "lockIcon", std::shared_ptr<ui::View>(lock));
    file.connect(cell, "contentImageView", std::shared_ptr<ui::View>(picture));
    // The outlets are weak, so the views live only through this tree; a view connected but not
    // added to it would be gone once the builder's own references end.
    file.addTopLevelObject(cell);
}

void buildHeader(ui::InterfaceFileBuilder& file) {
    auto header = file.make<ArticleSectionHeader>();
    header->setFrame({0, 0, ui::Screen::size().width, 37});
    header->setBackgroundColor(gfx::colors::clear);
    auto title = file.make<ui::Label>();
    title->setTextColor(gfx::colors::white);
    title->setFont(WidgetStyle::appFont(17));
    title->setTextAlignment(gfx::TextAlignment::center);
    header->addSubview(title);
    title->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*header); });
    file.connect(header, "titleLabel", std::shared_ptr<ui::View>(title));
    file.addTopLevelObject(header);
}

}  // namespace

void ArticleCell::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildCell);
}

std::shared_ptr<ArticleCell> ArticleCell::loadFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return widgetfile::loadFirst<ArticleCell>(kInterfaceFileName, registerInterfaceFile);
}

void ArticleCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    // The tint needs the container's outlet, so this works only after the outlets are bound. The
    // second argument makes it a faint wash of 15 percent over the screen behind the clear cell.
    if (const auto box = container()) {
        box->setBackgroundColor(WidgetStyle::hexColor("B9A8FF", 0.15));
    }
}

void ArticleCell::setArticliModel(std::shared_ptr<ArticleModel> model) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The model is stored even when it is null, so articliModel() can then be empty while the
    // views still show the previous article.
    articliModel_ = std::move(model);
    if (!articliModel_) {
        return;
    }
    if (const auto picture = contentImageView()) {
        ImageViewExtension::setImageWithURLString(*picture, articliModel_->icon,
                                                  ui::imageNamed(kPlaceholderImageName), kIconRetries);
    }
    if (const auto lock = lockIcon()) {
        // Set both ways, because a reused cell may still show the badge of the article it held
        // before.
        lock->setHidden(!articliModel_->isLocked());
    }
    if (const auto title = titleLabel()) {
        // Attributed text carries its own style, so the label's font and colour are copied into
        // it; the minimum line height of 21 spaces the 16-point title, and the truncation mode
        // puts an ellipsis at the end of a title that is too long.
        gfx::ParagraphStyle paragraph;
        paragraph.minimumLineHeight = kTitleLineHeight;
        paragraph.lineBreakMode = gfx::LineBreakMode::truncateTail;
        gfx::TextStyle style;
        style.font = title->font();
        style.color = title->textColor();
        title->setAttributedText(gfx::AttributedText(articliModel_->title, style, paragraph));
    }
    if (const auto type = typeLabel()) {
        type->setText(articliModel_->color);
    }
}

// These names have to equal the ones buildCell connects; renaming one means changing both places.
void ArticleCell::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("typeLabel", typeLabel_);
    binder.outlet("titleLabel", titleLabel_);
    binder.outlet("container", container_);
    binder.outlet("lockIcon", lockIcon_);
    binder.outlet("contentImageView", contentImageView_);
}

void ArticleSectionHeader::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildHeader);
}

std::shared_ptr<ArticleSectionHeader> ArticleSectionHeader::loadFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return widgetfile::loadFirst<ArticleSectionHeader>(kInterfaceFileName, registerInterfaceFile);
}

void ArticleSectionHeader::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("titleLabel", titleLabel_);
}
