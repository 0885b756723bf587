/*
 * Turns the item index chosen in a picker into the baby's gender or ethnicity.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyEthnicityCollectionView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyGenderCollectionView.h"

BabyGenderCollectionView::BabyGenderCollectionView(BabyCustomizationType type) : type_(type) {}

// The index is stored unchanged, while the gender falls back to girl for 0 and for anything
// outside the table: -1 is kept as -1 but gives girl.
void BabyGenderCollectionView::setSelectIndex(int index) {
    selectIndex_ = index;
    genderType_ = index == 1   ? babyGenderType::boy
                  : index == 2 ? babyGenderType::surprise
                               : babyGenderType::girl;
}

BabyEthnicityCollectionView::BabyEthnicityCollectionView(BabyCustomizationType type) : type_(type) {}

void BabyEthnicityCollectionView::setSelectIndex(int index) {
    selectIndex_ = index;
    // Item 0 has no case of its own and reaches white through the default.
    switch (index) {
        case 1:
            ethnicityType_ = babyEthnicityType::yellow;
            break;
        case 2:
            ethnicityType_ = babyEthnicityType::Latin;
            break;
        case 3:
            ethnicityType_ = babyEthnicityType::black;
            break;
        default:
            ethnicityType_ = babyEthnicityType::white;
            break;
    }
}
