/*
 * Draws one carousel card and switches it between a finished result and a retry look. make()
 * builds the cell and then hooks up its buttons; the constructor creates the views, and
 * setupSubviews nests and constrains them. Each configure call stores the state, sets visibility
 * and fills the bar and the tips from one ratio record. Taps travel outward through three optional
 * handlers, and a save tap uses the stored state to decide whether a picture goes with it.
 * prepareForReuse clears just part of this, so configure has to run before the cell is shown for
 * another row.
 */
#include "Classes/Facial/BabySimilar/View/BabySimilarResultCell.h"

#include "Classes/Facial/BabySimilar/View/BabySimilarStyle.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ScreenScale.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr const char* kTipFormatKey = "babySimilar_precent_tip";
// Stands in when configure is given no baby picture, in either state.
constexpr const char* kDefaultPictureName = "babySimilar_defalut_girl";

double scaled(int value) {
    return static_cast<double>(screenScaled(value));
}

}  // namespace

std::string BabySimilarResultCell::percentTip(std::string_view left, std::string_view right) {
    return localizedFormat(kTipFormatKey, {left, right});
}

// The font may shrink because the tip over the picture has limited room between the thumbnails:
// with a picture 296 points wide, 296 - 2 * (6 + 69 + 1) = 144 points.
std::shared_ptr<ui::Label> BabySimilarResultCell::makePercentLabel() {
    auto label = ui::make<ui::Label>();
    label->setFont(babysimilar::font("GothamRounded-Bold", 14));
    label->setTextColor(gfx::colors::white);
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setText(percentTip("-", "-"));
    return label;
}

std::shared_ptr<ui::ImageView> BabySimilarResultCell::makePictureView() {
    auto picture = ui::make<ui::ImageView>();
    picture->setContentMode(ui::ContentMode::scaleAspectFill);
    ViewExtension::setCornerRadius(*picture, 5);
    return picture;
}

// Aspect fit keeps the whole portrait in view, so one that is not square leaves bands inside the
// circle. The radius is 69 / 2 = 34.5.
std::shared_ptr<ui::ImageView> BabySimilarResultCell::makeThumbnailView() {
    auto thumbnail = ui::make<ui::ImageView>();
    thumbnail->setContentMode(ui::ContentMode::scaleAspectFit);
    ViewExtension::setCornerRadius(*thumbnail, kThumbnailSide / 2);
    return thumbnail;
}

void BabySimilarResultCell::layoutPictureOverlay(const std::shared_ptr<ui::ImageView>& picture,
                                                 const std::shared_ptr<ui::ImageView>& mask,
                                                 const std::shared_ptr<ui::ImageView>& dad,
                                                 const std::shared_ptr<ui::ImageView>& mom,
                                                 const std::shared_ptr<ui::Label>& tip) {
    picture->addSubview(mask);
    mask->makeConstraints([&](ConstraintMaker& make) {
        make.height().equalTo(60.0);
        make.left().right().bottom().equalTo(*picture);
        make.centerX().equalTo(*picture);
    });
    picture->addSubview(dad);
    dad->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{kThumbnailSide, kThumbnailSide});
        make.left().equalTo(*picture).offset(6);
        make.bottom().equalTo(*picture).offset(-3);
    });
    picture->addSubview(mom);
    mom->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{kThumbnailSide, kThumbnailSide});
        make.right().equalTo(*picture).offset(-6);
        make.bottom().equalTo(*picture).offset(-3);
    });
    picture->addSubview(tip);
    tip->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(dad->right()).offset(1);
        make.right().equalTo(mom->left()).offset(-1);
        make.height().equalTo(14.0);
        make.bottom().equalTo(*picture).offset(-13.5);
    });
}

