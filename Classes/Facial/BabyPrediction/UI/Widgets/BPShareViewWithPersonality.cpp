/*
 * Registers a builder for the shorter share card, loads a card from it and writes a result's
 * height, weight and character into it. Fonts, colours and corner radii are set in the builder, so
 * waking the card adds just the footer. After loadFromNib the owner calls fillInfo. The card keeps
 * its file's size until the owner changes it, and the constraints then stretch the value row and
 * the footer area with its width.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/BPShareViewWithPersonality.h"

#include "Classes/Common/UI/Widget/ShareTail.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/LabelExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kBabySide = 110;
constexpr double kParentSide = 56;
constexpr double kTailHeight = 72;

// The card: the baby between its parents at the top, a row of the three values with their captions,
// the personality line, and the footer area at the bottom; every look is set here.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto card = file.make<BPShareViewWithPersonality>();
    card->setFrame({0, 0, 375, BPShareViewWithPersonality::kDesignHeight});
    card->setBackgroundColor(ColorExtension::initWithHex("1A1343"));

    // The sides are fixed numbers, so the radius can be set here without a layout pass: 55 for the
    // baby's 110, 28 for a parent's 56. The picture joins the card before it is returned, so the
    // caller can constrain it against the card.
    auto picture = [&](const char* placeholder, double side) {
        auto icon = file.make<ui::ImageView>();
        icon->setContentMode(ui::ContentMode::scaleAspectFill);
        icon->setClipsToBounds(true);
        icon->setImage(ui::imageNamed(placeholder));
        icon->layer().setCornerRadius(side / 2);
        card->addSubview(icon);
        return icon;
    };
    auto baby = picture("baby_default", kBabySide);
    baby->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*card).offset(30);
        make.centerX().equalTo(*card);
        make.size().equalTo(gfx::Size{kBabySide, kBabySide});
    });
    auto father = picture("baby_father_placeholder", kParentSide);
    auto mother = picture("baby_mother_placeholder", kParentSide);
    // The flag pins the father to the left edge and the mother to the right. Both centre on the
    // baby, whose middle is at 30 + 55 = 85.
    for (const auto& [icon, left] : {std::pair{father, true}, std::pair{mother, false}}) {
        icon->makeConstraints([&](ConstraintMaker& make) {
            make.centerY().equalTo(*baby);
            make.size().equalTo(gfx::Size{kParentSide, kParentSide});
            if (left) {
                make.left().equalTo(*card).offset(36);
            } else {
                make.right().equalTo(*card).offset(-36);
            }
        });
    }

    // The keys, the values and the connect calls below share one order: gender, height, weight.
    const char* captionKeys[] = {"BP_Result_Gender", "BP_Result_Height", "BP_Result_Weight"};
    std::shared_ptr<ui::Label> values[3];
    std::shared_ptr<ui::Label> previous;
    for (int i = 0; i < 3; ++i) {
        auto caption = file.make<ui::Label>();
        caption->setFont(babystyle::font(babystyle::kMedium, 12));
        caption->setTextColor(gfx::colors::white.withAlpha(0.64));
        caption->setTextAlignment(gfx::TextAlignment::center);
        LabelExtension::setLocalizableKey(*caption, captionKeys[i]);
        values[i] = file.make<ui::Label>();
        values[i]->setFont(babystyle::font(babystyle::kMedium, 18));
        values[i]->setTextColor(gfx::colors::white);
        values[i]->setTextAlignment(gfx::TextAlignment::center);
        // The dash stands until a value is set; fillInfo replaces it for height and weight.
        values[i]->setText("-");
        card->addSubview(caption);
        card->addSubview(values[i]);
        // Each caption takes a third of the card and starts where the one before it ends: on 375
        // points the left edges are 0, 125 and 250. The first has no predecessor and starts at the
        // card's edge.
        caption->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(*card).offset(166);
            make.width().equalTo(*card).multipliedBy(1.0 / 3);
            if (previous) {
                make.left().equalTo(previous->right());
            } else {
                make.left().equalTo(*card);
            }
        });
        values[i]->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(caption->bottom()).offset(4);
            make.centerX().equalTo(*caption);
        });
        previous = caption;
    }

    auto personality = file.make<ui::Label>();
    personality->setNumberOfLines(0);
    personality->setFont(babystyle::font(babystyle::kBook, 13));
    personality->setTextColor(gfx::colors::white);
    personality->setTextAlignment(gfx::TextAlignment::center);
    card->addSubview(personality);
    // With no bottom or height constraint, the label grows down from 240 with its text. The footer
    // area starts at 336 at the file's height, which leaves 96 points.
    personality->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*card).offset(240);
        make.left().equalTo(*card).offset(24);
        make.right().equalTo(*card).offset(-24);
    });

    auto tail = file.make<ui::View>();
    // 420 - 72 - 12 = 336, the same place the constraints give. The frame is needed as well,
    // because setupTail copies the area's bounds before a layout pass.
    tail->setFrame({0, BPShareViewWithPersonality::kDesignHeight - kTailHeight - 12, 375, kTailHeight});
    card->addSubview(tail);
    tail->makeConstraints([&](ConstraintMaker& make) {
        make.bottom().equalTo(*card).offset(-12);
        make.left().right().equalTo(*card);
        make.height().equalTo(kTailHeight);
    });

    // The outlets named ...Label hold the values here, not the captions; the captions have no
    // outlet and keep their localized text.
    file.connect(card, "genderLabel", std::shared_ptr<ui::View>(values[0]));
    file.connect(card, "heightLabel", std::shared_ptr<ui::View>(values[1]));
    file.connect(card, "weightLabel", std::shared_ptr<ui::View>(values[2]));
    file.connect(card, "babyIcon", std::shared_ptr<ui::View>(baby));
    file.connect(card, "fatherIcon", std::shared_ptr<ui::View>(father));
    file.connect(card, "motherIcon", std::shared_ptr<ui::View>(mother));
    file.connect(card, "personalityLabel", std::shared_ptr<ui::View>(personality));
    file.connect(card, "tailContainer", tail);
    file.addTopLevelObject(card);
}

}  // namespace

void BPShareViewWithPersonality::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

// Registers the file on first use. The card comes back at 375 by 420, not fitted to the screen,
// and the result has to be checked for null.
std::shared_ptr<BPShareViewWithPersonality> BPShareViewWithPersonality::loadFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!ui::InterfaceFileRegistry::shared().contains(kInterfaceFileName)) {
        registerInterfaceFile();
    }
    return ui::InterfaceFile::loadFirst<BPShareViewWithPersonality>(kInterfaceFileName);
}

// A name here has to agree with a connect call in buildFile; an outlet left unbound makes the
// method that uses it skip that part.
void BPShareViewWithPersonality::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("genderLabel", genderLabel_) || binder.outlet("heightLabel", heightLabel_) ||
        binder.outlet("weightLabel", weightLabel_) || binder.outlet("babyIcon", babyIcon_) ||
        binder.outlet("fatherIcon", fatherIcon_) || binder.outlet("motherIcon", motherIcon_) ||
        binder.outlet("personalityLabel", personalityLabel_) ||
        binder.outlet("tailContainer", tailContainer_);
}

void BPShareViewWithPersonality::awakeFromNib() {
    ui::View::awakeFromNib();
    setupTail();
}

void BPShareViewWithPersonality::setupTail() {
    auto container = tailContainer();
    if (!container) {
        return;
    }
    if (auto tail = ShareTail::loadFromNib()) {
        tail->setFrame(container->bounds());
        container->addSubview(tail);
        // The copied frame fits only the present size; the edge constraints keep the footer as
        // large as its area when the card is resized.
        tail->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*container); });
    }
}

// Writes the character too, as there is no separate panel to carry it. The gender value is left
// unchanged, and a part without its outlet is passed over.
void BPShareViewWithPersonality::fillInfo(const BabyBuiltInInfoModel& info) {
    if (auto height = heightLabel()) {
        height->setText(info.height);
    }
    if (auto weight = weightLabel()) {
        weight->setText(info.weight);
    }
    if (auto personality = personalityLabel()) {
        personality->setText(info.character);
    }
}
