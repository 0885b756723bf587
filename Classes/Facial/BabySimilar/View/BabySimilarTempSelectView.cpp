/*
 * Stacks two captions and two pickers from the top down, each placed relative to the one above.
 * The non-const getters make the views on first use, and setupSubviews, run from the frame
 * constructor, calls them first; the const getters merely return the fields, so they rely on that
 * having happened.
 */
#include "Classes/Facial/BabySimilar/View/BabySimilarTempSelectView.h"

#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "Extensions/ColorExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

// The text is looked up once, when the label is made.
std::shared_ptr<ui::Label> caption(std::string_view key) {
    auto label = babystyle::label(babystyle::kBook, BabySimilarTempSelectView::kCaptionFontSize,
                                  ColorExtension::initWithHex("#ffffff"), gfx::TextAlignment::left, true);
    label->setText(localizedString(key));
    return label;
}

}  // namespace

BabySimilarTempSelectView::BabySimilarTempSelectView() : BabySimilarTempSelectView(gfx::Rect{}) {}

BabySimilarTempSelectView::BabySimilarTempSelectView(const gfx::Rect& frame) : ui::View(frame) {
    setupSubviews();
}

BabySimilarTempSelectView::BabySimilarTempSelectView(ui::FromInterfaceFile) {
    babystyle::initFromInterfaceFileNotImplemented();
}

void BabySimilarTempSelectView::closeClick() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Calling an empty std::function throws, so an unset block has to be skipped.
    if (closeClickBlock) {
        closeClickBlock();
    }
}

// Creates the label on the first call and returns the same one after that. setupSubviews relies on
// this, as it calls the getter again wherever a constraint refers to the label.
const std::shared_ptr<ui::Label>& BabySimilarTempSelectView::genderTitleLab() {
    if (!genderTitleLab_) {
        genderTitleLab_ = caption("babySimilar_select_gender");
    }
    return genderTitleLab_;
}

const std::shared_ptr<ui::Label>& BabySimilarTempSelectView::ethnicityTitleLab() {
    if (!ethnicityTitleLab_) {
        ethnicityTitleLab_ = caption("babySimilar_select_skin");
    }
    return ethnicityTitleLab_;
}

const std::shared_ptr<BabyGenderCollectionView>& BabySimilarTempSelectView::genderView() {
    if (!genderView_) {
        genderView_ = ui::make<BabyGenderCollectionView>(BabyCustomizationType::BabySimilar);
    }
    return genderView_;
}

const std::shared_ptr<BabyEthnicityCollectionView>& BabySimilarTempSelectView::ethnicityView() {
    if (!ethnicityView_) {
        ethnicityView_ = ui::make<BabyEthnicityCollectionView>(BabyCustomizationType::BabySimilar);
    }
    return ethnicityView_;
}

// Each view is added before constraints refer to it. With captions 18 points high, the gender row
// spans 33 to 67, the second caption 90 to 108 and the skin-tone row 123 to 157, so the host would
// have to allow 157 points.
void BabySimilarTempSelectView::setupSubviews() {
    addSubview(genderTitleLab());
    genderTitleLab()->makeConstraints(
        [&](ConstraintMaker& make) { make.left().right().top().equalTo(*this); });
    addSubview(genderView());
    genderView()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(genderTitleLab()->left());
        make.right().equalTo(*this);
        make.top().equalTo(genderTitleLab()->bottom()).offset(15);
        make.height().equalTo(kRowHeight);
    });
    addSubview(ethnicityTitleLab());
    ethnicityTitleLab()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(genderTitleLab()->left());
        // The negative offset pulls the right edge 15 points inward; the pickers run to the
        // block's edge.
        make.right().equalTo(*this).offset(-15);
        make.top().equalTo(genderView()->bottom()).offset(23);
    });
    addSubview(ethnicityView());
    ethnicityView()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(genderTitleLab()->left());
        make.right().equalTo(*this);
        make.top().equalTo(ethnicityTitleLab()->bottom()).offset(15);
        make.height().equalTo(kRowHeight);
    });
}