// The wiring waits until a shared_ptr holds the cell, since the button targets and the weak
// pointer are made from that pointer, which the constructor does not have.
std::shared_ptr<BabySimilarResultCell> BabySimilarResultCell::make() {
    auto cell = ui::make<BabySimilarResultCell>(Key{});
    cell->actionButton_->addTarget(cell, &BabySimilarResultCell::handleButtonTap,
                                   ui::ControlEvents::touchUpInside);
    cell->retryBtn_->addTarget(cell, &BabySimilarResultCell::retryAlertTap, ui::ControlEvents::touchUpInside);
    // The cell owns the save button and the button owns this block, so a strong pointer here would
    // keep the cell alive for ever.
    std::weak_ptr<BabySimilarResultCell> weak = cell;
    cell->saveBtn_->unlockBlock = [weak] {
        if (auto self = weak.lock()) {
            self->saveTapped();
        }
    };
    return cell;
}

// Leaves the cell in a neutral look: the blur, the title, the action button and both tips are
// hidden, and the error image view is still empty. The first configure call picks the real look.
BabySimilarResultCell::BabySimilarResultCell(Key) {
    const double width = ui::Screen::size().width;

    bgV_ = ui::make<ui::View>();
    bgV_->setBackgroundColor(WidgetStyle::hexColor("#4462CF", 0.25));
    ViewExtension::setCornerRadius(*bgV_, 5.5);

    imageView_ = makePictureView();
    dadImageView_ = makeThumbnailView();
    momImageView_ = makeThumbnailView();

    blurView_ = ui::make<ui::VisualEffectView>(ui::BlurEffect(ui::BlurEffect::Style::dark));
    blurView_->setHidden(true);
    actionImageView_ = ui::make<ui::ImageView>();
    maskImageView_ = ui::make<ui::ImageView>(ui::imageNamed("similar_mask"));
    precent_tipLab_ = makePercentLabel();
    precent_tipLab_->setHidden(true);
    unlock_precent_tipLab_ = makePercentLabel();
    unlock_precent_tipLab_->setHidden(true);

    titleLabel_ = ui::make<ui::Label>();
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    titleLabel_->setTextColor(gfx::colors::white);
    titleLabel_->setFont(babysimilar::font("GothamRounded-Book", 15));
    titleLabel_->setHidden(true);

    actionButton_ = ui::make<ui::Button>();
    actionButton_->setBackgroundColor(WidgetStyle::hexColor("#575CFF"));
    actionButton_->setTitleColor(gfx::colors::white, ui::ControlState::normal);
    // Half the button's height, for round ends: on a screen 375 points wide, 375 * 0.128 * 0.5 =
    // 24, against the 48 that setupSubviews scales for the height.
    actionButton_->layer().setCornerRadius(width * 0.128 * 0.5);
    actionButton_->titleLabel()->setFont(babysimilar::font("GothamRounded-Book", 15));
    actionButton_->setHidden(true);

    similarRatioV_ = ui::make<BabySimilarRatioView>();
    saveBtn_ = BabyVipButton::make("babySimilar_save_now");

    retryView_ = ui::make<ui::View>();
    retryBtn_ = ui::make<ui::Button>();

    setupSubviews();
}

