#pragma once

#include "Classes/Common/Helper/BPResultHelper.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyAysResultView.h"

// What the two baby share cards answer: the values of the stored result, the likeness panel, the
// analysis panel, the share footer and the fonts. A card without one of these parts does nothing
// for it.
class BPShareViewProtocol {
public:
    virtual ~BPShareViewProtocol() = default;
    virtual void fillInfo(const BabyBuiltInInfoModel& info) = 0;
    virtual void fillSimilarity() = 0;
    virtual void setupSummary(AysResultStates state) = 0;
    virtual void setupTail() = 0;
    virtual void setupFonts() = 0;
};
