/*
 * Builds the view tree of a list row and scales it to the screen. buildFile lays the row out with
 * the design's constants and keeps hold of four constraints, which it connects by name just like
 * the views. bindOutlets stores them in the cell and awakeFromNib rewrites their constants, so the
 * outlets must be bound before it runs. No text or picture is filled in here.
 */
#include "Classes/Home/HomeListCell.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "Extensions/ScreenScale.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kRowHeight = 140;
// The picture ends at 12 + 114 = 126, so the design's title left of 138 leaves a 12-point gap
// after it.
constexpr double kImageLeft = 12;
constexpr double kImageWidth = 114;
constexpr double kTagSide = 20;

// The row: the picture on the left, the title right of it between its two spacings, the kind text
// under the title and a small tag image in the picture's corner. The constants are the design's
// at 414 points; the cell scales them when it awakes.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto cell = file.make<HomeListCell>();
    cell->setFrame({0, 0, ui::Screen::size().width, kRowHeight});
    cell->setBackgroundColor(gfx::colors::clear);
    const auto& content = cell->contentView();

    auto image = file.make<ui::ImageView>();
    image->setContentMode(ui::ContentMode::scaleAspectFill);
    image->setClipsToBounds(true);
    content->addSubview(image);
    // Declared outside the lambda so that the constraint made inside it can still be connected as
    // an outlet below.
    ui::layout::LayoutConstraint height;
    image->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*content).offset(kImageLeft);
        make.centerY().equalTo(*content);
        make.width().equalTo(kImageWidth);
        height = make.height().equalTo(HomeListCell::kDesignImageHeight);
    });

    // Added after the picture, so the tag is drawn over it.
    auto tag = file.make<ui::ImageView>();
    content->addSubview(tag);
    tag->makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(*image);
        make.size().equalTo(gfx::Size{kTagSide, kTagSide});
    });

    auto title = file.make<ui::Label>();
    title->setTextColor(gfx::colors::white);
    title->setNumberOfLines(2);
    content->addSubview(title);
    ui::layout::LayoutConstraint top;
    ui::layout::LayoutConstraint left;
    title->makeConstraints([&](ConstraintMaker& make) {
        top = make.top().equalTo(*content).offset(HomeListCell::kDesignTitleTop);
        // Measured from the content's edge, not from the picture, so the title doesn't follow when
        // the picture's left or width changes.
        left = make.left().equalTo(*content).offset(HomeListCell::kDesignTitleLeft);
        make.right().equalTo(*content).offset(-kImageLeft);
    });

    auto type = file.make<ui::Label>();
    type->setTextColor(gfx::colors::white.withAlpha(0.6));
    content->addSubview(type);
    ui::layout::LayoutConstraint bottom;
    type->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(title->left());
        // This is the type label's top constraint: it holds the gap below the title, so the label
        // moves down when the title takes a second line.
        bottom = make.top().equalTo(title->bottom()).offset(HomeListCell::kDesignTitleBottom);
    });

    file.connect(cell, "titleLabel", std::shared_ptr<ui::View>(title));
    file.connect(cell, "titlelabelTop", top);
    file.connect(cell, "titleLabelLeft", left);
    file.connect(cell, "celltagView", std::shared_ptr<ui::View>(tag));
    file.connect(cell, "titleLabelBottom", bottom);
    file.connect(cell, "typeLabel", std::shared_ptr<ui::View>(type));
    file.connect(cell, "contentImageView", std::shared_ptr<ui::View>(image));
    file.connect(cell, "imageViewHeight", height);
    file.addTopLevelObject(cell);
}

}  // namespace

void HomeListCell::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<HomeListCell> HomeListCell::loadFromNib() {
    return widgetfile::loadFirst<HomeListCell>(kInterfaceFileName, registerInterfaceFile);
}

void HomeListCell::bindOutlets(ui::OutletBinder& binder) {
    // Each name must equal one passed to connect in buildFile, down to the lower-case l in
    // "titlelabelTop".
    binder.outlet("titleLabel", titleLabel_) || binder.outlet("titlelabelTop", titlelabelTop_) ||
        binder.outlet("titleLabelLeft", titleLabelLeft_) || binder.outlet("celltagView", celltagView_) ||
        binder.outlet("titleLabelBottom", titleLabelBottom_) || binder.outlet("typeLabel", typeLabel_) ||
        binder.outlet("contentImageView", contentImageView_) ||
        binder.outlet("imageViewHeight", imageViewHeight_);
}

void HomeListCell::awakeFromNib() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    // The ratio is 1 on a 414-point screen. At 375 it is about 0.906, so the picture height goes
    // from 120 to about 108.7 and the title top from 18 to about 16.3. The picture's width and the
    // tag's side keep their fixed values.
    const double ratio = screenWidthRatio();
    (void)titlelabelTop_.setConstant(kDesignTitleTop * ratio);
    (void)titleLabelBottom_.setConstant(kDesignTitleBottom * ratio);
    (void)titleLabelLeft_.setConstant(kDesignTitleLeft * ratio);
    (void)imageViewHeight_.setConstant(kDesignImageHeight * ratio);
    if (auto label = titleLabel()) {
        label->setFont(WidgetStyle::appFont(kTitleFontSize));
    }
    if (auto label = typeLabel()) {
        label->setFont(WidgetStyle::appFont(kTypeFontSize));
    }
}