// Vertical positions chain downward from bgV_, so moving the panel or changing its size shifts
// everything below it.
void BabySimilarResultCell::setupSubviews() {
    const auto& sizes = BabySimilarCarouselSizes::shared();
    auto& content = *contentView();

    content.addSubview(bgV_);
    bgV_->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{sizes.similarCellWidth, sizes.similarCellWidth});
        make.centerX().equalTo(content);
        make.top().equalTo(content).offset(9);
    });
    // This copy of the share tip stands under the panel and shows while there is no success; the
    // copy over the picture replaces it on success. It covers 9 to 24 points below the panel,
    // clear of the ratio view, which starts at 54.
    content.addSubview(unlock_precent_tipLab_);
    unlock_precent_tipLab_->makeConstraints([&](ConstraintMaker& make) {
        make.width().equalTo(sizes.similarCellWidth);
        make.height().equalTo(15.0);
        make.centerX().equalTo(content);
        make.top().equalTo(bgV_->bottom()).offset(9);
    });

    bgV_->addSubview(imageView_);
    imageView_->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{scaled(296), scaled(296)});
        make.center().equalTo(*bgV_);
    });
    // Bottom to top: the blur, the shade, the thumbnails, the tip.
    imageView_->addSubview(blurView_);
    blurView_->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*imageView_); });
    layoutPictureOverlay(imageView_, maskImageView_, dadImageView_, momImageView_, precent_tipLab_);

    // The error image, title and button belong to the content view and not to the picture, so they
    // lie above the blur and stay out of the image that saveTapped draws. On a screen 375 points
    // wide they end 59 + 120 + 6 + 15 + 18 + 48 = 266 points below the panel's top.
    content.addSubview(actionImageView_);
    actionImageView_->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{179, 120});
        make.centerX().equalTo(content);
        make.top().equalTo(bgV_->top()).offset(scaled(59));
    });
    content.addSubview(titleLabel_);
    titleLabel_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(actionImageView_->bottom()).offset(6);
        make.centerX().equalTo(content);
        make.height().equalTo(15.0);
    });
    content.addSubview(actionButton_);
    actionButton_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(titleLabel_->bottom()).offset(18);
        make.centerX().equalTo(content);
        make.size().equalTo(gfx::Size{scaled(212), scaled(48)});
    });
    content.addSubview(similarRatioV_);
    similarRatioV_->makeConstraints([&](ConstraintMaker& make) {
        make.width().equalTo(kRatioViewWidth);
        make.height().equalTo(scaled(79));
        make.top().equalTo(bgV_->bottom()).offset(54);
        make.centerX().equalTo(content);
    });

    // The retry link: its icon and text, and an invisible tap area over them.
    auto icon = ui::make<ui::ImageView>(ui::imageNamed("babySimilar_retry"));
    auto text = ui::make<ui::Label>();
    LabelExtension::setLocalizableKey(*text, "babySimilar_retry");
    text->setTextColor(gfx::colors::white);
    text->setTextAlignment(gfx::TextAlignment::left);
    text->setFont(babysimilar::font("GothamRounded-Book", 15));
    retryView_->addSubview(icon);
    retryView_->addSubview(text);
    // The icon holds the left edge and the text the right edge, so the link is as wide as its
    // contents and can be centred as a whole, however long the translation is.
    icon->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*retryView_);
        make.centerY().equalTo(*retryView_);
        make.size().equalTo(gfx::Size{20, 20});
    });
    text->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(icon->right()).offset(4);
        make.centerY().equalTo(*icon);
        make.height().equalTo(scaled(15));
        make.right().equalTo(*retryView_);
    });

    content.addSubview(saveBtn_);
    content.addSubview(retryView_);
    // Added after the link, so that it lies on top and receives the touches.
    content.addSubview(retryBtn_);
    if (ui::Screen::size().height >= kTallScreenHeight) {
        saveBtn_->makeConstraints([&](ConstraintMaker& make) {
            make.height().equalTo(scaled(60));
            make.width().equalTo(scaled(315));
            make.centerX().equalTo(content);
            make.top().equalTo(similarRatioV_->bottom()).offset(30);
        });
        retryView_->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(saveBtn_->bottom()).offset(12);
            make.centerX().equalTo(content);
            make.height().equalTo(scaled(20));
        });
        // Starts level with the link and runs twice as deep, 40 points against 20 before scaling,
        // so the extra touch room is below the text.
        retryBtn_->makeConstraints([&](ConstraintMaker& make) {
            make.height().equalTo(scaled(40));
            make.width().equalTo(scaled(100));
            make.centerX().equalTo(content);
            make.top().equalTo(saveBtn_->bottom()).offset(12);
        });
    } else {
        // On a screen 375 points wide the link covers 10 to 30 points below the ratio view and the
        // tap area 0 to 30, so here the extra touch room is above the text. The save button then
        // hangs from the tap area's lower edge.
        retryView_->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(similarRatioV_->bottom()).offset(10);
            make.centerX().equalTo(content);
            make.height().equalTo(scaled(20));
        });
        retryBtn_->makeConstraints([&](ConstraintMaker& make) {
            make.height().equalTo(scaled(30));
            make.width().equalTo(scaled(100));
            make.centerX().equalTo(content);
            make.top().equalTo(similarRatioV_->bottom());
        });
        saveBtn_->makeConstraints([&](ConstraintMaker& make) {
            make.height().equalTo(scaled(60));
            make.width().equalTo(scaled(315));
            make.centerX().equalTo(content);
            make.top().equalTo(retryBtn_->bottom());
        });
    }
}

