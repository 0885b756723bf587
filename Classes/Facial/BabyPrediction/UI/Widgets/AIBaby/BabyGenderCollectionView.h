#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Common/UI/Widget/MarqueeFlowLayout.h"
#include "Classes/Facial/BabyPrediction/Logic/BabyGenderType.h"
#include "Classes/Facial/BabyPrediction/Logic/BabyModuleChoice.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyCustomizationType.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

template <typename Picker>
class PickerListForwarder;

// One gender chip: a pale capsule with the icon, the caption and, when chosen, a teal ring. The
// caption lies above the ring. Made by the gender picker's list, in code only. Main thread only.
class BabyGenderCell : public ui::CollectionViewCell {
public:
    explicit BabyGenderCell(const gfx::Rect& frame = {});
    explicit BabyGenderCell(ui::FromInterfaceFile);

    const std::shared_ptr<ui::ImageView>& bgView();
    const std::shared_ptr<ui::ImageView>& icon();
    const std::shared_ptr<ui::View>& selectedLayer();
    const std::shared_ptr<ui::Label>& titleLab();

private:
    std::shared_ptr<ui::ImageView> bgView_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::View> selectedLayer_;
    std::shared_ptr<ui::Label> titleLab_;
};

// What one gender chip shows: the localised caption and the icon's image name.
struct BabyGenderCellModel {
    std::string title;
    std::string icon;
};

// The row of gender chips (girl, boy, surprise) of the baby customization sheet and the similarity
// template picker. Each chip is as wide as its caption measured in the app's book face at 14 points
// plus 64 (margins, icon and gap), the chips 10 apart from x 0 in one row that scrolls sideways when
// it is wider than the picker. A tap chooses the chip and moves the ring; in the similarity role it
// is also logged, every time. Made with ui::make<BabyGenderCollectionView>(type), in code only.
// Main thread only.
class BabyGenderCollectionView : public ui::View {
public:
    static constexpr const char* kReuseIdentifier = "kBabyGenderCellID";
    static constexpr const char* kCaptionFont = "GothamRounded-Book";
    static constexpr double kCaptionFontSize = 14;
    static constexpr double kChipHeight = 34;
    // 20 leading margin + 16 icon + 8 gap + 20 trailing margin.
    static constexpr int kChipPadding = 64;
    static constexpr double kChipGap = 10;
    static constexpr double kTrailingInset = 20;

    explicit BabyGenderCollectionView(BabyCustomizationType type);
    explicit BabyGenderCollectionView(ui::FromInterfaceFile);
    ~BabyGenderCollectionView() override;

    const std::vector<std::string> images{"baby_test_girl", "boy", "baby_Surprise"};
    const std::vector<std::string> titles{"BP_Girl", "BP_Boy", "BP_Surprise"};

    [[nodiscard]] BabyCustomizationType type() const { return type_; }
    [[nodiscard]] int selectIndex() const { return selectIndex_; }
    // Also sets the gender from the item table (an item outside it gives girl).
    void setSelectIndex(int index);
    [[nodiscard]] babyGenderType genderType() const { return genderType_; }
    // Kept at white; nothing reads it.
    [[nodiscard]] babyEthnicityType ethnicityType() const { return ethnicityType_; }

    [[nodiscard]] const std::vector<BabyGenderCellModel>& datas() const { return datas_; }
    [[nodiscard]] const std::map<ui::IndexPath, gfx::Rect>& rectDic() const { return rectDic_; }
    [[nodiscard]] const std::shared_ptr<MarqueeFlowLayout>& flowLayout() const { return flowLayout_; }
    [[nodiscard]] double lastX() const { return lastX_; }
    const std::shared_ptr<ui::CollectionView>& collectionView();

    // A caption's chip width: its measured width, whole, plus the padding.
    [[nodiscard]] static int chipWidth(const std::string& caption);

    // The list's data source and delegate (through the picker's forwarder).
    int numberOfItemsInSection(ui::CollectionView& collectionView, int section);
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath);
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath);

private:
    // The chips' captions, models and frames, once, from the initialiser.
    void loadItems();
    // The frame of the next chip in the row, moving lastX past it.
    gfx::Rect nextChipFrame(const std::string& caption);

    std::vector<BabyGenderCellModel> datas_;
    babyGenderType genderType_ = babyGenderType::girl;
    std::map<ui::IndexPath, gfx::Rect> rectDic_;
    std::shared_ptr<MarqueeFlowLayout> flowLayout_;
    double lastX_ = 0;
    int selectIndex_ = 0;
    babyEthnicityType ethnicityType_ = babyEthnicityType::white;
    BabyCustomizationType type_;
    std::shared_ptr<PickerListForwarder<BabyGenderCollectionView>> forwarder_;
    std::shared_ptr<ui::CollectionView> collectionView_;
};
