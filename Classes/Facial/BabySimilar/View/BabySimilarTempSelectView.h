#pragma once

#include <functional>
#include <memory>

#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyEthnicityCollectionView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyGenderCollectionView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The similarity screen's gender and skin-tone block: two captions and the two pickers in the
// similarity role (every tap is logged, also on the chosen chip). The host reads the choice from
// the pickers and gives the block room for its content, which ends with the skin-tone row; nothing
// is tied to the block's bottom edge. No background and no controls of its own. Made with
// ui::make<BabySimilarTempSelectView>(), in code only. Main thread only.
class BabySimilarTempSelectView : public ui::View {
public:
    static constexpr double kCaptionFontSize = 15;
    static constexpr double kRowHeight = 34;

    BabySimilarTempSelectView();
    explicit BabySimilarTempSelectView(const gfx::Rect& frame);
    explicit BabySimilarTempSelectView(ui::FromInterfaceFile);

    // Run by closeClick; nothing in the block sends it, and the similarity screen sets none.
    std::function<void()> closeClickBlock;
    void closeClick();

    const std::shared_ptr<ui::Label>& genderTitleLab();
    const std::shared_ptr<ui::Label>& ethnicityTitleLab();
    const std::shared_ptr<BabyGenderCollectionView>& genderView();
    const std::shared_ptr<BabyEthnicityCollectionView>& ethnicityView();
    [[nodiscard]] const std::shared_ptr<BabyGenderCollectionView>& genderView() const { return genderView_; }
    [[nodiscard]] const std::shared_ptr<BabyEthnicityCollectionView>& ethnicityView() const {
        return ethnicityView_;
    }

private:
    void setupSubviews();

    std::shared_ptr<ui::Label> genderTitleLab_;
    std::shared_ptr<ui::Label> ethnicityTitleLab_;
    std::shared_ptr<BabyGenderCollectionView> genderView_;
    std::shared_ptr<BabyEthnicityCollectionView> ethnicityView_;
};
