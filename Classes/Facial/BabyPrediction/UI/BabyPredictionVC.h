#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Common/UI/Widget/CustomNavView.h"
#include "Classes/Common/UI/Widget/ProgressButton.h"
#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BPDataHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BabyModuleChoice.h"
#include "Classes/Facial/BabyPrediction/Logic/BabyReportModel.h"
#include "Classes/Facial/BabyPrediction/UI/BPSelectView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyCustomizationView.h"
#include "Classes/Facial/Camera/PhotoEditAlertView.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/ViewController.h"

enum class BabyPredictionAlertType { Baby_Prediction_Alert_Type_Exit, Baby_Prediction_Alert_Type_Failed };

// The first screen of baby prediction: the illustration, the father's and the mother's tiles and
// "Next", then the choice of gender and ethnicity and predict. Predict picks the delivered module
// for the choice and, when "unlock_baby_once" is held, runs the generation; either way it ends on
// the result screen (locked without the token). Owns the exit confirmation and the failure alert.
//
// The gender and ethnicity are read from the customization sheet's pickers when a prediction
// starts. While the sheet is open this screen's own progress button lies in front of it, where the
// sheet's button shows the caption, and takes the taps; the sheet's button is hidden while a
// prediction runs.
//
// The photo edit screen finds this screen on the stack by its class name. Made with ui::make; the
// creator sets facialEnterType and the modules it already holds. Main thread.
class BabyPredictionVC : public ui::ViewController,
                         public BPSelectDelegate,
                         public PhotoEditAlertDelegate,
                         public AIBabyDataSourceListener,
                         public ProgressButtonDelegate,
                         public CustomNavDelegate {
public:
    static constexpr const char* kUnlockToken = "unlock_baby_once";

    BabyPredictionVC();

    double selectVH = 147;
    BabyPredictionAlertType currentType = BabyPredictionAlertType::Baby_Prediction_Alert_Type_Exit;
    bool hasClickRequest = false;
    bool isFirstUpload_picFinish = false;
    std::optional<BabyReportModel> babyReport;
    std::shared_ptr<BPDataHelper> predictionHelper;
    const std::shared_ptr<AIBabyDataSourceHelper> aiBabyDataHelper;
    FacialEnterType facialEnterType = FacialEnterType::HomeList;
    std::vector<AIBabyDataSourceGroup> aiBabyDataSource;

    // The surprise gender's draw; the system's source when empty.
    BabyRandomSource random;

    [[nodiscard]] const std::shared_ptr<BPSelectView>& fatherV() const { return fatherV_; }
    [[nodiscard]] const std::shared_ptr<BPSelectView>& motherV() const { return motherV_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& nextBtn() const { return nextBtn_; }
    [[nodiscard]] const std::shared_ptr<ProgressButton>& predictB() const { return predictB_; }
    [[nodiscard]] const std::shared_ptr<PhotoEditAlertView>& alertView();
    [[nodiscard]] const std::shared_ptr<BabyCustomizationView>& babyCustomView() const {
        return babyCustomView_;
    }
    [[nodiscard]] const std::shared_ptr<CustomNavView>& navView() const { return navView_; }
    [[nodiscard]] const std::shared_ptr<ui::View>& buttonRoot() const { return buttonRoot_; }
    [[nodiscard]] const std::shared_ptr<ui::View>& nextButtonRoot() const { return nextButtonRoot_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& mainIcon() const { return mainIcon_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& selectLabel() const { return selectLabel_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& tieFatherIcon() const { return tie_Father_Icon_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& tieMotherIcon() const { return tie_Mother_Icon_; }
    // The "Next" button's outline: one gradient layer, refitted to the button at every layout pass.
    [[nodiscard]] const std::shared_ptr<ui::GradientLayer>& nextOutline() const { return nextOutline_; }

    // At most 667 points high, an iPad, or a "Plus" phone.
    [[nodiscard]] static bool isCompactDevice();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

    void nextClick();
    // The sheet's close button.
    void closeSheet();
    void clickPrediction();
    void backClick();
    void startPrediction();
    void openResult(const std::optional<BabyReportModel>& report);

    void didSelectParent(ParentType type, const std::shared_ptr<FaceInfoModel>& face) override;
    void onAlertConfirm() override {}
    void onAlertNegative() override;
    void onAlertPositive() override;
    void aiBabyModulesDidLoad(const std::vector<AIBabyDataSourceGroup>& groups, bool fromCache) override;
    void babySimilarModulesDidLoad(const AIBabyDataSourceList&, bool) override {}
    void modulesDidFail(const std::string& message, int code, bool fromCache) override;
    // Idle tap, the locked fill's end, the generation's fill's end.
    void progressButtonDidClick() override { clickPrediction(); }
    void progressButtonDidFinish() override { showResult(std::nullopt); }
    void progressButtonRequestDidFinish() override { showResult(babyReport); }
    void clickNavLeft() override { backClick(); }

private:
    std::shared_ptr<BabyPredictionVC> self();
    void logFull(std::string_view code,
                 std::string_view enter,
                 std::string_view tab = {},
                 std::string_view position = {}) const;
    void showAlert(std::string_view titleKey, BabyPredictionAlertType type);
    void removeAlert();
    void buildViews();
    [[nodiscard]] std::shared_ptr<BPSelectView> makeTile(const char* titleKey,
                                                         ParentType type,
                                                         const char* mask);
    void refitNextOutline();
    // The result screen opened by the end of a fill brings the sheet's caption back.
    void showResult(const std::optional<BabyReportModel>& report);

    std::shared_ptr<ui::View> buttonRoot_;
    std::shared_ptr<ui::View> nextButtonRoot_;
    std::shared_ptr<CustomNavView> navView_;
    std::shared_ptr<ui::Label> selectLabel_;
    std::shared_ptr<BPSelectView> fatherV_;
    std::shared_ptr<BPSelectView> motherV_;
    std::shared_ptr<ui::ImageView> mainIcon_;
    std::shared_ptr<ui::ImageView> tie_Father_Icon_;
    std::shared_ptr<ui::ImageView> tie_Mother_Icon_;
    std::shared_ptr<ProgressButton> predictB_;
    std::shared_ptr<ui::Button> nextBtn_;
    std::shared_ptr<BabyCustomizationView> babyCustomView_;
    std::shared_ptr<PhotoEditAlertView> alertView_;
    std::shared_ptr<ui::GradientLayer> nextOutline_;
    std::shared_ptr<ui::ShapeLayer> nextOutlineMask_;
    // Between "Next" and the sheet's close.
    bool sheetOpen_ = false;
};
