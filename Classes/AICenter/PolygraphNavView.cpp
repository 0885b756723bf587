/*
 * Builds the verdict screen's top bar and handles its two buttons. setup() makes the controls and
 * wires them to the click methods, which reach the screen through the weak delegate. The back
 * button changes the shared list of unlock grants and the navigation stack, while help opens a
 * pop-up.
 */
#include "Classes/AICenter/PolygraphNavView.h"

#include "Classes/AICenter/PolyGraphHelper.h"
#include "Classes/AICenter/PolygraphTipView.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "analytics/PolygraphStatisticHelper.h"
#include "core/AppSettings.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

PolygraphNavView::PolygraphNavView() = default;

// Needs a view already owned by a shared pointer, since the buttons take it as their target.
// Frames come from the screen's width, so the bar need not be laid out first.
void PolygraphNavView::setup() {
    auto self = std::static_pointer_cast<PolygraphNavView>(sharedView());
    const double width = ui::Screen::bounds().width();
    leftButton = ui::make<ui::Button>();
    leftButton->setImage(ui::imageNamed("nav_back"));
    leftButton->setFrame({0, 44, 44, 44});
    leftButton->addTarget(self, &PolygraphNavView::leftButtonClick, ui::ControlEvents::touchUpInside);
    addSubview(leftButton);
    titleLabel = ui::make<ui::Label>();
    titleLabel->setFrame({60, 44, width - 120, 44});
    titleLabel->setTextAlignment(gfx::TextAlignment::center);
    titleLabel->setTextColor(gfx::colors::white);
    titleLabel->setText(localizedString("Polygraph_Name_Title"));
    addSubview(titleLabel);
    rightButton = ui::make<ui::Button>();
    rightButton->setImage(ui::imageNamed("polygraph_help"));
    rightButton->setFrame({width - 44, 44, 44, 44});
    rightButton->addTarget(self, &PolygraphNavView::rightButtonClick, ui::ControlEvents::touchUpInside);
    addSubview(rightButton);
}

void PolygraphNavView::leftButtonClick() {
    auto host = delegate.lock();
    if (!host) {
        return;
    }
    // The whole list is emptied, so a grant earned for this verdict cannot open the next one.
    RewardADManager::shared().unlockIds.clear();
    // A host without a controller skips the return, but the grants are still cleared and the event
    // is still logged.
    if (auto* controller = host->navHostController()) {
        PolyGraphHelper::shared().popToEntry(*controller);
    }
    PolygraphStatisticHelper::shared().logEnterEvent("c000_lie_result", "3");
}

void PolygraphNavView::rightButtonClick() {
    // The host is not used here; its presence just tells whether the bar is still in service.
    if (delegate.expired()) {
        return;
    }
    PolygraphTipView::show();
    auto& statistics = PolygraphStatisticHelper::shared();
    statistics.logEnterEvent("f000_lie_pop", "3");
    statistics.logEnterEvent("c000_lie_result", "4");
}
