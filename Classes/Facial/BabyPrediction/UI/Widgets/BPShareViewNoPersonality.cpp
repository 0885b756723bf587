/*
 * Registers a builder that lays out the baby share card in code, loads a card from it and fills it
 * with the stored result. Loading binds the named outlets; awakeFromNib then adds what the builder
 * leaves out: the footer, the fonts, the likeness panel and the analysis panel. The owner next
 * calls fillInfo and fillSimilarity, and renderImage last, since it draws what the views hold at
 * that moment. The analysis text and the likeness figure come from BPResultHelper, height and
 * weight from the caller's model.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/BPShareViewNoPersonality.h"

#include <algorithm>

#include "Classes/Common/UI/Widget/ShareTail.h"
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

// The file's design, for the 375-point width; the card gets the screen's width.
constexpr double kTitleTop = 24;
// The baby spans 70 to 190, so its middle is at 130 and the parents, centred on it, span 98 to
// 162; the captions start 16 points under the baby.
constexpr double kBabyTop = 70;
constexpr double kBabySide = 120;
constexpr double kParentSide = 64;
constexpr double kParentInset = 30;
constexpr double kInfoTop = 206;
// The three lower areas are stacked by hand with 12 points between them: 262 + 100 + 12 = 374, 374
// + 160 + 12 = 546, and 546 + 72 + 12 = 630, which is kDesignHeight. A change to one height has to
// be carried through the tops below it and into kDesignHeight.
constexpr double kSimilarityTop = 262;
constexpr double kSimilarityHeight = 100;
constexpr double kPersonTop = 374;
constexpr double kPersonHeight = 160;
constexpr double kTailTop = 546;
constexpr double kTailHeight = 72;

// Returns a picture with square corners: the radius is left to loadFromNib, which knows the
// laid-out size. Clipping has to be on for that radius to cut the image.
std::shared_ptr<ui::ImageView> roundPicture(ui::InterfaceFileBuilder& file, const char* placeholder) {
    auto icon = file.make<ui::ImageView>();
    icon->setContentMode(ui::ContentMode::scaleAspectFill);
    icon->setClipsToBounds(true);
    icon->setImage(ui::imageNamed(placeholder));
    return icon;
}

// The card: the title over the baby between its parents, the three captions with their values, the
// likeness area, the analysis area and the footer area.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto card = file.make<BPShareViewNoPersonality>();
    card->setFrame({0, 0, 375, BPShareViewNoPersonality::kDesignHeight});
    card->setBackgroundColor(ColorExtension::initWithHex("1A1343"));

    auto title = file.make<ui::Label>();
    title->setTextColor(gfx::colors::white);
    title->setTextAlignment(gfx::TextAlignment::center);
    LabelExtension::setLocalizableKey(*title, "BP_Share_Card_Title");
    card->addSubview(title);
    title->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*card).offset(kTitleTop);
        make.left().equalTo(*card).offset(20);
        make.right().equalTo(*card).offset(-20);
    });

    auto baby = roundPicture(file, "baby_default");
    baby->layer().setBorderWidth(4);
    baby->layer().setBorderColor(ColorExtension::initWithHexAlpha("B9A8FF", 0.4));
    card->addSubview(baby);
    baby->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*card).offset(kBabyTop);
        make.centerX().equalTo(*card);
        make.size().equalTo(gfx::Size{kBabySide, kBabySide});
    });
    // The flag picks the edge, left for the father and right for the mother. Both are constrained
    // to the baby's middle, so the baby has to be made first.
    auto parent = [&](const char* placeholder, bool left) {
        auto icon = roundPicture(file, placeholder);
        icon->layer().setBorderWidth(2);
        icon->layer().setBorderColor(gfx::colors::white);
        card->addSubview(icon);
        icon->makeConstraints([&](ConstraintMaker& make) {
            make.centerY().equalTo(*baby);
            make.size().equalTo(gfx::Size{kParentSide, kParentSide});
            if (left) {
                make.left().equalTo(*card).offset(kParentInset);
            } else {
                make.right().equalTo(*card).offset(-kParentInset);
            }
        });
        return icon;
    };
    auto father = parent("baby_father_placeholder", true);
    auto mother = parent("baby_mother_placeholder", false);

    const auto columns = babystyle::infoColumns(
        file, *card, kInfoTop,
        [](ui::Label& caption, const char* key) { LabelExtension::setLocalizableKey(caption, key); });
    const auto& captions = columns.captions;
    const auto& values = columns.values;

    auto similarity = file.make<ui::View>();
    similarity->setBackgroundColor(ColorExtension::initWithHexAlpha("B9A8FF", 0.15));
    ViewExtension::setCornerRadius(*similarity, 9);
    card->addSubview(similarity);
    similarity->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*card).offset(kSimilarityTop);
        make.left().equalTo(*card).offset(12);
        make.right().equalTo(*card).offset(-12);
        make.height().equalTo(kSimilarityHeight);
    });
    auto person = file.make<ui::View>();
    card->addSubview(person);
    person->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*card).offset(kPersonTop);
        make.left().equalTo(*card).offset(12);
        make.right().equalTo(*card).offset(-12);
        make.height().equalTo(kPersonHeight);
    });
    auto tail = file.make<ui::View>();
    // The frame is given besides the constraints because setupTail reads this area's bounds while
    // the card wakes, before a layout pass has sized it.
    tail->setFrame({0, kTailTop, 375, kTailHeight});
    card->addSubview(tail);
    tail->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*card).offset(kTailTop);
        make.left().right().equalTo(*card);
        make.height().equalTo(kTailHeight);
    });

    // The names have to match those in bindOutlets letter for letter; an outlet left empty makes
    // the methods skip that part silently. Index 0 is gender, 1 height, 2 weight.
    file.connect(card, "genderLabel", std::shared_ptr<ui::View>(captions[0]));
    file.connect(card, "heightLabel", std::shared_ptr<ui::View>(captions[1]));
    file.connect(card, "weightLabel", std::shared_ptr<ui::View>(captions[2]));
    file.connect(card, "babyPersonView", person);
    file.connect(card, "genderText", std::shared_ptr<ui::View>(values[0]));
    file.connect(card, "heightText", std::shared_ptr<ui::View>(values[1]));
    file.connect(card, "weightText", std::shared_ptr<ui::View>(values[2]));
    file.connect(card, "titleLabel", std::shared_ptr<ui::View>(title));
    file.connect(card, "similarityView", similarity);
    file.connect(card, "babyIcon", std::shared_ptr<ui::View>(baby));
    file.connect(card, "fatherIcon", std::shared_ptr<ui::View>(father));
    file.connect(card, "motherIcon", std::shared_ptr<ui::View>(mother));
    file.connect(card, "tailContainer", tail);
    file.addTopLevelObject(card);
}

// Clamps a stored index into the list: with 3 entries, 7 gives entry 2 and -1 gives entry 0. The
// empty list goes first, because its upper bound would be -1, below the lower bound 0, which
// std::clamp does not allow. The pointer leads into the caller's vector and holds only while that
// vector is unchanged.
template <typename Entry>
const Entry* entryAt(const std::vector<Entry>& entries, std::int64_t index) {
    if (entries.empty()) {
        return nullptr;
    }
    return &entries[static_cast<std::size_t>(
        std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(entries.size()) - 1))];
}

}  // namespace

void BPShareViewNoPersonality::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<BPShareViewNoPersonality> BPShareViewNoPersonality::loadFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Registers on first use, so a caller need not call registerInterfaceFile beforehand.
    if (!ui::InterfaceFileRegistry::shared().contains(kInterfaceFileName)) {
        registerInterfaceFile();
    }
    auto card = ui::InterfaceFile::loadFirst<BPShareViewNoPersonality>(kInterfaceFileName);
    if (!card) {
        return nullptr;
    }
    // The new width has to be set before the layout pass; the height stays the file's 630.
    card->setFrame({0, 0, ui::Screen::size().width, card->frame().height()});
    // The pictures' sizes come from the layout, which has not run for a card made off screen.
    card->layoutIfNeeded();
    // Half the width turns a square into a circle: 60 for the baby's 120 points, 32 for a parent's
    // 64.
    for (const auto& icon : {card->babyIcon(), card->fatherIcon(), card->motherIcon()}) {
        if (icon) {
            icon->layer().setCornerRadius(icon->bounds().width() / 2);
        }
    }
    return card;
}

// The chain tries the names in turn and stops at the first call that answers true; its own result
// is not used. A new outlet needs a field, a link here and a connect call under the same name.
void BPShareViewNoPersonality::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("genderLabel", genderLabel_) || binder.outlet("heightLabel", heightLabel_) ||
        binder.outlet("weightLabel", weightLabel_) || binder.outlet("babyPersonView", babyPersonView_) ||
        binder.outlet("genderText", genderText_) || binder.outlet("heightText", heightText_) ||
        binder.outlet("weightText", weightText_) || binder.outlet("titleLabel", titleLabel_) ||
        binder.outlet("similarityView", similarityView_) || binder.outlet("babyIcon", babyIcon_) ||
        binder.outlet("fatherIcon", fatherIcon_) || binder.outlet("motherIcon", motherIcon_) ||
        binder.outlet("tailContainer", tailContainer_);
}

// Needs the outlets bound, since the steps below read them. The state passed at the end shows the
// analysis text and also keeps that panel from posting a blur task when the card is laid out.
void BPShareViewNoPersonality::awakeFromNib() {
    ui::View::awakeFromNib();
    setupTail();
    setupFonts();
    if (auto area = similarityView()) {
        area->addSubview(similarityContentView());
        similarityContentView()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*area); });
    }
    setupSummary(AysResultStates::aysResultStatesVip);
}

// Made on first use and kept, so awakeFromNib and fillSimilarity work on the same panel.
const std::shared_ptr<BabySimilarityView>& BPShareViewNoPersonality::similarityContentView() {
    if (!similarityContentView_) {
        similarityContentView_ = ui::make<BabySimilarityView>();
    }
    return similarityContentView_;
}

// Adds the footer and sets the title's font. Each call loads another footer, so the one call from
// awakeFromNib is enough for a card.
void BPShareViewNoPersonality::setupTail() {
    if (auto container = tailContainer()) {
        if (auto tail = ShareTail::loadFromNib()) {
            tail->setFrame(container->bounds());
            container->addSubview(tail);
            // The card is widened to the screen after it is made; the footer follows its area.
            tail->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*container); });
        }
    }
    if (auto title = titleLabel()) {
        title->setFont(babystyle::font("Pacifico", 21));
    }
}

void BPShareViewNoPersonality::setupFonts() {
    for (const auto& caption : {genderLabel(), heightLabel(), weightLabel()}) {
        if (caption) {
            caption->setFont(babystyle::font(babystyle::kMedium, 12));
            caption->setTextColor(gfx::colors::white.withAlpha(0.64));
        }
    }
    for (const auto& value : {genderText(), heightText(), weightText()}) {
        if (value) {
            value->setFont(babystyle::font(babystyle::kMedium, 18));
            value->setTextColor(gfx::colors::white);
        }
    }
}

// Makes the panel once and reuses it, so a later call changes its text and state. If loading
// fails, summaryView stays null and the card goes without the panel; an empty result list leaves
// the text as it was.
void BPShareViewNoPersonality::setupSummary(AysResultStates state) {
    if (!summaryView) {
        summaryView = BabyAysResultView::loadFromNib();
    }
    if (!summaryView) {
        return;
    }
    auto& stored = BPResultHelper::shared();
    if (const auto* info = entryAt(stored.babyDefaultData(), stored.infoIndex)) {
        summaryView->setResultText(info->character);
    }
    summaryView->allowStates = state;
    summaryView->updateForState();
    if (auto area = babyPersonView()) {
        area->addSubview(summaryView);
        summaryView->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*area); });
    }
}

// Sets height and weight alone: the gender value keeps its text, and the character comes from
// setupSummary.
void BPShareViewNoPersonality::fillInfo(const BabyBuiltInInfoModel& info) {
    if (auto height = heightText()) {
        height->setText(info.height);
        height->sizeToFit();
    }
    if (auto weight = weightText()) {
        weight->setText(info.weight);
        weight->sizeToFit();
    }
}

void BPShareViewNoPersonality::fillSimilarity() {
    // A fresh reader sees the figure drawn for the latest result, as the result card does.
    BPResultHelper reader;
    auto& panel = *similarityContentView();
    if (const auto* entry = entryAt(reader.babySimilarityDefaultData(), reader.similarityIndex)) {
        panel.showFigure(*entry);
    }
    // This runs also when there is no entry: the labels then show what they already hold, and the
    // waiting label is hidden regardless.
    for (const auto& label :
         {panel.similarityPrecentLb(), panel.similarityLb(), panel.similarityContentLb()}) {
        label->setHidden(false);
    }
    panel.requestingLb()->setHidden(true);
}

// The fill methods change texts, and with them sizes, so pending layout is finished before
// drawing. At scale 3 a card 375 wide gives 1125 by 1890 pixels.
std::optional<gfx::Image> BPShareViewNoPersonality::renderImage() {
    layoutIfNeeded();
    return renderToImage(ui::Screen::scale());
}
