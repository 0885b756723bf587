/*
 * Builds a table row as a picture card and fills it from itemModel. buildFile lays out the views
 * and connects them by name, and awakeFromNib puts a fresh cell into the not-yet-reminded state.
 * After that the owner drives it: configure writes texts, images and visibility, while
 * showReminded and showRemindMe alone switch the strip's wording and icon. Because cells are
 * reused, these methods set values in both directions and don't rely on what the previous row left
 * behind. Each outlet is checked before use, so a missing view is skipped.
 */
#include "Classes/AICenter/AICenterListCell.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "Extensions/ImageViewExtension.h"
#include "Extensions/ScreenScale.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

using ui::layout::ConstraintMaker;

// Used for the cell's starting frame only; in the table the height comes from the delegate's
// heightForRowAt. With the insets below, a row 375 wide and 162 high holds a card of 343 by 146.
constexpr double kRowHeight = 162;
constexpr double kSideInset = 16;
constexpr double kVerticalInset = 8;
constexpr double kTextInset = 18;
constexpr double kStripHeight = 34;
constexpr double kSubtitleLineHeight = 15;

// The card fills the row but for its margins; the picture covers it, the texts sit at its top
// left, the badge at its top right and the strip along its foot.
void buildFile(ui::InterfaceFileBuilder& file) {
    const double width = ui::Screen::size().width;
    auto cell = file.make<AICenterListCell>();
    cell->setReuseIdentifier(AICenterListCell::kReuseIdentifier);
    cell->setFrame({0, 0, width, kRowHeight});
    auto content = cell->contentView();

    auto card = file.make<ui::View>();
    card->setClipsToBounds(true);
    content->addSubview(card);
    card->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*content).offset(kSideInset);
        make.right().equalTo(*content).offset(-kSideInset);
        make.top().equalTo(*content).offset(kVerticalInset);
        make.bottom().equalTo(*content).offset(-kVerticalInset);
    });

    // Added first, so the texts, the badge and the strip are drawn over it. Aspect fill may
    // overshoot the card, hence the clipping.
    auto picture = file.make<ui::ImageView>();
    picture->setContentMode(ui::ContentMode::scaleAspectFill);
    picture->setClipsToBounds(true);
    card->addSubview(picture);
    picture->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*card); });

    auto title = file.make<ui::Label>();
    title->setFont(WidgetStyle::appFont(20));
    title->setTextColor(gfx::colors::white);
    card->addSubview(title);
    title->makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(*card).offset(kTextInset);
        // Leaves room for the badge, which takes up the 82 points next to the right edge (10 +
        // 72), so a long title ends 14 points before it.
        make.right().equalTo(*card).offset(-96);
    });

    auto subtitle = file.make<ui::Label>();
    subtitle->setFont(WidgetStyle::appFont(13));
    subtitle->setTextColor(gfx::colors::white.withAlpha(0.8));
    subtitle->setNumberOfLines(2);
    card->addSubview(subtitle);
    subtitle->makeConstraints([&](ConstraintMaker& make) {
        // Tied to the title's edges, so the subtitle keeps clear of the badge as well and moves
        // down when the title wraps.
        make.left().right().equalTo(*title);
        make.top().equalTo(title->bottom()).offset(6);
    });

    auto badge = file.make<ui::ImageView>();
    badge->setContentMode(ui::ContentMode::scaleAspectFit);
    card->addSubview(badge);
    badge->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*card).offset(10);
        make.right().equalTo(*card).offset(-10);
        make.size().equalTo(gfx::Size{72, 24});
    });

    // The text, the icons and the button are children of this view, so hiding it in configure
    // hides the whole reminder part at once.
    auto strip = file.make<ui::View>();
    strip->setBackgroundColor(gfx::Color{0, 0, 0, 0.35});
    card->addSubview(strip);
    strip->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(*card);
        make.height().equalTo(kStripHeight);
    });

    auto remind = file.make<ui::Label>();
    remind->setFont(WidgetStyle::appFont(13));
    remind->setTextColor(gfx::colors::white);
    strip->addSubview(remind);
    remind->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*strip).offset(kTextInset);
        make.centerY().equalTo(*strip);
    });

    // Both icons get the same place after the text. showReminded and showRemindMe hide one
    // whenever they show the other; without that they would overlap.
    auto arrow = file.make<ui::ImageView>(ui::imageNamed("ai_center_arrow"));
    auto tick = file.make<ui::ImageView>(ui::imageNamed("ai_center_ok"));
    for (const auto& icon : {arrow, tick}) {
        icon->setContentMode(ui::ContentMode::scaleAspectFit);
        strip->addSubview(icon);
        icon->makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(remind->right()).offset(6);
            make.centerY().equalTo(*strip);
            make.size().equalTo(gfx::Size{14, 14});
        });
    }

    auto button = file.make<ui::Button>();
    strip->addSubview(button);
    button->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*strip); });
    // Taps go through to the row.
    button->setUserInteractionEnabled(false);
    button->addTarget(cell, &AICenterListCell::remindMeClick, ui::ControlEvents::touchUpInside);

    // The names are plain keys shared with bindOutlets, odd spellings such as "remineMeLabel"
    // included. Renaming one means changing it in both places.
    file.connect(cell, "container", std::shared_ptr<ui::View>(card));
    file.connect(cell, "backGroundImageView", std::shared_ptr<ui::View>(picture));
    file.connect(cell, "mainTitleLabel", std::shared_ptr<ui::View>(title));
    file.connect(cell, "subTitleLabel", std::shared_ptr<ui::View>(subtitle));
    file.connect(cell, "comingIcon", std::shared_ptr<ui::View>(badge));
    file.connect(cell, "bottomContainer", std::shared_ptr<ui::View>(strip));
    file.connect(cell, "arrowIcon", std::shared_ptr<ui::View>(arrow));
    file.connect(cell, "okIcon", std::shared_ptr<ui::View>(tick));
    file.connect(cell, "remineMeLabel", std::shared_ptr<ui::View>(remind));
    file.addTopLevelObject(cell);
}

}  // namespace

