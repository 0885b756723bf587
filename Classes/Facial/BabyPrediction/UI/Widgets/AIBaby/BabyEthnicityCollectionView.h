#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Facial/BabyPrediction/Logic/BabyModuleChoice.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyCustomizationType.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyGenderCollectionView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

// One skin-tone chip: a pale capsule with the tone's icon and, when chosen, a teal ring. Made by
// the ethnicity picker's list, in code only. Main thread only.
class BabyEthnicityCell : public ui::CollectionViewCell {
public:
    explicit BabyEthnicityCell(const gfx::Rect& frame = {});
    explicit BabyEthnicityCell(ui::FromInterfaceFile);

    const std::shared_ptr<ui::ImageView>& bgView();
    const std::shared_ptr<ui::ImageView>& iconImage();
    const std::shared_ptr<ui::View>& selectedLayer();

private:
    std::shared_ptr<ui::ImageView> bgView_;
    std::shared_ptr<ui::ImageView> iconImage_;
    std::shared_ptr<ui::View> selectedLayer_;
};

// The row of skin-tone icons (white, yellow, Latin, black) of the baby customization sheet and the
// similarity template picker, 70 × 34 chips in a plain flow layout. A tap chooses the icon and
// moves the ring; in the similarity role it is also logged, every time. Made with
// ui::make<BabyEthnicityCollectionView>(type), in code only. Main thread only.
class BabyEthnicityCollectionView : public ui::View {
public:
    static constexpr const char* kReuseIdentifier = "kBabyEthnicityCellID";
    static constexpr gfx::Size kItemSize{70, 34};
    static constexpr double kItemSpacing = 2;
    static constexpr double kTrailingInset = 20;

    explicit BabyEthnicityCollectionView(BabyCustomizationType type);
    explicit BabyEthnicityCollectionView(ui::FromInterfaceFile);
    ~BabyEthnicityCollectionView() override;

    const std::vector<std::string> dataSource{"white_race", "yellow_race", "brown_race", "black_race"};

    [[nodiscard]] BabyCustomizationType type() const { return type_; }
    [[nodiscard]] int selectIndex() const { return selectIndex_; }
    // Also sets the ethnicity from the item table (an item outside it gives white).
    void setSelectIndex(int index);
    [[nodiscard]] babyEthnicityType ethnicityType() const { return ethnicityType_; }
    const std::shared_ptr<ui::CollectionView>& collectionView();

    // The list's data source and delegate (through the picker's forwarder).
    int numberOfItemsInSection(ui::CollectionView& collectionView, int section);
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath);
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath);

private:
    int selectIndex_ = 0;
    babyEthnicityType ethnicityType_ = babyEthnicityType::white;
    BabyCustomizationType type_;
    std::shared_ptr<PickerListForwarder<BabyEthnicityCollectionView>> forwarder_;
    std::shared_ptr<ui::CollectionView> collectionView_;
};
