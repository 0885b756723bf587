/*
 * Leaves the registering to seven widget classes, each through its own static
 * registerInterfaceFile(), so a further widget of the kit joins with an include and one more call
 * here.
 */
#include "Classes/Common/UI/Widget/UIKitInterfaceFiles.h"

#include "Classes/Common/UI/Widget/CardDividerView.h"
#include "Classes/Common/UI/Widget/CustomNavView.h"
#include "Classes/Common/UI/Widget/GenderSelector.h"
#include "Classes/Common/UI/Widget/LoadFailedView.h"
#include "Classes/Common/UI/Widget/ProgressButton.h"
#include "Classes/Common/UI/Widget/RetestTipsView.h"
#include "Classes/Common/UI/Widget/ShareTail.h"

void registerUIKitInterfaceFiles() {
    CustomNavView::registerInterfaceFile();
    LoadFailedView::registerInterfaceFile();
    RetestTipsView::registerInterfaceFile();
    ProgressButton::registerInterfaceFile();
    CardDividerView::registerInterfaceFile();
    GenderSelector::registerInterfaceFile();
    ShareTail::registerInterfaceFile();
}
