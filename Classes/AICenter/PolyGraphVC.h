#pragma once

#include <memory>

#include "Classes/AICenter/PolygraphWillStartTestView.h"
#include "Classes/Common/UI/Widget/CustomNavView.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// The lie-detector game's screen: on the very first visit a guide (a glowing title, a start button and
// a text) that fades into the hold-to-test panel; on later visits the panel at once. Its bar leads back
// to where the game was entered, or opens the help. It hosts the verdict screens the panel hands over.
// Made only by PolyGraphHelper::pushPolyGraphVC and the verdict's retry. Main thread only.
class PolyGraphVC : public ui::ViewController,
                    public CustomNavDelegate,
                    public PolygraphWillStartTestViewDelegate {
public:
    double labelHight = 64;
    double testviewHightTop = 64;
    std::shared_ptr<ui::Label> polyTitlelLabel;
    std::shared_ptr<ui::ImageView> polyTestLittleBg;
    std::shared_ptr<ui::View> polybtnBg;
    std::shared_ptr<ui::Label> polyBottomLabel;
    std::shared_ptr<ui::Label> polybtnLabel;
    std::shared_ptr<ui::Button> startButton;
    std::shared_ptr<PolygraphWillStartTestView> testView;
    bool isGuide = true;
    FacialEnterType facialEnterType = FacialEnterType::Tab;

    [[nodiscard]] const std::shared_ptr<CustomNavView>& navView();
    // The five guide elements, which always share one transparency.
    [[nodiscard]] std::vector<std::shared_ptr<ui::View>> guideElements() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void onClickStartTryBtn();
    void clickNavLeft() override;
    void clickNavRight() override;

    std::shared_ptr<CustomNavView> testNavView() override { return navView(); }
    void testViewDidFinishAnalyzing(bool finished, const std::shared_ptr<PolygraphResultVC>& result) override;

private:
    std::shared_ptr<CustomNavView> navView_;
};
