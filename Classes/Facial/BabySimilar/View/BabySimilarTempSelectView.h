#pragma once

#include <memory>

#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyEthnicityCollectionView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyGenderCollectionView.h"
#include "platform/ui/View.h"

// The similarity screen's gender and skin-tone block: two captions and the two pickers in the
// similarity role (every tap is logged). The host reads the choice from the pickers. Made with
// ui::make<BabySimilarTempSelectView>(). Main thread only.
class BabySimilarTempSelectView : public ui::View {
public:
    BabySimilarTempSelectView();

    [[nodiscard]] const std::shared_ptr<BabyGenderCollectionView>& genderView() const { return genderView_; }
    [[nodiscard]] const std::shared_ptr<BabyEthnicityCollectionView>& ethnicityView() const {
        return ethnicityView_;
    }

private:
    std::shared_ptr<BabyGenderCollectionView> genderView_;
    std::shared_ptr<BabyEthnicityCollectionView> ethnicityView_;
};
