/*
 * Builds a panel with a heading and two tappable cards, and passes each card's tap to a callback
 * set by the owner. The frame constructor runs setupSubviews(), which pulls the views out of lazy
 * getters, puts them in the tree and lays them out from one small table, so both cards share the
 * same layout code. A touch released inside a card's button goes to that card's click method,
 * which calls the callback if there is one. The views live as long as the panel, because its
 * members hold them.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyFeaturedExtensionView.h"

#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kTitleSize = 15;
constexpr double kSubtitleSize = 9.5;
constexpr double kSubtitleAlpha = 0.9;
constexpr double kOverlayRadius = 9;
// Vertical distances add up to the height the panel needs below its title: 14 to the first card,
// 83 for it, 12 between the cards and 83 for the second, 192 in all. Changing one of them, or
// kCardHeight, changes the space the owner must provide.
constexpr double kFirstCardTop = 14;
constexpr double kCardGap = 12;
// Measured from the card's top edge, whereas kSubtitleTop below is measured from the bottom of the
// title, so a taller title pushes the subtitle down.
constexpr double kCardTitleTop = 21.5;
constexpr double kSubtitleTop = 11;
constexpr double kArrowTrailing = 15.5;
constexpr gfx::Size kArrowSize{4, 11.5};

// The text is looked up here, once, when a getter first makes its label; later calls return that
// label without looking it up again.
std::shared_ptr<ui::Label> cardLabel(const char* key, double size, gfx::TextAlignment alignment) {
    auto label =
        babystyle::label(babystyle::kBook, size, ColorExtension::initWithHex("#ffffff"), alignment, true);
    label->setText(localizedString(key, ""));
    return label;
}

// Makes a new view on each call, because each card holds its own overlay. It accepts touches, so
// it must stay below the card's button in the stacking order or it would take the taps.
std::shared_ptr<ui::View> overlay() {
    auto view = ui::make<ui::View>();
    view->setBackgroundColor(ColorExtension::initWithHexAlpha("ffffff", 0.05));
    ViewExtension::setCornerRadius(*view, kOverlayRadius);
    view->setUserInteractionEnabled(true);
    return view;
}

std::shared_ptr<ui::ImageView> imageView(const char* name) {
    auto view = ui::make<ui::ImageView>();
    view->setImage(ui::imageNamed(name));
    return view;
}

}  // namespace

BabyFeaturedExtensionView::BabyFeaturedExtensionView(const gfx::Rect& frame) : ui::View(frame) {
    // Safe to call getters from here on, since they depend on nothing but members that are already
    // initialised as null pointers.
    setupSubviews();
}

BabyFeaturedExtensionView::BabyFeaturedExtensionView(ui::FromInterfaceFile) {
    // Does not run setupSubviews(), so this route adds no title and no cards.
    babystyle::initFromInterfaceFileNotImplemented();
}

// Creates the view on first use and then returns the same one. setupSubviews() relies on this
// pattern in the getters: it asks for titleLab() several times and must get the view it has
// already added, not a fresh one. The result refers to the member, so it is valid while the panel
// lives.
const std::shared_ptr<ui::View>& BabyFeaturedExtensionView::whiteAlphaBG() {
    if (!whiteAlphaBG_) {
        whiteAlphaBG_ = overlay();
    }
    return whiteAlphaBG_;
}

const std::shared_ptr<ui::View>& BabyFeaturedExtensionView::whiteAlphaBG_timeMachice() {
    if (!whiteAlphaBG_timeMachice_) {
        whiteAlphaBG_timeMachice_ = overlay();
    }
    return whiteAlphaBG_timeMachice_;
}

const std::shared_ptr<ui::Label>& BabyFeaturedExtensionView::titleLab() {
    if (!titleLab_) {
        titleLab_ = cardLabel("BP_Featured_Extension", kTitleSize, gfx::TextAlignment::center);
    }
    return titleLab_;
}

const std::shared_ptr<ui::ImageView>& BabyFeaturedExtensionView::customizationView() {
    if (!customizationView_) {
        customizationView_ = imageView("baby_customize_bg");
        // Touches must be enabled on the card itself, since its button is a subview and gets no
        // touches through a parent that refuses them.
        customizationView_->setUserInteractionEnabled(true);
    }
    return customizationView_;
}

const std::shared_ptr<ui::Label>& BabyFeaturedExtensionView::customizationTitleLab() {
    if (!customizationTitleLab_) {
        customizationTitleLab_ = cardLabel("BP_Baby_Customization", kTitleSize, gfx::TextAlignment::left);
    }
    return customizationTitleLab_;
}

const std::shared_ptr<ui::Label>& BabyFeaturedExtensionView::customizationSubLab() {
    if (!customizationSubLab_) {
        customizationSubLab_ =
            cardLabel("BP_Baby_Customization_subTitle", kSubtitleSize, gfx::TextAlignment::left);
        // Fades the whole label to 90 percent, which sets the white subtitle slightly back from
        // the title of the same colour.
        customizationSubLab_->setAlpha(kSubtitleAlpha);
    }
    return customizationSubLab_;
}

const std::shared_ptr<ui::Button>& BabyFeaturedExtensionView::customizationButton() {
    if (!customizationButton_) {
        customizationButton_ = ui::make<ui::Button>();
        // The panel owns the button, so the action may call it directly.
        customizationButton_->addAction([this](ui::Control&) { customizationClick(); },
                                        ui::ControlEvents::touchUpInside);
    }
    return customizationButton_;
}

void BabyFeaturedExtensionView::customizationClick() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The callback is optional. Calling an empty std::function throws std::bad_function_call, so a
    // tap without a callback is ignored here.
    if (babyCustomizationBlock) {
        babyCustomizationBlock();
    }
}

const std::shared_ptr<ui::ImageView>& BabyFeaturedExtensionView::timeMachineView() {
    if (!timeMachineView_) {
        timeMachineView_ = imageView("baby_timeMachine_bg");
        timeMachineView_->setUserInteractionEnabled(true);
    }
    return timeMachineView_;
}

const std::shared_ptr<ui::Label>& BabyFeaturedExtensionView::timeMachineTitleLab() {
    if (!timeMachineTitleLab_) {
        timeMachineTitleLab_ = cardLabel("OldFaical_HomeVC_Title", kTitleSize, gfx::TextAlignment::left);
    }
    return timeMachineTitleLab_;
}

const std::shared_ptr<ui::Label>& BabyFeaturedExtensionView::timeMachineSubLab() {
    if (!timeMachineSubLab_) {
        timeMachineSubLab_ = cardLabel("BP_Time_Machine_subTitle", kSubtitleSize, gfx::TextAlignment::left);
        timeMachineSubLab_->setAlpha(kSubtitleAlpha);
    }
    return timeMachineSubLab_;
}

const std::shared_ptr<ui::Button>& BabyFeaturedExtensionView::timeMachineButton() {
    if (!timeMachineButton_) {
        timeMachineButton_ = ui::make<ui::Button>();
        // Captures the panel as a plain pointer, as the other button does. Capturing a shared
        // pointer to the panel instead would form a cycle, panel to button to action to panel, and
        // keep all three alive.
        timeMachineButton_->addAction([this](ui::Control&) { timeMachineClick(); },
                                      ui::ControlEvents::touchUpInside);
    }
    return timeMachineButton_;
}

void BabyFeaturedExtensionView::timeMachineClick() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Read at the time of the tap, so the owner may set or replace the callback after the panel is
    // built.
    if (timeMachineBlock) {
        timeMachineBlock();
    }
}

const std::shared_ptr<ui::ImageView>& BabyFeaturedExtensionView::babyEnterIcon() {
    if (!babyEnterIcon_) {
        babyEnterIcon_ = imageView("baby_enter_icon");
    }
    return babyEnterIcon_;
}

// Shows the same picture as babyEnterIcon() but is a separate view, because a view has one parent
// and each card needs an arrow of its own.
const std::shared_ptr<ui::ImageView>& BabyFeaturedExtensionView::babyEnterIcon2() {
    if (!babyEnterIcon2_) {
        babyEnterIcon2_ = imageView("baby_enter_icon");
    }
    return babyEnterIcon2_;
}

// The card buttons go in last, over each card's overlay, labels and arrow, so a tap anywhere on a
// card reaches its button.
void BabyFeaturedExtensionView::setupSubviews() {
    addSubview(titleLab());
    titleLab()->makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(*this);
        make.top().equalTo(*this);
    });

    // Holds a card's parts as plain views, so one loop can treat labels, images and buttons alike.
    // The fields share one type, so the compiler will not notice two entries swapped in the table
    // below.
    struct Card {
        std::shared_ptr<ui::View> card, overlay, title, subtitle, arrow, button;
    };
    // The order matters: entry 0 hangs from the title and entry 1 from entry 0, and the title's
    // right edge is also chosen by index.
    const Card cards[] = {
        {customizationView(), whiteAlphaBG(), customizationTitleLab(), customizationSubLab(), babyEnterIcon(),
         customizationButton()},
        {timeMachineView(), whiteAlphaBG_timeMachice(), timeMachineTitleLab(), timeMachineSubLab(),
         babyEnterIcon2(), timeMachineButton()},
    };
    // Puts both cards and their parts in the tree before the second loop, whose constraints refer
    // to sibling views such as the arrow and the first card.
    for (const auto& c : cards) {
        addSubview(c.card);
        c.card->addSubview(c.overlay);
        c.overlay->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*c.card); });
        for (const auto& part : {c.title, c.subtitle, c.arrow, c.button}) {
            c.card->addSubview(part);
        }
    }
    // The bound matches the two entries of the table. A third card would need a higher bound and,
    // as written, would hang from entry 0 and so land on the second card.
    for (std::size_t i = 0; i < 2; ++i) {
        const Card& c = cards[i];
        c.card->makeConstraints([&](ConstraintMaker& make) {
            if (i == 0) {
                make.top().equalTo(titleLab()->bottom()).offset(kFirstCardTop);
            } else {
                make.top().equalTo(cards[0].card->bottom()).offset(kCardGap);
            }
            make.left().equalTo(*this).offset(kCardSide);
            // Offsets on right edges are negative to move inwards. In a panel 375 wide the card
            // runs from 12 to 363 and is 351 wide.
            make.right().equalTo(*this).offset(-kCardSide);
            make.height().equalTo(kCardHeight);
        });
        // In a card 351 wide both titles start at 97.5. The first may reach 351 - 12 = 339. The
        // second's arrow starts at 351 - 15.5 - 4 = 331.5, so that title ends at 329.5.
        c.title->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(*c.card).offset(kCardTitleTop);
            make.left().equalTo(*c.card).offset(kTextLeading);
            // The time machine's title stops short of its arrow; the customization's runs on.
            if (i == 0) {
                make.right().equalTo(*c.card).offset(-kCardSide);
            } else {
                make.right().equalTo(c.arrow->left()).offset(-2);
            }
        });
        c.subtitle->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(c.title->bottom()).offset(kSubtitleTop);
            make.left().equalTo(*c.card).offset(kTextLeading);
            make.right().equalTo(*c.card).offset(-kCardSide);
        });
        c.arrow->makeConstraints([&](ConstraintMaker& make) {
            make.size().equalTo(kArrowSize);
            make.right().equalTo(*c.card).offset(-kArrowTrailing);
            make.centerY().equalTo(*c.card);
        });
        c.button->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*c.card); });
    }
}
