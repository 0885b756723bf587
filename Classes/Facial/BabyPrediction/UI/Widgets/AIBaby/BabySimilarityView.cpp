/*
 * Lays out four labels in two alternative arrangements that share the same area: a percentage with
 * caption and description, or a single waiting text. Construction creates the labels, positions
 * them and hides them. showFigure() later replaces the texts but leaves visibility alone, so the
 * owner has to unhide what it wants seen and avoid showing both arrangements together.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabySimilarityView.h"

#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "core/AppSettings.h"
#include "platform/graphics/AttributedText.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

BabySimilarityView::BabySimilarityView(const gfx::Rect& frame) : ui::View(frame) {
    setupSubviews();
}

BabySimilarityView::BabySimilarityView(ui::FromInterfaceFile) {
    // Skips setupSubviews(), so no label is added on this route.
    babystyle::initFromInterfaceFileNotImplemented();
}

const std::shared_ptr<ui::Label>& BabySimilarityView::similarityPrecentLb() {
    if (!similarityPrecentLb_) {
        similarityPrecentLb_ =
            babystyle::label(babystyle::kMedium, 30, gfx::colors::white, gfx::TextAlignment::center, true);
        // A dash stands in until showFigure() supplies a percentage, so a label unhidden early is
        // not blank.
        similarityPrecentLb_->setText("-");
    }
    return similarityPrecentLb_;
}

const std::shared_ptr<ui::Label>& BabySimilarityView::similarityLb() {
    if (!similarityLb_) {
        similarityLb_ = babystyle::label(babystyle::kMedium, 12, gfx::colors::white.withAlpha(0.64),
                                         gfx::TextAlignment::center, true);
        similarityLb_->setText(localizedString("BP_similarity", ""));
    }
    return similarityLb_;
}

const std::shared_ptr<ui::Label>& BabySimilarityView::requestingLb() {
    if (!requestingLb_) {
        requestingLb_ =
            babystyle::label(babystyle::kBook, 13, gfx::colors::white, gfx::TextAlignment::center, false);
        requestingLb_->setNumberOfLines(2);
        requestingLb_->setText(localizedString("BP_Predicting", ""));
        // Hidden from creation, so the waiting text stays out of sight even before setupSubviews()
        // hides the group.
        requestingLb_->setHidden(true);
    }
    return requestingLb_;
}

const std::shared_ptr<ui::Label>& BabySimilarityView::similarityContentLb() {
    if (!similarityContentLb_) {
        similarityContentLb_ =
            babystyle::label(babystyle::kBook, 13, gfx::colors::white, gfx::TextAlignment::left, true);
        similarityContentLb_->setNumberOfLines(0);
        similarityContentLb_->setText("-");
    }
    return similarityContentLb_;
}

// May be called again for each new figure, as both texts are replaced outright. It works while the
// labels are hidden, too, so the texts can be set before they are shown.
void BabySimilarityView::showFigure(const BabySimilarityInfoModel& figure) {
    similarityPrecentLb()->setText(figure.similarity);
    // Line spacing belongs to a paragraph style, which plain text cannot carry, hence the
    // attributed text. Its font and colour are given explicitly and repeat those of the label, so
    // they need to be changed in both places.
    gfx::ParagraphStyle paragraph;
    paragraph.lineSpacing = 5;
    gfx::TextStyle style;
    style.font = babystyle::font(babystyle::kBook, 13);
    style.color = gfx::colors::white;
    similarityContentLb()->setAttributedText(gfx::AttributedText(figure.content, style, paragraph));
}

void BabySimilarityView::setupSubviews() {
    addSubview(similarityPrecentLb());
    addSubview(similarityLb());
    addSubview(similarityContentLb());
    addSubview(requestingLb());
    // The percentage covers x 28 to 96 and y 30 to 50. The caption is centred under it at x 62, so
    // its 74 points run from 25 to 99, and it sits 4 lower, from y 54 to 72.
    similarityPrecentLb()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*this).offset(28);
        make.top().equalTo(*this).offset(30);
        make.width().equalTo(68);
        make.height().equalTo(20);
    });
    similarityLb()->makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(*similarityPrecentLb());
        make.top().equalTo(similarityPrecentLb()->bottom()).offset(4);
        make.width().equalTo(74);
        make.height().equalTo(18);
    });
    // Has no fixed height and is centred vertically, so longer text grows equally up and down. The
    // width scales with the factor: 185 at 1.0, 222 at 1.2.
    similarityContentLb()->makeConstraints([&](ConstraintMaker& make) {
        make.centerY().equalTo(*this);
        make.width().equalTo(185 * babystyle::widthOver375());
        make.right().equalTo(*this).offset(-40);
    });
    // Starts at y 29, across the place of the percentage, which is why the two should not be
    // visible together.
    requestingLb()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*this).offset(10);
        make.right().equalTo(*this).offset(-10);
        make.top().equalTo(*this).offset(29);
    });
    // Runs last and leaves the panel blank until the owner unhides something.
    for (const auto& label : {similarityPrecentLb(), similarityLb(), similarityContentLb(), requestingLb()}) {
        label->setHidden(true);
    }
}
