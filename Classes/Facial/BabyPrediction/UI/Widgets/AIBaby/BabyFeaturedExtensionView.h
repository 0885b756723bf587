#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The panel under a shown baby result: a centred title and two cards, the baby customization and
// the time machine, each reporting a tap anywhere on it through its callback (a transparent button
// over the whole card). Its texts are fixed when it is made; the owner gives it its background and
// shows or hides it. Its content needs the title's height plus 192 points. Main thread.
class BabyFeaturedExtensionView : public ui::View {
public:
    static constexpr double kCardHeight = 83;
    static constexpr double kCardSide = 12;
    static constexpr double kTextLeading = 97.5;

    explicit BabyFeaturedExtensionView(const gfx::Rect& frame = {});
    explicit BabyFeaturedExtensionView(ui::FromInterfaceFile);

    std::function<void()> timeMachineBlock;
    std::function<void()> babyCustomizationBlock;

    void setupSubviews();

    const std::shared_ptr<ui::View>& whiteAlphaBG();
    const std::shared_ptr<ui::View>& whiteAlphaBG_timeMachice();
    const std::shared_ptr<ui::Label>& titleLab();
    const std::shared_ptr<ui::ImageView>& customizationView();
    const std::shared_ptr<ui::Label>& customizationTitleLab();
    const std::shared_ptr<ui::Label>& customizationSubLab();
    const std::shared_ptr<ui::Button>& customizationButton();
    void customizationClick();
    const std::shared_ptr<ui::ImageView>& timeMachineView();
    const std::shared_ptr<ui::Label>& timeMachineTitleLab();
    const std::shared_ptr<ui::Label>& timeMachineSubLab();
    const std::shared_ptr<ui::Button>& timeMachineButton();
    void timeMachineClick();
    const std::shared_ptr<ui::ImageView>& babyEnterIcon();
    const std::shared_ptr<ui::ImageView>& babyEnterIcon2();

private:
    std::shared_ptr<ui::View> whiteAlphaBG_;
    std::shared_ptr<ui::View> whiteAlphaBG_timeMachice_;
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::ImageView> customizationView_;
    std::shared_ptr<ui::Label> customizationTitleLab_;
    std::shared_ptr<ui::Label> customizationSubLab_;
    std::shared_ptr<ui::Button> customizationButton_;
    std::shared_ptr<ui::ImageView> timeMachineView_;
    std::shared_ptr<ui::Label> timeMachineTitleLab_;
    std::shared_ptr<ui::Label> timeMachineSubLab_;
    std::shared_ptr<ui::Button> timeMachineButton_;
    std::shared_ptr<ui::ImageView> babyEnterIcon_;
    std::shared_ptr<ui::ImageView> babyEnterIcon2_;
};