// An empty newState compares unequal to success and so gets the retry look. Because cells are
// reused, the visibility flags are written in both directions; setting just the ones to show would
// leave traces of the previous row.
void BabySimilarResultCell::configure(std::optional<gfx::Image> babyImage,
                                      std::optional<CellState> newState,
                                      std::optional<BabySimilarRatio> ratio,
                                      std::optional<gfx::Image> fatherImage,
                                      std::optional<gfx::Image> motherImage) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    state = newState;
    imageView_->setImage(babyImage ? std::move(babyImage) : ui::imageNamed(kDefaultPictureName));
    dadImageView_->setImage(std::move(fatherImage));
    momImageView_->setImage(std::move(motherImage));

    const bool success = newState == CellState::success;
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             blurView_, titleLabel_, actionButton_, actionImageView_, unlock_precent_tipLab_}) {
        part->setHidden(success);
    }
    for (const auto& part :
         std::initializer_list<std::shared_ptr<ui::View>>{dadImageView_, momImageView_, precent_tipLab_}) {
        part->setHidden(!success);
    }
    saveBtn_->collapseIcon();
    // Both values are written on each call, since a card dimmed for one row may serve a successful
    // row next.
    saveBtn_->setAlpha(success ? 1 : 0.6);
    saveBtn_->setUserInteractionEnabled(success);
    // On success these parts are hidden, so whatever they held before can stay.
    if (!success) {
        actionImageView_->setImage(ui::imageNamed("babySimilar_error"));
        LabelExtension::setLocalizableKey(*titleLabel_, "babySimilar_retry_title");
        actionButton_->setTitle(localizedString("babySimilar_retryNow_btn"), ui::ControlState::normal);
    }

    // Without a ratio the ratio_03 record is used. The verdict, the bar image, the shares and both
    // tips read this one record, which keeps them in agreement.
    const auto& info = babySimilarRatioInfo(ratio.value_or(BabySimilarRatio::ratio_03));
    LabelExtension::setLocalizableKey(*similarRatioV_->morelikeTipLab(), info.tipKey);
    similarRatioV_->similarRatioImg()->setImage(ui::imageNamed(info.barImageName));
    similarRatioV_->leftPrecentLb()->setText(std::string(info.leftPercent));
    similarRatioV_->rightPrecentLb()->setText(std::string(info.rightPercent));

    const std::string tip = percentTip(info.leftPercent, info.rightPercent);
    precent_tipLab_->setText(tip);
    unlock_precent_tipLab_->setText(tip);
}

// A tap is dropped while no handler is set, as between prepareForReuse and the next assignment.
void BabySimilarResultCell::handleButtonTap() {
    if (actionHandler) {
        actionHandler();
    }
}

// Called from the retry link's tap area, which configure leaves active in both states.
void BabySimilarResultCell::retryAlertTap() {
    if (retryAlertHandler) {
        retryAlertHandler();
    }
}

void BabySimilarResultCell::saveTapped() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Leaves before the drawing, which would be wasted with no handler to receive it.
    if (!saveNowHandler) {
        return;
    }
    std::optional<gfx::Image> snapshot;
    if (state == CellState::success) {
        // Drawing the picture view takes its subviews along. The blur is hidden on success, so the
        // thumbnails and the tip come out over a sharp picture.
        snapshot = imageView_->renderToImage(ui::Screen::scale());
    }
    // The handler may replace itself; the call runs on a copy.
    auto handler = saveNowHandler;
    handler(std::move(snapshot), row);
}

// The thumbnails, tips, shares, state and row keep the previous row's values until they are set
// again. actionHandler is dropped because the collection makes it for one row and that row's
// status.
void BabySimilarResultCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    imageView_->setImage(std::nullopt);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             blurView_, titleLabel_, actionButton_, actionImageView_}) {
        part->setHidden(true);
    }
    actionHandler = nullptr;
}
