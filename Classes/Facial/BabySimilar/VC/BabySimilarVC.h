#pragma once

#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/ui/ViewController.h"

// The entry screen of baby similarity: both parents' photos, the gender and skin tone, generate.
// The photo edit screen finds it on the stack by its class name. Made with ui::make; the creator
// sets facialEnterType and the modules it already holds. Main thread only.
class BabySimilarVC : public ui::ViewController {
public:
    BabySimilarVC() = default;

    FacialEnterType facialEnterType = FacialEnterType::HomeList;
    AIBabyDataSourceList dataSource;
};
