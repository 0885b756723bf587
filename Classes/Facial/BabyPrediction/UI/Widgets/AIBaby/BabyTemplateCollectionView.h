#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

// One template of the strip: the module's banner picture under a grey veil, or with a white frame
// when it is the chosen one. Made by the strip's collection. Main thread.
class BabyTemplateCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kPlaceholderImageName = "baby_template_defalut";

    explicit BabyTemplateCell(const gfx::Rect& frame = {});
    explicit BabyTemplateCell(ui::FromInterfaceFile);

    const std::shared_ptr<ui::ImageView>& grayView();
    const std::shared_ptr<ui::ImageView>& image();
    const std::shared_ptr<ui::View>& selectedLayer();

private:
    // The veil and the frame go onto the tile itself, over the picture.
    void setupSubviews();

    std::shared_ptr<ui::ImageView> grayView_;
    std::shared_ptr<ui::ImageView> image_;
    std::shared_ptr<ui::View> selectedLayer_;
};

// The strip of template modules under the baby picture of the result card: one tile per module in
// list order, the first chosen until a tap chooses another. Every tap (also on the chosen tile)
// moves the choice, redraws the tiles and reports the index. The strip is its own collection's data
// source and delegate. Made by the card, which sets `datas` and then runs setupSubviews once. Main
// thread.
class BabyTemplateCollectionView : public ui::View,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "kBabyTemplateCellID";
    static constexpr gfx::Size kItemSize{71.5, 81.5};
    static constexpr double kItemSpacing = 10;
    static constexpr double kLineSpacing = 13.5;

    explicit BabyTemplateCollectionView(const gfx::Rect& frame = {});
    explicit BabyTemplateCollectionView(ui::FromInterfaceFile);

    std::vector<std::shared_ptr<AIBabyDataSourceModel>> datas;
    int selectIndex = 0;
    std::function<void(int)> requestBlock;

    // Puts the collection edge to edge into the strip.
    void setupSubviews();
    const std::shared_ptr<ui::CollectionView>& collectionView();

    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::CollectionView> collectionView_;
};
