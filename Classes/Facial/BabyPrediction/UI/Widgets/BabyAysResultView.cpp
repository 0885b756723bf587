/*
 * Shows the analysis of a result in one of four states: readable, covered by a blurred picture of
 * itself, waiting or failed. The owner sets allowStates and calls updateForState, which picks the
 * visible parts. In the blurred state a layout pass goes on to refreshBlur, which shows the
 * picture at hand or posts a main-loop task that photographs the panel, blurs the photograph and
 * keeps it in cacheHelper. Text and tip have to be visible for the photograph and hidden
 * afterwards, which fixes the order of the blur methods.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyAysResultView.h"

#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "Classes/Facial/OldFacial/ImageBlurExtension.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/AttributedText.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kSide = 12;
// The character text and the waiting label share this top, so one stands in the other's place.
constexpr double kRequestingTop = 47.5;

// The height is a minimum: a larger font still gets taller lines, while a smaller one is spread
// out to it.
gfx::AttributedText lineHeightText(const std::string& text,
                                   double minimumLineHeight,
                                   gfx::TextStyle style = {},
                                   gfx::TextAlignment alignment = gfx::TextAlignment::natural) {
    gfx::ParagraphStyle paragraph;
    paragraph.minimumLineHeight = minimumLineHeight;
    paragraph.alignment = alignment;
    return gfx::AttributedText(text, std::move(style), paragraph);
}

// The panel's file: the title at the top, the character text under it, the tip at the bottom; the
// failure view (a retry picture with its caption) in the text's place.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto panel = file.make<BabyAysResultView>();
    panel->setFrame({0, 0, 351, 190});
    panel->setBackgroundColor(ColorExtension::initWithHexAlpha("B9A8FF", 0.15));
    ViewExtension::setCornerRadius(*panel, 9);

    auto title = file.make<ui::Label>();
    title->setFont(babystyle::font(babystyle::kMedium, 16));
    title->setTextColor(gfx::colors::white);
    panel->addSubview(title);
    title->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*panel).offset(15);
        make.left().equalTo(*panel).offset(kSide);
        make.right().equalTo(*panel).offset(-kSide);
    });

    auto text = file.make<ui::Label>();
    text->setNumberOfLines(0);
    panel->addSubview(text);
    text->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*panel).offset(kRequestingTop);
        make.left().equalTo(*panel).offset(kSide);
        make.right().equalTo(*panel).offset(-kSide);
    });

    auto tip = file.make<ui::Label>();
    tip->setNumberOfLines(0);
    tip->setFont(babystyle::font(babystyle::kBook, 10));
    tip->setTextColor(gfx::colors::white.withAlpha(0.5));
    panel->addSubview(tip);
    // The tip closes a vertical chain from the text to the panel's bottom. In a panel 160 high,
    // 160 - 47.5 - 12 - 15 leaves 85.5 points for the two labels together.
    tip->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(text->bottom()).offset(12);
        make.left().equalTo(*panel).offset(kSide);
        make.right().equalTo(*panel).offset(-kSide);
        make.bottom().equalTo(*panel).offset(-15);
    });

    // Starts hidden; setFailed shows it in the area from the title down.
    auto failure = file.make<ui::View>();
    failure->setHidden(true);
    panel->addSubview(failure);
    failure->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(title->bottom()).offset(10);
        make.left().right().bottom().equalTo(*panel);
    });
    auto failureIcon = file.make<ui::ImageView>();
    failureIcon->setImage(ui::imageNamed("baby_retry"));
    failure->addSubview(failureIcon);
    failureIcon->makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(*failure);
        make.top().equalTo(*failure).offset(20);
        make.size().equalTo(gfx::Size{34, 34});
    });
    auto failureText = file.make<ui::Label>();
    failureText->setFont(babystyle::font(babystyle::kBook, 13));
    failureText->setTextColor(gfx::colors::white.withAlpha(0.64));
    failureText->setTextAlignment(gfx::TextAlignment::center);
    failureText->setText(localizedString("BP_Analysis_Failed", ""));
    failure->addSubview(failureText);
    failureText->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(failureIcon->bottom()).offset(8);
        make.left().right().equalTo(*failure);
    });

    file.connect(panel, "resultTitleLabel", std::shared_ptr<ui::View>(title));
    file.connect(panel, "resultStrLabel", std::shared_ptr<ui::View>(text));
    file.connect(panel, "tipLabel", std::shared_ptr<ui::View>(tip));
    file.connect(panel, "allowStateFailView1", failure);
    file.addTopLevelObject(panel);
}

}  // namespace

// A panel made from a frame gets no views from the interface file; its outlets stay empty and the
// methods pass over them.
BabyAysResultView::BabyAysResultView(const gfx::Rect& frame)
    : ui::View(frame), cacheHelper(BPResultCacheHelper::shared()) {}

BabyAysResultView::BabyAysResultView(ui::FromInterfaceFile) : cacheHelper(BPResultCacheHelper::shared()) {}

void BabyAysResultView::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<BabyAysResultView> BabyAysResultView::loadFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!ui::InterfaceFileRegistry::shared().contains(kInterfaceFileName)) {
        registerInterfaceFile();
    }
    return ui::InterfaceFile::loadFirst<BabyAysResultView>(kInterfaceFileName);
}

void BabyAysResultView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("resultTitleLabel", resultTitleLabel_) ||
        binder.outlet("resultStrLabel", resultStrLabel_) || binder.outlet("tipLabel", tipLabel_) ||
        binder.outlet("allowStateFailView1", allowStateFailView1_);
}

// Needs the outlets bound. The line heights are multiplied by the width factor: at 1 the tip's
// lines are at least 13 points high, at 1.1 at least 14.3.
void BabyAysResultView::awakeFromNib() {
    ui::View::awakeFromNib();
    const double wide = babystyle::widthOver414();
    // Attributed texts carry their own look, so the file's fonts and colours go with them.
    auto fileStyle = [](const ui::Label& label) {
        gfx::TextStyle style;
        style.font = label.font();
        style.color = label.textColor();
        return style;
    };
    if (auto tip = tipLabel()) {
        tip->setAttributedText(
            lineHeightText(localizedString("BP_Result_TipLabel_Report", ""), 13 * wide, fileStyle(*tip)));
    }
    if (auto title = resultTitleLabel()) {
        title->setAttributedText(lineHeightText(localizedString("BP_Share_Personality_Title", ""),
                                                21.5 * wide, fileStyle(*title), gfx::TextAlignment::center));
    }
    // The waiting label is not in the file, so it is added here. It starts hidden, and
    // updateForState shows it in the Init state alone.
    addSubview(requestingLb());
    requestingLb()->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*this).offset(kRequestingTop);
        make.left().equalTo(*this).offset(kSide);
        make.right().equalTo(*this).offset(-kSide);
    });
}

// Made without a superview: buildBlurredSnapshot adds it once there is a picture, and hiding or
// showing it before that has no visible effect.
const std::shared_ptr<ui::ImageView>& BabyAysResultView::blurryImageView() {
    if (!blurryImageView_) {
        blurryImageView_ = ui::make<ui::ImageView>();
    }
    return blurryImageView_;
}

const std::shared_ptr<ui::Label>& BabyAysResultView::requestingLb() {
    if (!requestingLb_) {
        requestingLb_ =
            babystyle::label(babystyle::kMedium, 18, gfx::colors::white, gfx::TextAlignment::center, false);
        requestingLb_->setText("...");
        requestingLb_->setHidden(true);
    }
    return requestingLb_;
}

// Replaces the text and nothing else: visibility and an already blurred picture stay as they are.
void BabyAysResultView::setResultText(const std::string& text) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto label = resultStrLabel();
    if (!label) {
        return;
    }
    gfx::TextStyle style;
    style.font = babystyle::font(babystyle::kBook, 12);
    style.color = gfx::Color{1, 1, 1, 1};
    label->setAttributedText(lineHeightText(text, 18 * babystyle::widthOver414(), style));
}

// Swaps the failure view against the text, tip and blurred picture. Passing false unhides all
// three, so the caller has to narrow the choice afterwards, as updateForState does. The casts give
// the list one element type.
void BabyAysResultView::setFailed(bool failed) {
    if (auto failure = allowStateFailView1()) {
        failure->setHidden(!failed);
    }
    for (const auto& part : {std::static_pointer_cast<ui::View>(resultStrLabel()),
                             std::static_pointer_cast<ui::View>(tipLabel()),
                             std::static_pointer_cast<ui::View>(blurryImageView())}) {
        if (part) {
            part->setHidden(failed);
        }
    }
}

void BabyAysResultView::updateForState() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    requestingLb()->setHidden(true);
    auto show = [](const std::shared_ptr<ui::View>& view, bool shown) {
        if (view) {
            view->setHidden(!shown);
        }
    };
    // Has to come before the switch: with false it shows text, tip and picture together, and run
    // later it would undo the hiding of the text in the Nomal state.
    setFailed(allowStates == AysResultStates::aysResultStatesFail);
    show(resultTitleLabel(), true);
    switch (allowStates) {
        case AysResultStates::aysResultStatesNomal:
            show(resultStrLabel(), false);
            show(tipLabel(), true);
            // The picture view may still be empty here; refreshBlur sees to its image on a layout
            // pass.
            show(blurryImageView(), true);
            break;
        case AysResultStates::aysResultStatesVip:
            show(resultStrLabel(), true);
            show(tipLabel(), true);
            show(blurryImageView(), false);
            break;
        // setFailed has already hidden the other parts, so the title and the failure view remain.
        case AysResultStates::aysResultStatesFail:
            break;
        case AysResultStates::aysResultStatesInit:
            show(resultStrLabel(), true);
            show(tipLabel(), true);
            show(blurryImageView(), true);
            show(requestingLb(), true);
            break;
    }
}

void BabyAysResultView::refreshBlur() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (allowStates != AysResultStates::aysResultStatesNomal) {
        return;
    }
    // Once an image is set, later passes just switch the views and take no new photograph.
    if (blurryImageView()->image()) {
        showBlurred();
        return;
    }
    // updateForState hides the text in this state; it has to come back, or the photograph would
    // lack it.
    if (auto text = resultStrLabel()) {
        text->setHidden(false);
    }
    if (auto tip = tipLabel()) {
        tip->setHidden(false);
    }
    // Several layout passes can come before the task runs; the pending one serves them all.
    if (snapshot_.isPending()) {
        return;
    }
    // Posted and not run at once, so that photographing and adding a subview happen outside the
    // layout pass that calls this.
    snapshot_ = foundation::RunLoop::main().post([this] { buildBlurredSnapshot(); });
}

void BabyAysResultView::buildBlurredSnapshot() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // A picture already in the helper is used as it is, which saves the drawing and the blurring.
    if (!cacheHelper.bluryImageOnce) {
        // An empty panel gives no photograph; the next layout pass tries again.
        auto photograph = snapshotImage();
        if (!photograph) {
            return;
        }
        cacheHelper.bluryImageOnce = ImageBlurExtension::boxBlurred(*photograph, kBlurLevel);
    }
    // The image goes in before showBlurred, and from then on refreshBlur takes its short way. The
    // frame is set by hand, as the picture has no constraints.
    blurryImageView()->setImage(cacheHelper.bluryImageOnce);
    blurryImageView()->setFrame(bounds());
    addSubview(blurryImageView());
    showBlurred();
}

// The sharp text and tip are hidden so that just their blurred copy can be seen.
void BabyAysResultView::showBlurred() {
    for (const auto& hidden : {resultStrLabel(), tipLabel()}) {
        if (hidden) {
            hidden->setHidden(true);
        }
    }
    if (auto title = resultTitleLabel()) {
        title->setHidden(false);
    }
    blurryImageView()->setHidden(false);
}

// The title is hidden while drawing, so the blurred copy carries none, and is shown again even
// when the drawing gives nothing. Scale 1 means one pixel per point, 351 by 190 for the file's own
// size; blurring discards finer detail anyway.
std::optional<gfx::Image> BabyAysResultView::snapshotImage() {
    if (bounds().width() <= 0 || bounds().height() <= 0) {
        return std::nullopt;
    }
    auto title = resultTitleLabel();
    if (title) {
        title->setHidden(true);
    }
    auto picture = renderToImage(1);
    if (title) {
        title->setHidden(false);
    }
    return picture;
}

void BabyAysResultView::layoutSubviews() {
    ui::View::layoutSubviews();
    // Keeps an added picture as large as the panel when it is resized. Reading the field and not
    // the accessor keeps this test from creating the view.
    if (blurryImageView_ && blurryImageView_->superview() == this) {
        blurryImageView_->setFrame(bounds());
    }
    refreshBlur();
}
