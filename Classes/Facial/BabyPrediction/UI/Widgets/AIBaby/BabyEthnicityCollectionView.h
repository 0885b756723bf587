#pragma once

#include "Classes/Facial/BabyPrediction/Logic/BabyModuleChoice.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyGenderCollectionView.h"
#include "platform/ui/View.h"

// The row of skin-tone icons (white, yellow, Latin, black) of the baby customization sheet and the
// similarity template picker. Made with ui::make<BabyEthnicityCollectionView>(type). Main thread
// only.
class BabyEthnicityCollectionView : public ui::View {
public:
    explicit BabyEthnicityCollectionView(BabyCustomizationType type);

    [[nodiscard]] BabyCustomizationType type() const { return type_; }
    [[nodiscard]] int selectIndex() const { return selectIndex_; }
    // Also sets the ethnicity from the item table (an item outside it gives white).
    void setSelectIndex(int index);
    [[nodiscard]] babyEthnicityType ethnicityType() const { return ethnicityType_; }

private:
    BabyCustomizationType type_;
    int selectIndex_ = 0;
    babyEthnicityType ethnicityType_ = babyEthnicityType::white;
};
