/*
 * Assembles a bottom sheet whose panel slides by changing a single constraint. The constructor
 * lays out the veil, the panel and its contents, then adds the predict button last; getters create
 * each view on first use. Showing and hiding only change the constant of the stored bottom
 * constraint and lay out at once, so the views and the pickers' state stay as they are. Layout
 * passes also supply the panel's gradient image, which is rendered again only when the screen
 * width changes. Closing is handed to the host through a callback, and the sheet does not hide
 * itself.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyCustomizationView.h"

#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/ProgressButtonConfigure.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "Extensions/ButtonExtension.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kTitleSize = 18;
constexpr double kCloseSide = 30;
constexpr double kCloseEnlarge = 25;
constexpr double kPickerHeight = 34;

// The three captions differ only in text key and alignment, so their shared font and colour are
// set here.
std::shared_ptr<ui::Label> sheetLabel(std::string_view key, gfx::TextAlignment alignment) {
    auto label = babystyle::label(babystyle::kBook, kTitleSize, ColorExtension::initWithHex("#ffffff"),
                                  alignment, true);
    label->setText(localizedString(key));
    return label;
}

}  // namespace

BabyCustomizationView::BabyCustomizationView() : BabyCustomizationView(gfx::Rect{}) {}

BabyCustomizationView::BabyCustomizationView(const gfx::Rect& frame) : ui::View(frame) {
    setupSubviews();
    // Added after the other contents, so it lies above them. It hangs from the panel's bottom
    // rather than from the pickers: in the 406-point panel it spans 298 to 358, and the content
    // above must end before 298.
    bgView()->addSubview(predictB());
    predictB()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*bgView()).offset(30);
        make.right().equalTo(*bgView()).offset(-30);
        make.bottom().equalTo(*bgView()).offset(-48);
        make.height().equalTo(60.0);
        make.centerX().equalTo(*bgView());
    });
}

BabyCustomizationView::BabyCustomizationView(ui::FromInterfaceFile) {
    babystyle::initFromInterfaceFileNotImplemented();
}

const std::shared_ptr<ProgressButton>& BabyCustomizationView::predictB() {
    if (!predictB_) {
        predictB_ = ui::make<ProgressButton>();
        // The delegate is the sheet itself once something holds it (didMoveToSuperview); its
        // callbacks do nothing either way.
        ProgressButtonExtension::configure(*predictB_, "Baby_Prediction_Button_Title", "", {}, false,
                                           babystyle::font(babystyle::kBook, 18), false, 1.0 / 120);
        predictB_->setBackgroundColor(gfx::colors::clear);
    }
    return predictB_;
}

const std::shared_ptr<ui::Label>& BabyCustomizationView::titleLab() {
    if (!titleLab_) {
        titleLab_ = sheetLabel("BP_Baby_Customization", gfx::TextAlignment::center);
    }
    return titleLab_;
}

const std::shared_ptr<ui::Label>& BabyCustomizationView::genderTitleLab() {
    if (!genderTitleLab_) {
        genderTitleLab_ = sheetLabel("Baby_Prediction_Choose_Baby_Gender", gfx::TextAlignment::left);
    }
    return genderTitleLab_;
}

const std::shared_ptr<ui::Label>& BabyCustomizationView::ethnicityTitleLab() {
    if (!ethnicityTitleLab_) {
        ethnicityTitleLab_ = sheetLabel("Baby_Prediction_Choose_Baby_Ethnicity", gfx::TextAlignment::left);
    }
    return ethnicityTitleLab_;
}

const std::shared_ptr<ui::ImageView>& BabyCustomizationView::bgView() {
    if (!bgView_) {
        bgView_ = ui::make<ui::ImageView>();
        // The close button and both pickers live inside this image view, so it must take touches
        // for them to work.
        bgView_->setUserInteractionEnabled(true);
        ViewExtension::setCornerRadius(*bgView_, kPanelCornerRadius);
    }
    return bgView_;
}

const std::shared_ptr<ui::View>& BabyCustomizationView::effectView() {
    if (!effectView_) {
        effectView_ = ui::make<ui::View>();
        effectView_->setBackgroundColor(ColorExtension::initWithHexAlpha("000000", 0.6));
    }
    return effectView_;
}

const std::shared_ptr<ui::Button>& BabyCustomizationView::closeButton() {
    if (!closeButton_) {
        closeButton_ = ui::make<ui::Button>();
        closeButton_->setImage(ui::imageNamed("baby_glasses_close"));
        ButtonExtension::setEnlarge(*closeButton_, kCloseEnlarge);
        // The action captures a bare this, so the button holds no owning reference to the sheet
        // and forms no cycle. In return, the button must not be used after the sheet is gone.
        closeButton_->addAction([this](ui::Control&) { closeClick(); }, ui::ControlEvents::touchUpInside);
    }
    return closeButton_;
}

const std::shared_ptr<BabyGenderCollectionView>& BabyCustomizationView::genderView() {
    if (!genderView_) {
        genderView_ = ui::make<BabyGenderCollectionView>(BabyCustomizationType::AIBaby);
    }
    return genderView_;
}

const std::shared_ptr<BabyEthnicityCollectionView>& BabyCustomizationView::ethnicityView() {
    if (!ethnicityView_) {
        ethnicityView_ = ui::make<BabyEthnicityCollectionView>(BabyCustomizationType::AIBaby);
    }
    return ethnicityView_;
}

// Adds the veil first, so the panel lies above it. Inside the panel each caption and picker hangs
// from the bottom of the one before, so a change to one distance moves everything below it except
// the predict button, which is tied to the bottom.
void BabyCustomizationView::setupSubviews() {
    addSubview(effectView());
    effectView()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });

    addSubview(bgView());
    bgView()->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(*this);
        make.height().equalTo(kPanelHeight);
        // The constraint is kept because it is the only thing that moves the panel. With an offset
        // of 406 the panel's top meets the sheet's bottom edge: on a sheet 800 high it spans 800
        // to 1206 when hidden and 394 to 800 when shown.
        panelBottom_ = make.bottom().equalTo(*this).offset(kPanelHeight);
    });

    auto& panel = *bgView();
    panel.addSubview(closeButton());
    closeButton()->makeConstraints([&](ConstraintMaker& make) {
        make.width().height().equalTo(kCloseSide);
        make.left().equalTo(panel).offset(7);
        make.top().equalTo(panel).offset(22);
    });
    panel.addSubview(titleLab());
    titleLab()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(panel).offset(10);
        make.right().equalTo(panel).offset(-10);
        make.top().equalTo(panel).offset(28.5);
    });
    panel.addSubview(genderTitleLab());
    genderTitleLab()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(panel).offset(27);
        make.right().equalTo(panel).offset(-15);
        make.top().equalTo(titleLab()->bottom()).offset(43.5);
    });
    panel.addSubview(genderView());
    genderView()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(genderTitleLab()->left());
        make.right().equalTo(panel);
        make.top().equalTo(genderTitleLab()->bottom()).offset(15);
        make.height().equalTo(kPickerHeight);
    });
    panel.addSubview(ethnicityTitleLab());
    ethnicityTitleLab()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(genderTitleLab()->left());
        make.right().equalTo(panel).offset(-15);
        make.top().equalTo(genderView()->bottom()).offset(23);
    });
    panel.addSubview(ethnicityView());
    // The row reaches the panel's right edge because the picker keeps its own 20-point trailing
    // inset. On a panel 375 wide, the list inside gets 375 - 27 - 20 = 328 points.
    ethnicityView()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(genderTitleLab()->left());
        make.right().equalTo(panel);
        make.top().equalTo(ethnicityTitleLab()->bottom()).offset(15);
        make.height().equalTo(kPickerHeight);
    });
}

void BabyCustomizationView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    // The delegate needs a shared pointer to the sheet, which cannot be had while the constructor
    // is still running, so it is set here. This hook runs on each move between parents; the check
    // leaves a delegate that is already set in place, and if the cast gives null a later move
    // tries again.
    if (!predictB()->delegate()) {
        predictB()->setDelegate(std::dynamic_pointer_cast<BabyCustomizationView>(sharedView()));
    }
}

void BabyCustomizationView::closeClick() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Calling an empty std::function throws, so a sheet without a callback ignores the tap.
    if (closeClickBlock) {
        closeClickBlock();
    }
}

void BabyCustomizationView::movePanel(double bottomOffset) {
    (void)panelBottom_.setConstant(bottomOffset);
    // Laying out now moves the panel's frame within the caller's animation. If it were left to the
    // next pass, the change could fall outside the animation and the panel would jump.
    layoutIfNeeded();
}

void BabyCustomizationView::showSheet() {
    movePanel(0);
}

void BabyCustomizationView::hideSheet() {
    movePanel(kPanelHeight);
}

void BabyCustomizationView::drawBackground() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const double width = ui::Screen::size().width;
    // The width is empty before the first drawing and an empty optional differs from any number,
    // so the first pass always draws. Later passes draw only after a change, such as 375 to 812 on
    // rotation.
    if (drawnWidth_ != width) {
        const gfx::Gradient gradient(
            {ColorExtension::initWithHex("#4340C1"), ColorExtension::initWithHex("#2F2881")}, {0, 1});
        auto image = gfx::Image::render({width, kPanelHeight}, ui::Screen::scale(), [&](gfx::Canvas& canvas) {
            // The end points are in points, not fractions, so the blend runs straight down the
            // full 406.
            canvas.drawLinearGradient(gradient, {0, 0}, {0, kPanelHeight});
        });
        // The width is recorded only once an image exists, so a failed render is tried again on
        // the next pass.
        if (image) {
            bgView()->setImage(std::move(image));
            drawnWidth_ = width;
        }
    }
    // Outside the width check, so the corners are set again on each pass even when the image is
    // kept.
    ViewExtension::setCornerRadius(*bgView(), kPanelCornerRadius);
}

void BabyCustomizationView::layoutSubviews() {
    ui::View::layoutSubviews();
    drawBackground();
}
