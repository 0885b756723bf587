#pragma once

#include "Classes/Facial/BabySimilar/VC/BabySimilarResultModels.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/ui/ViewController.h"

// The similarity result screen: three likeness buckets requested in one batch, shown as result
// cards, with save, retry and the banner. Made with ui::make<BabySimilarResultVC>(model, enterType).
// Main thread only.
class BabySimilarResultVC : public ui::ViewController {
public:
    BabySimilarResultVC(BabySimilarParamModel paramModel, FacialEnterType enterType)
        : paramModel(std::move(paramModel)), facialEnterType(enterType) {}

    BabySimilarParamModel paramModel;
    FacialEnterType facialEnterType;
};
