#include "Classes/Facial/BabySimilar/View/BabySimilarTempSelectView.h"

#include "platform/ui/Make.h"

BabySimilarTempSelectView::BabySimilarTempSelectView()
    : genderView_(ui::make<BabyGenderCollectionView>(BabyCustomizationType::BabySimilar)),
      ethnicityView_(ui::make<BabyEthnicityCollectionView>(BabyCustomizationType::BabySimilar)) {}
