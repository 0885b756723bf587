/*
 * Builds the result card's contents in code as an interface file and fills them from the card's
 * state. buildFile makes the views and connects them by name; awakeFromNib loads that file with
 * the card as owner, bindOutlets takes the views as weak outlets, and lazily made panels are then
 * added to them. After that the owner sets the public fields and calls updateForState, which
 * refreshes the veil, gender, likeness and values, or setupTemplateList, which fills the strip.
 * Taps come back through selectTemplate and clickRefresh to the owner's requestBlock and delegate.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/BPResultView.h"

#include <algorithm>

#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

// The file's design, for the 375-point width; the card gives it the screen's width.
constexpr double kParentSide = 64;
constexpr double kParentTop = 40;
constexpr double kParentInset = 28;
constexpr double kRingSide = 150;
constexpr double kBabySide = 130;
constexpr double kInfoTop = 172;
constexpr double kSimilarityTop = 230;
constexpr double kSimilarityHeight = 100;
constexpr double kTemplatesTop = 345;
constexpr double kTemplatesHeight = 81.5;
// A 10-point border on each side of the 150-point ring leaves 150 - 20 = 130, exactly kBabySide,
// so the picture meets the ring's inner edge. Change the three together.
constexpr double kRingWidth = 10;

// The card's contents: the parents on either side of the baby's ring, the three values under it,
// then the likeness area and the template area.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto content = file.make<ui::View>(gfx::Rect{0, 0, 375, 440});

    // Both parents share this recipe; `left` picks the placeholder and the edge that the inset
    // counts from. Offsets grow to the right, so the right-hand picture needs -inset: on a
    // 390-point card the mother spans 298 to 362.
    auto parent = [&](double inset, bool left) {
        auto icon = file.make<ui::ImageView>();
        icon->setContentMode(ui::ContentMode::scaleAspectFill);
        icon->setClipsToBounds(true);
        icon->setImage(ui::imageNamed(left ? "baby_father_placeholder" : "baby_mother_placeholder"));
        icon->layer().setBorderWidth(2);
        icon->layer().setBorderColor(gfx::colors::white);
        content->addSubview(icon);
        icon->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(*content).offset(kParentTop);
            make.size().equalTo(gfx::Size{kParentSide, kParentSide});
            if (left) {
                make.left().equalTo(*content).offset(inset);
            } else {
                make.right().equalTo(*content).offset(-inset);
            }
        });
        return icon;
    };
    auto father = parent(kParentInset, true);
    auto mother = parent(kParentInset, false);

    // This 158-point view sets the centre for the ring and the baby: 6 + 79 puts it 85 points
    // down, so the ring spans 10 to 160 and ends 12 points above the values at 172.
    auto border = file.make<ui::View>();
    content->addSubview(border);
    border->makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(*content);
        make.top().equalTo(*content).offset(6);
        make.size().equalTo(gfx::Size{kRingSide + 8, kRingSide + 8});
    });
    auto ring = file.make<ui::View>();
    content->addSubview(ring);
    ring->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*border);
        make.size().equalTo(gfx::Size{kRingSide, kRingSide});
    });
    // Later calls lie over earlier ones, which gives placeholder, picture, veil, retry panel. The
    // retry panel has to follow the veil, as both are visible in the fail state.
    auto babyArea = [&](std::shared_ptr<ui::View> view) {
        content->addSubview(view);
        view->makeConstraints([&](ConstraintMaker& make) {
            make.center().equalTo(*ring);
            make.size().equalTo(gfx::Size{kBabySide, kBabySide});
        });
        return view;
    };
    auto placeholder = babyArea(file.make<ui::View>());
    auto baby = file.make<ui::ImageView>();
    baby->setContentMode(ui::ContentMode::scaleAspectFill);
    baby->setClipsToBounds(true);
    babyArea(baby);
    auto veil = file.make<ui::View>();
    veil->setBackgroundColor(ColorExtension::initWithHexAlpha("1A1343", 0.55));
    babyArea(veil);
    auto lock = file.make<ui::ImageView>();
    lock->setImage(ui::imageNamed("baby_lock"));
    veil->addSubview(lock);
    lock->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*veil);
        make.size().equalTo(gfx::Size{32, 32});
    });
    auto failed = file.make<ui::View>();
    failed->setHidden(true);
    babyArea(failed);

    const auto columns = babystyle::infoColumns(
        file, *content, kInfoTop,
        [](ui::Label& caption, const char* key) { caption.setText(localizedString(key, "")); });
    const auto& captions = columns.captions;
    const auto& values = columns.values;

    auto similarity = file.make<ui::View>();
    content->addSubview(similarity);
    similarity->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*content).offset(kSimilarityTop);
        make.left().equalTo(*content).offset(15);
        make.right().equalTo(*content).offset(-15);
        make.height().equalTo(kSimilarityHeight);
    });
    auto templates = file.make<ui::View>();
    content->addSubview(templates);
    templates->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*content).offset(kTemplatesTop);
        make.left().right().equalTo(*content);
        make.height().equalTo(kTemplatesHeight);
    });

    // These names are the contract with bindOutlets: a name changed on one side only leaves its
    // outlet empty. The captions and values hold gender, height and weight in that order.
    file.connect("fatherIcon", std::shared_ptr<ui::View>(father));
    file.connect("motherIcon", std::shared_ptr<ui::View>(mother));
    file.connect("babyIcon", std::shared_ptr<ui::View>(baby));
    file.connect("bgView", ring);
    file.connect("effectView", veil);
    file.connect("baby_placeh", placeholder);
    file.connect("failedV", failed);
    file.connect("genderText", std::shared_ptr<ui::View>(captions[0]));
    file.connect("heightText", std::shared_ptr<ui::View>(captions[1]));
    file.connect("weightText", std::shared_ptr<ui::View>(captions[2]));
    file.connect("genderLabel", std::shared_ptr<ui::View>(values[0]));
    file.connect("heightLabel", std::shared_ptr<ui::View>(values[1]));
    file.connect("weightLabel", std::shared_ptr<ui::View>(values[2]));
    file.connect("similarityResultView", similarity);
    file.connect("templateListView", templates);
    file.connect("bgViewBigBorder", border);
    file.addTopLevelObject(content);
}

}  // namespace

BPResultView::BPResultView(const gfx::Rect& frame) : ui::View(frame) {}

BPResultView::BPResultView(ui::FromInterfaceFile) {}

void BPResultView::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

// The calls are tried in turn until one returns true, and the rest are skipped. The outlets are
// weak; content_ and its tree of subviews keep the views alive.
void BPResultView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("fatherIcon", fatherIcon_) || binder.outlet("motherIcon", motherIcon_) ||
        binder.outlet("babyIcon", babyIcon_) || binder.outlet("bgView", bgView_) ||
        binder.outlet("effectView", effectView_) || binder.outlet("baby_placeh", baby_placeh_) ||
        binder.outlet("failedV", failedV_) || binder.outlet("genderLabel", genderLabel_) ||
        binder.outlet("heightLabel", heightLabel_) || binder.outlet("weightLabel", weightLabel_) ||
        binder.outlet("genderText", genderText_) || binder.outlet("heightText", heightText_) ||
        binder.outlet("weightText", weightText_) ||
        binder.outlet("similarityResultView", similarityResultView_) ||
        binder.outlet("templateListView", templateListView_) ||
        binder.outlet("bgViewBigBorder", bgViewBigBorder_);
}

void BPResultView::awakeFromNib() {
    ui::View::awakeFromNib();
    // Registers on demand, so a card that wakes before anyone has called registerInterfaceFile
    // still finds its contents.
    if (!ui::InterfaceFileRegistry::shared().contains(kInterfaceFileName)) {
        registerInterfaceFile();
    }
    content_ = ui::InterfaceFile::loadFirst<ui::View>(kInterfaceFileName, this);
    // Without contents the outlets stay empty, which is why the methods below check an outlet for
    // null before using it.
    if (!content_) {
        return;
    }
    // The width comes from the screen and the height from the card's bounds at this moment. The
    // constraints inside measure from the content's edges or centre, so they follow a width other
    // than 375.
    content_->setFrame({bounds().origin.x, bounds().origin.y, ui::Screen::size().width, bounds().height()});
    addSubview(content_);

    if (auto area = similarityResultView()) {
        area->addSubview(whiteBgView());
        whiteBgView()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*area); });
        whiteBgView()->addSubview(similarityView());
        similarityView()->makeConstraints(
            [&](ConstraintMaker& make) { make.edges().equalTo(*whiteBgView()); });
    }

    const auto dim = gfx::colors::white.withAlpha(0.64);
    for (const auto& caption : {genderText(), heightText(), weightText()}) {
        if (caption) {
            caption->setFont(babystyle::font(babystyle::kMedium, 12));
            caption->setTextColor(dim);
            caption->setAdjustsFontSizeToFitWidth(true);
        }
    }
    for (const auto& value : {genderLabel(), heightLabel(), weightLabel()}) {
        if (value) {
            value->setFont(babystyle::font(babystyle::kMedium, 18));
            value->setTextColor(gfx::colors::white);
            value->setAdjustsFontSizeToFitWidth(true);
        }
    }

    // The panel is centred in failedV, which stays hidden until updateForState meets the fail
    // state. Its rows add up to 3 + 34 + 4 + 14 = 55 of the panel's 64.5 points.
    if (auto failed = failedV()) {
        failed->addSubview(customFailView());
        customFailView()->makeConstraints([&](ConstraintMaker& make) {
            make.size().equalTo(gfx::Size{84.5, 64.5});
            make.center().equalTo(*failed);
        });
        customFailView()->addSubview(failRetryImageV());
        customFailView()->addSubview(failedL());
        failRetryImageV()->makeConstraints([&](ConstraintMaker& make) {
            make.size().equalTo(gfx::Size{34, 34});
            make.top().equalTo(*customFailView()).offset(3);
            make.centerX().equalTo(*customFailView());
        });
        failedL()->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(failRetryImageV()->bottom()).offset(4);
            make.height().equalTo(14);
            make.left().equalTo(*customFailView()).offset(1);
            make.right().equalTo(*customFailView()).offset(-1);
        });
    }
}

// Half the width makes a circle of a square view, and the width is only known after layout, so the
// radii are set again on each pass: 64 gives 32 for a parent, 130 gives 65 for the baby, 150 gives
// 75 for the ring. The casts give the list one element type.
void BPResultView::layoutSubviews() {
    ui::View::layoutSubviews();
    for (const auto& round :
         {std::static_pointer_cast<ui::View>(fatherIcon()), std::static_pointer_cast<ui::View>(motherIcon()),
          std::static_pointer_cast<ui::View>(babyIcon()), failedV(), effectView(), bgView()}) {
        if (round) {
            round->layer().setCornerRadius(round->frame().width() / 2);
        }
    }
    if (auto ring = bgView()) {
        ring->layer().setBorderWidth(kRingWidth);
        ring->layer().setBorderColor(ColorExtension::initWithHexAlpha("#B9A8FF", 0.15));
    }
}

// Made on the first call and kept, so later calls return the same view. The other getters below
// work the same way.
const std::shared_ptr<ui::View>& BPResultView::whiteBgView() {
    if (!whiteBgView_) {
        whiteBgView_ = ui::make<ui::View>();
        whiteBgView_->setBackgroundColor(ColorExtension::initWithHexAlpha("#B9A8FF", 0.15));
        ViewExtension::setCornerRadius(*whiteBgView_, 9);
    }
    return whiteBgView_;
}

const std::shared_ptr<BabySimilarityView>& BPResultView::similarityView() {
    if (!similarityView_) {
        similarityView_ = ui::make<BabySimilarityView>();
    }
    return similarityView_;
}

const std::shared_ptr<BabyTemplateCollectionView>& BPResultView::templateListCollectionV() {
    if (!templateListCollectionV_) {
        templateListCollectionV_ = ui::make<BabyTemplateCollectionView>();
        // The strip belongs to the card and stores this block, so a strong capture would form a
        // cycle and neither would be freed. Once the card is gone, a tap does nothing.
        std::weak_ptr<BPResultView> weak = std::static_pointer_cast<BPResultView>(sharedView());
        templateListCollectionV_->requestBlock = [weak](int index) {
            if (auto self = weak.lock()) {
                self->selectTemplate(index);
            }
        };
    }
    return templateListCollectionV_;
}

const std::shared_ptr<ui::View>& BPResultView::customFailView() {
    if (!customFailView_) {
        customFailView_ = ui::make<ui::View>();
        customFailView_->setBackgroundColor(ColorExtension::initWithHexAlpha("000000", 0.3));
        ViewExtension::setCornerRadius(*customFailView_, 10);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        // Held weakly for the same reason: the card reaches this action through the panel and its
        // recogniser.
        std::weak_ptr<BPResultView> weak = std::static_pointer_cast<BPResultView>(sharedView());
        tap->addAction([weak](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) {
                self->clickRefresh();
            }
        });
        customFailView_->addGestureRecognizer(tap);
    }
    return customFailView_;
}

const std::shared_ptr<ui::Label>& BPResultView::failedL() {
    if (!failedL_) {
        failedL_ =
            babystyle::label(babystyle::kBook, 14, gfx::colors::white, gfx::TextAlignment::center, false);
        LabelExtension::setLocalizableKey(*failedL_, "OldFaical_Retry");
    }
    return failedL_;
}

const std::shared_ptr<ui::ImageView>& BPResultView::failRetryImageV() {
    if (!failRetryImageV_) {
        failRetryImageV_ = ui::make<ui::ImageView>();
        failRetryImageV_->setImage(ui::imageNamed("baby_retry"));
    }
    return failRetryImageV_;
}

// Run it once, after awakeFromNib has bound the area and templateListDatas is set; if either is
// lacking it returns with nothing added. An unset list leaves the area empty, while an empty one
// still adds a strip, of zero width.
void BPResultView::setupTemplateList() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto area = templateListView();
    if (!templateListDatas || !area) {
        return;
    }
    // Three templates, for example, give 83 * 3 - 1 = 248 points, centred in the area.
    const auto count = static_cast<double>(templateListDatas->size());
    // An empty list gives an empty strip rather than a negative width.
    const double width = count == 0 ? 0 : kTemplateWidth * count - 1;
    area->addSubview(templateListCollectionV());
    templateListCollectionV()->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*area);
        make.height().equalTo(*area);
        make.width().equalTo(width);
    });
    // The list has to be in place before setupSubviews. The strip gets its own copy of the
    // pointers, so a later change to templateListDatas does not reach it, yet selectTemplate looks
    // indexes up in the card's list: both must keep the same order.
    templateListCollectionV()->datas = *templateListDatas;
    templateListCollectionV()->setupSubviews();
}

// Stores the choice, then passes the module's extraParam to the owner. No request follows when the
// list is unset, the index is out of range (-1, or 3 of three templates), the module is null or no
// block is set.
void BPResultView::selectTemplate(int index) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    selectedIndex = index;
    if (!templateListDatas || index < 0 || index >= static_cast<int>(templateListDatas->size())) {
        return;
    }
    const auto& module = (*templateListDatas)[static_cast<std::size_t>(index)];
    if (!module) {
        return;
    }
    if (requestBlock) {
        requestBlock(module->extraParam, index);
    }
}

// The delegate is weak, so a tap after the receiver has gone is dropped. The card's state does not
// change here; the owner sets `states` and calls updateForState.
void BPResultView::clickRefresh() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto receiver = delegate.lock()) {
        receiver->didClickRefresh();
    }
}

void BPResultView::updateGender() {
    auto label = genderLabel();
    if (!label) {
        return;
    }
    if (!currentGender) {
        label->setText("-");
    } else {
        label->setText(localizedString(*currentGender == babyGenderType::boy ? "BP_Boy" : "BP_Girl", ""));
    }
    label->sizeToFit();
}

// Brings the views in line with `states` and currentGender, so set both before the call. Only vip
// lifts the veil. A failed card keeps the gender text it had, while likeness, height and weight
// are refreshed in each state.
void BPResultView::updateForState() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto veil = effectView();
    if (veil) {
        veil->setHidden(states == BPResultViewStates::vip);
    }
    if (states == BPResultViewStates::fail) {
        if (auto failed = failedV()) {
            failed->setHidden(false);
        }
    } else {
        updateGender();
    }
    updateSimilarity();
    auto& stored = BPResultHelper::shared();
    const auto& infos = stored.babyDefaultData();
    // The check must precede the clamp: an empty list would make the upper bound -1, below the
    // lower bound 0, which std::clamp does not allow. With six entries, a stored index of 9 gives
    // 5 and -1 gives 0.
    if (!infos.empty()) {
        const auto index = static_cast<std::size_t>(
            std::clamp<std::int64_t>(stored.infoIndex, 0, static_cast<std::int64_t>(infos.size()) - 1));
        updateInfo(infos[index]);
    }
}

// Shows either the predicting text or the three likeness labels, never both. While a prediction
// runs it returns before any figure is read.
void BPResultView::updateSimilarity() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& panel = *similarityView();
    const bool requesting = states == BPResultViewStates::initialize;
    if (requesting) {
        LabelExtension::setLocalizableKey(*panel.requestingLb(), "BP_Predicting");
    }
    panel.requestingLb()->setHidden(!requesting);
    for (const auto& label :
         {panel.similarityPrecentLb(), panel.similarityLb(), panel.similarityContentLb()}) {
        label->setHidden(requesting);
    }
    if (requesting) {
        return;
    }
    // A fresh reader sees a figure drawn after the shared one built its list.
    BPResultHelper reader;
    const auto& entries = reader.babySimilarityDefaultData();
    // With no entries the labels keep the text they had. Otherwise the index is clamped as in
    // updateForState, so 4 of three entries shows the last one, at 2.
    if (entries.empty()) {
        return;
    }
    const auto index = static_cast<std::size_t>(
        std::clamp<std::int64_t>(reader.similarityIndex, 0, static_cast<std::int64_t>(entries.size()) - 1));
    panel.showFigure(entries[index]);
}

// While a prediction runs, `info` is ignored and both values read "...". The next updateForState
// after `states` has moved on puts the stored figures in.
void BPResultView::updateInfo(const BabyBuiltInInfoModel& info) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const bool requesting = states == BPResultViewStates::initialize;
    if (auto height = heightLabel()) {
        height->setText(requesting ? "..." : info.height);
        height->sizeToFit();
    }
    if (auto weight = weightLabel()) {
        weight->setText(requesting ? "..." : info.weight);
        weight->sizeToFit();
    }
}
