#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Classes/Common/UI/Widget/CustomNavView.h"
#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BPDataHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BabyModuleChoice.h"
#include "Classes/Facial/BabyPrediction/UI/BPSelectView.h"
#include "Classes/Facial/BabySimilar/Logic/AIBabySimilarDataSourceHelper.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarTempSelectView.h"
#include "Classes/Facial/BabySimilar/View/BabyVipButton.h"
#include "Classes/Facial/Camera/PhotoEditAlertView.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

// The entry screen of baby similarity: both parents' photos, the gender and skin tone, generate.
// Generate maps the choice to one delivered module and opens the result screen with the photos, the
// face records and that module's parameters; this screen sends no face-service request itself. The
// generate button stays unusable until both tiles have given a face record, then stays usable.
//
// The modules: the creator may hand over a loaded list; otherwise the screen loads it itself, and a
// failed load (a missing cache counts, while the network's list may still follow) shows the network
// toast. A chosen module missing from the list keeps the parameters of the last one found.
//
// The photo edit screen finds it on the stack by its class name. Made with ui::make; the creator
// sets facialEnterType and the modules it already holds. Main thread only.
class BabySimilarVC : public ui::ViewController,
                      public AIBabyDataSourceListener,
                      public CustomNavDelegate,
                      public BPSelectDelegate,
                      public PhotoEditAlertDelegate {
public:
    static constexpr double kCompactTileSide = 133;
    static constexpr double kTileSide = 147;

    BabySimilarVC();

    // A small screen (at most 667 points high), an iPad, or a "Plus" model: the tighter layout.
    [[nodiscard]] static bool isCompactDevice();
    // The side of a parent tile: only the screen height and the iPad shrink it, not a "Plus".
    [[nodiscard]] static double tileSide();
    // The module id of a key made of the skin word and "Boy" or "Girl"; any other key gives the
    // white girl's module.
    [[nodiscard]] static std::string moduleId(std::string_view key);

    double selectVH;
    std::shared_ptr<BPDataHelper> predictionHelper;
    const std::shared_ptr<AIBabySimilarDataSourceHelper> dataHelper;
    FacialEnterType facialEnterType = FacialEnterType::HomeList;
    AIBabyDataSourceList dataSource;
    const std::shared_ptr<ui::View> nextButtonRoot;
    bool isFirstUpload_picFinish = false;
    const std::shared_ptr<ui::ImageView> tie_Father_Icon;
    const std::shared_ptr<ui::ImageView> tie_Mother_Icon;
    // The surprise gender's draw (a number below its bound, 1 a girl); the system's source when empty.
    BabyRandomSource random;

    // The views, made on first use.
    const std::shared_ptr<ui::ImageView>& bgImageV();
    const std::shared_ptr<CustomNavView>& navView();
    const std::shared_ptr<ui::ScrollView>& scrollView();
    const std::shared_ptr<ui::View>& contentView();
    const std::shared_ptr<ui::ImageView>& mainIcon();
    const std::shared_ptr<ui::Label>& selectLabel();
    const std::shared_ptr<ui::View>& parentsView();
    const std::shared_ptr<BPSelectView>& fatherV();
    const std::shared_ptr<BPSelectView>& motherV();
    const std::shared_ptr<BabySimilarTempSelectView>& babyCustomView();
    const std::shared_ptr<BabyVipButton>& nextBtn();
    const std::shared_ptr<PhotoEditAlertView>& alertView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

    // The generate button's action.
    void nextClick();
    // Stores the module id and, when the list holds it, its parameters.
    void chooseModule();
    void startResult();

    void clickNavLeft() override;
    void clickNavRight() override {}
    void didSelectParent(ParentType type, const std::shared_ptr<FaceInfoModel>& face) override;
    void onAlertConfirm() override {}
    void onAlertNegative() override;
    void onAlertPositive() override;
    void aiBabyModulesDidLoad(const std::vector<AIBabyDataSourceGroup>&, bool) override {}
    void babySimilarModulesDidLoad(const AIBabyDataSourceList& models, bool fromCache) override;
    void modulesDidFail(const std::string& message, int code, bool fromCache) override;

private:
    std::shared_ptr<BabySimilarVC> self();
    void logFull(std::string_view code,
                 std::string_view enter,
                 std::string_view tab,
                 std::string_view position) const;
    void logShort(std::string_view code, std::string_view tab) const;
    void buildLayout();
    void collapseButtonIcon();
    std::shared_ptr<BPSelectView> makeTile(ParentType type);
    [[nodiscard]] bool bothTilesShowAPhoto() const;

    std::shared_ptr<ui::ImageView> bgImageV_;
    std::shared_ptr<CustomNavView> navView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::ImageView> mainIcon_;
    std::shared_ptr<ui::Label> selectLabel_;
    std::shared_ptr<ui::View> parentsView_;
    std::shared_ptr<BPSelectView> fatherV_;
    std::shared_ptr<BPSelectView> motherV_;
    std::shared_ptr<BabySimilarTempSelectView> babyCustomView_;
    std::shared_ptr<BabyVipButton> nextBtn_;
    std::shared_ptr<PhotoEditAlertView> alertView_;
};