void AICenterListCell::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<AICenterListCell> AICenterListCell::loadFromNib() {
    return widgetfile::loadFirst<AICenterListCell>(kInterfaceFileName, registerInterfaceFile);
}

// Each call offers one name with its weak member, and the chain stops at the first call that
// returns true.
void AICenterListCell::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("container", container_) || binder.outlet("backGroundImageView", backGroundImageView_) ||
        binder.outlet("mainTitleLabel", mainTitleLabel_) || binder.outlet("subTitleLabel", subTitleLabel_) ||
        binder.outlet("comingIcon", comingIcon_) || binder.outlet("bottomContainer", bottomContainer_) ||
        binder.outlet("arrowIcon", arrowIcon_) || binder.outlet("okIcon", okIcon_) ||
        binder.outlet("remineMeLabel", remineMeLabel_);
}

// One-time setup after the outlets are bound. Nothing here depends on the item, so it isn't
// repeated when the cell is reused.
void AICenterListCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    setBackgroundColor(gfx::colors::clear);
    if (auto card = container()) {
        // A faint tint that shows through wherever the picture has nothing to draw.
        card->setBackgroundColor(WidgetStyle::hexColor("B9A8FF", 0.15));
    }
    if (auto title = mainTitleLabel()) {
        // Lets the title wrap over as many lines as it needs; the builder leaves the limit at the
        // label's default.
        title->setNumberOfLines(0);
    }
    // Flag and strip start out agreeing with each other. Later the owner has to keep them in step,
    // since neither show method touches the flag.
    isAllowNoti = false;
    showRemindMe();
}

void AICenterListCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (auto card = container()) {
        card->layer().setCornerRadius(kCornerRadius);
        // The strip's mask follows its laid-out bounds.
        card->layoutIfNeeded();
    }
    if (auto strip = bottomContainer()) {
        // Only the lower corners are rounded, with the card's own radius of 9, so the strip's
        // outline matches the card's foot.
        ViewExtension::addRoundedCorners(*strip, gfx::RectCorner::bottomLeft | gfx::RectCorner::bottomRight,
                                         kCornerRadius);
    }
}

// Writes the item into the views and must be called again after each change of itemModel, since
// nothing observes that field. It leaves the reminder state alone; the caller picks that
// afterwards.
void AICenterListCell::configure() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto title = mainTitleLabel();
    const auto subtitle = subTitleLabel();
    const auto badge = comingIcon();
    const auto picture = backGroundImageView();
    // Without an item the texts and images are emptied, so a reused cell doesn't show its former
    // row. Returning here leaves the visibility of badge and strip as it was.
    if (!itemModel) {
        if (title) {
            title->setText("");
        }
        if (subtitle) {
            subtitle->setText("");
        }
        if (badge) {
            badge->setImage(std::nullopt);
        }
        if (picture) {
            picture->setImage(std::nullopt);
        }
        return;
    }
    if (title) {
        title->setText(itemModel->title);
    }
    if (subtitle) {
        // The minimum line height, 15 times the screen scale, needs a paragraph style. Font and
        // colour are read from the label so that the attributed text looks like the plain one.
        gfx::ParagraphStyle paragraph;
        paragraph.minimumLineHeight = kSubtitleLineHeight * screenWidthScale();
        subtitle->setAttributedText(gfx::AttributedText(
            itemModel->descript, gfx::TextStyle{.font = subtitle->font(), .color = subtitle->textColor()},
            paragraph));
    }
    if (badge) {
        ImageViewExtension::setLocalizableKey(*badge, kComingSoonIconKey);
    }
    // Decides both ways on every call: a Palm item hides badge and strip, and a ComingSoon item in
    // the same cell brings them back.
    const bool comingSoon = itemModel->type == AIType::ComingSoon;
    if (badge) {
        badge->setHidden(!comingSoon);
    }
    if (auto strip = bottomContainer()) {
        strip->setHidden(!comingSoon);
    }
    if (picture) {
        // The same banner goes to both helpers; the second also gets the placeholder picture and a
        // retry count of 3.
        ImageViewExtension::setLoadingURLString(*picture, itemModel->banner);
        ImageViewExtension::setImageWithURLString(*picture, itemModel->banner,
                                                  ui::imageNamed(kPlaceholderImageName), kImageRetries);
    }
}

// Sets the text and both icons, so it gives the right result from either state and may be called
// repeatedly.
void AICenterListCell::showReminded() {
    if (auto label = remineMeLabel()) {
        label->setText(localizedString(kRemindedKey));
    }
    if (auto tick = okIcon()) {
        tick->setHidden(false);
    }
    if (auto arrow = arrowIcon()) {
        arrow->setHidden(true);
    }
}

// The exact reverse of showReminded. Anything added to one of the two needs its counterpart in the
// other, or a reused cell would keep it.
void AICenterListCell::showRemindMe() {
    if (auto label = remineMeLabel()) {
        label->setText(localizedString(kRemindMeKey));
    }
    if (auto tick = okIcon()) {
        tick->setHidden(true);
    }
    if (auto arrow = arrowIcon()) {
        arrow->setHidden(false);
    }
}
