#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Classes/Common/UI/Widget/ProgressButton.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyEthnicityCollectionView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyGenderCollectionView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The sheet on which the user chooses the baby's gender and ethnicity before a prediction: a
// dimmed veil over the whole screen and a 406-point panel with a purple gradient at its bottom,
// holding the title, the two pickers (in the prediction role, so taps are not logged) and a progress
// button that only shows the idle caption: while the sheet is open the prediction screen puts its
// own progress button in front of it at the same place and takes the taps.
//
// The panel starts below the sheet's bottom edge; the host calls showSheet() and hideSheet() inside
// its animations. Only the close button closes (through closeClickBlock); the veil takes no taps of
// its own. The pickers keep their choice while the sheet is hidden. Made with
// ui::make<BabyCustomizationView>(), in code only. Main thread only.
class BabyCustomizationView : public ui::View, public ProgressButtonDelegate {
public:
    static constexpr double kPanelHeight = 406;
    static constexpr double kPanelCornerRadius = 9;

    BabyCustomizationView();
    explicit BabyCustomizationView(const gfx::Rect& frame);
    explicit BabyCustomizationView(ui::FromInterfaceFile);

    std::function<void()> closeClickBlock;

    const std::shared_ptr<ProgressButton>& predictB();
    const std::shared_ptr<ui::Label>& titleLab();
    const std::shared_ptr<ui::Label>& genderTitleLab();
    const std::shared_ptr<ui::Label>& ethnicityTitleLab();
    const std::shared_ptr<ui::ImageView>& bgView();
    const std::shared_ptr<ui::View>& effectView();
    const std::shared_ptr<ui::Button>& closeButton();
    const std::shared_ptr<BabyGenderCollectionView>& genderView();
    const std::shared_ptr<BabyEthnicityCollectionView>& ethnicityView();

    // The close button's action: runs closeClickBlock when one is set.
    void closeClick();
    // The panel's bottom on the sheet's bottom edge, or 406 below it; laid out at once.
    void showSheet();
    void hideSheet();

    // The panel's gradient image: screen width × 406 at the screen's scale.
    void drawBackground();

    void layoutSubviews() override;
    void didMoveToSuperview() override;

    // The sheet's own button shows the caption only; its callbacks do nothing.
    void progressButtonDidClick() override {}
    void progressButtonDidFinish() override {}
    void progressButtonRequestDidFinish() override {}

private:
    void setupSubviews();
    void movePanel(double bottomOffset);

    std::shared_ptr<ProgressButton> predictB_;
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::Label> genderTitleLab_;
    std::shared_ptr<ui::Label> ethnicityTitleLab_;
    std::shared_ptr<ui::ImageView> bgView_;
    std::shared_ptr<ui::View> effectView_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<BabyGenderCollectionView> genderView_;
    std::shared_ptr<BabyEthnicityCollectionView> ethnicityView_;
    ui::layout::LayoutConstraint panelBottom_;
    // The width the panel's image was drawn for; a pass at the same width keeps it.
    std::optional<double> drawnWidth_;
};
