#pragma once

#include "Classes/Facial/BabyPrediction/Logic/BabyGenderType.h"
#include "platform/ui/View.h"

// Which feature a gender or ethnicity picker serves; only the similarity role logs its taps.
enum class BabyCustomizationType { AIBaby, BabySimilar };

// The row of gender chips (girl, boy, surprise) of the baby customization sheet and the similarity
// template picker. Made with ui::make<BabyGenderCollectionView>(type). Main thread only.
class BabyGenderCollectionView : public ui::View {
public:
    explicit BabyGenderCollectionView(BabyCustomizationType type);

    [[nodiscard]] BabyCustomizationType type() const { return type_; }
    [[nodiscard]] int selectIndex() const { return selectIndex_; }
    // Also sets the gender from the item table (an item outside it gives girl).
    void setSelectIndex(int index);
    [[nodiscard]] babyGenderType genderType() const { return genderType_; }

private:
    BabyCustomizationType type_;
    int selectIndex_ = 0;
    babyGenderType genderType_ = babyGenderType::girl;
};
