#include "Classes/Facial/BabyPrediction/UI/BabyPredictionVC.h"

#include <algorithm>

#include "Classes/Facial/BabyPrediction/UI/BPResultVC.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"

namespace {

bool unlocked() {
    const auto& ids = RewardADManager::shared().unlockIds;
    return std::find(ids.begin(), ids.end(), BabyPredictionVC::kUnlockToken) != ids.end();
}

}  // namespace

BabyPredictionVC::BabyPredictionVC() : aiBabyDataHelper(AIBabyDataSourceHelper::make()) {}

std::shared_ptr<BabyPredictionVC> BabyPredictionVC::self() {
    return std::static_pointer_cast<BabyPredictionVC>(sharedController());
}

void BabyPredictionVC::logFull(std::string_view code,
                               std::string_view enter,
                               std::string_view tab,
                               std::string_view position) const {
    auto& statics = FacialStaticsHelper::shared();
    statics.facialEnterType = facialEnterType;
    statics.logFullEvent(code, enter, tab, position, {});
}

void BabyPredictionVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (aiBabyDataSource.empty()) {
        aiBabyDataHelper->delegate = self();
        aiBabyDataHelper->loadModules();
    }
    logFull("f000_baby_photo_show", "1");
    setSelectedBabyGender(babyGenderType::girl);
    predictionHelper = std::make_shared<BPDataHelper>();
    selectVH = ui::Screen::size().height <= 667 ? 133 : 147;

    const auto root = view();
    root->setBackgroundColor(gfx::Color{0.08, 0.06, 0.2, 1});
    mainIcon_ = ui::make<ui::ImageView>(ui::imageNamed("baby_predict_mainIcon"));
    mainIcon_->setContentMode(gfx::ContentMode::scaleAspectFill);
    selectLabel_ = ui::make<ui::Label>();
    selectLabel_->setText(localizedString("Baby_Prediction_Select_Parent"));
    selectLabel_->setTextColor(gfx::Color::gray(1, 0.5));
    selectLabel_->setTextAlignment(gfx::TextAlignment::center);
    selectLabel_->setNumberOfLines(0);
    backBtn_ = ui::make<ui::Button>();
    backBtn_->setImage(ui::imageNamed("nav_back"));
    backBtn_->addAction([this](ui::Control&) { backClick(); }, ui::ControlEvents::touchUpInside);

    const auto makeTile = [this](const char* titleKey, ParentType type, const char* mask) {
        auto tile = ui::make<BPSelectView>();
        tile->setTitle(localizedString(titleKey));
        tile->delegate = self();
        tile->type = type;
        tile->setMaskImage(mask);
        tile->facialEnterType = facialEnterType;
        tile->setClipsToBounds(true);
        return tile;
    };
    fatherV_ = makeTile("Baby_Prediction_Father", ParentType::father, "father_bg");
    motherV_ = makeTile("Baby_Prediction_Mother", ParentType::mother, "mother_bg");

    nextBtn_ = ui::make<ui::Button>();
    nextBtn_->setTitle(localizedString("Baby_Prediction_Button_Next"));
    nextBtn_->setEnabled(false);
    nextBtn_->setAlpha(0.3);
    nextBtn_->addAction([this](ui::Control&) { nextClick(); }, ui::ControlEvents::touchUpInside);

    predictB_ = ui::make<ProgressButton>();
    predictB_->setNormalString("");
    predictB_->setAnimationString(localizedString("Baby_Prediction_Button_Title_Predicting"));
    predictB_->setIsBackflow(false);
    predictB_->setNormalStep(1.0 / 120);
    predictB_->setDelegate(self());
    predictB_->setType(unlocked() ? ProgressType::Progress_Request : ProgressType::Progress_Normal);
    predictB_->setAlpha(0);

    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             mainIcon_, selectLabel_, backBtn_, fatherV_, motherV_, nextBtn_, predictB_}) {
        root->addSubview(view);
    }
}

void BabyPredictionVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto size = view()->bounds().size;
    const bool compact = size.height <= 667;
    const double iconHeight = size.width * (compact ? 415 : 474.5) / 375;
    mainIcon_->setFrame(gfx::Rect(0, 0, size.width, iconHeight));
    selectLabel_->setFrame(gfx::Rect(44, iconHeight - (compact ? 1 : 11) - 40, size.width - 88, 40));
    backBtn_->setFrame(gfx::Rect(8, size.height >= 812 ? 44 : 20, 44, 44));
    const double tilesTop = iconHeight + (compact ? 8 : 16.5);
    const double tilesLeft = (size.width - (selectVH * 2 + 23)) / 2;
    fatherV_->setFrame(gfx::Rect(tilesLeft, tilesTop, selectVH, selectVH));
    motherV_->setFrame(gfx::Rect(tilesLeft + selectVH + 23, tilesTop, selectVH, selectVH));
    for (const auto& tile : {fatherV_, motherV_}) {
        ViewExtension::setCornerRadius(*tile, selectVH / 2);
    }
    nextBtn_->setFrame(gfx::Rect(30, size.height - (compact ? 23 : 64) - 60, size.width - 60, 60));
    predictB_->setFrame(gfx::Rect(30, size.height - 48 - 60, size.width - 60, 60));
}

void BabyPredictionVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (!isFirstUpload_picFinish && fatherV_->parentIv()->image() && motherV_->parentIv()->image()) {
        isFirstUpload_picFinish = true;
        logFull("f000_finish_photoshow", "aibaby");
    }
}

const std::shared_ptr<PhotoEditAlertView>& BabyPredictionVC::alertView() {
    if (!alertView_) {
        alertView_ = PhotoEditAlertView::loadFromNib();
        alertView_->del = self();
    }
    return alertView_;
}

void BabyPredictionVC::showAlert(std::string_view titleKey, BabyPredictionAlertType type) {
    const auto& alert = alertView();
    alert->configure(1, titleKey, "",
                     type == BabyPredictionAlertType::Baby_Prediction_Alert_Type_Exit
                         ? "Facial_Scan_Exit_Negative"
                         : "Facial_Upload_Photo_Failed_Alert_Reject",
                     type == BabyPredictionAlertType::Baby_Prediction_Alert_Type_Exit
                         ? "Facial_Scan_Exit_Positive"
                         : "Facial_Upload_Photo_Failed_Alert_Confirm");
    alert->setFrame(view()->bounds());
    view()->addSubview(alert);
    currentType = type;
}

void BabyPredictionVC::removeAlert() {
    if (alertView_) {
        alertView_->removeFromSuperview();
    }
}

void BabyPredictionVC::didSelectParent(ParentType type, const std::shared_ptr<FaceInfoModel>& face) {
    if (type == ParentType::mother) {
        predictionHelper->updateMotherModel(face);
    } else {
        predictionHelper->updateFatherModel(face);
    }
    if (predictionHelper->fatherModel && predictionHelper->motherModel) {
        nextBtn_->setAlpha(1);
        nextBtn_->setEnabled(true);
    }
}

void BabyPredictionVC::nextClick() {
    logFull("c000_baby_photo_cli", "1", "4");
    // The customization sheet's own button stands here until the sheet exists.
    predictB_->setAlpha(1);
    view()->bringSubviewToFront(predictB_.get());
    logFull("f000_baby_photo_show", "2");
}

void BabyPredictionVC::clickPrediction() {
    if (!predictionHelper || !predictionHelper->fatherModel || !predictionHelper->motherModel) {
        return;
    }
    hasClickRequest = true;
    startPrediction();
}

void BabyPredictionVC::startPrediction() {
    const auto choice = chooseBabyModule(babyGender, babyEthnicity, aiBabyDataSource, random);
    setSelectedBabyGender(choice.gender);
    printLog("选中的后台人种模块ID: " + choice.moduleId);
    predictionHelper->aiBabyRaceID = choice.moduleId;
    logFull("c000_baby_photo_cli", "2", "3", choice.eventPosition);

    std::optional<nlohmann::json> extra;
    if (!choice.modules.empty()) {
        extra = choice.modules.front()->extraParam;
        predictionHelper->extraParam = extra;
        predictionHelper->aiBabyDataSource = choice.modules;
    }
    const bool canGenerate = unlocked();
    predictB_->setNormalStep(1.0 / 120);
    predictB_->setType(canGenerate ? ProgressType::Progress_Request : ProgressType::Progress_Normal);
    predictB_->startAnimation();
    // Locked: the bar fills by itself and its end opens the locked result.
    if (!canGenerate) {
        return;
    }
    std::weak_ptr<BabyPredictionVC> weak = self();
    predictionHelper->request(
        extra, [weak](const std::optional<BabyReportModel>& report, const std::optional<std::string>& error) {
            foundation::DispatchQueue::main().async([weak, report, error] {
                const auto me = weak.lock();
                if (error && !error->empty()) {
                    auto& statics = FacialStaticsHelper::shared();
                    statics.facialEnterType = me ? me->facialEnterType : FacialEnterType::Tab;
                    statics.logOperation("u000_face_result");
                    statics.logOperation("f000_face_result_fail");
                    if (me) {
                        me->showAlert("Baby_Prediction_Request_Data_Fail",
                                      BabyPredictionAlertType::Baby_Prediction_Alert_Type_Failed);
                    }
                    return;
                }
                if (me) {
                    me->babyReport = report;
                    me->openResult(report);
                }
            });
        });
}

void BabyPredictionVC::openResult(const std::optional<BabyReportModel>& report) {
    predictB_->stopAnimation();
    auto* navigation = navigationController();
    if (navigation) {
        const auto stack = navigation->viewControllers();
        for (const auto& controller : stack) {
            if (std::dynamic_pointer_cast<BPResultVC>(controller)) {
                (void)navigation->popToViewController(*controller, false);
            }
        }
    }
    auto& stored = BPResultHelper::shared();
    stored.drawIndexes();
    stored.saveImages();
    stored.saveInfos();
    FacialStaticsHelper::shared().positionForHand = "1";
    foundation::UserDefaults::standard().set("timeTypeBaby", 0);

    auto result = ui::make<BPResultVC>();
    result->fatherModel = predictionHelper->fatherModel;
    result->motherModel = predictionHelper->motherModel;
    result->extraParam = predictionHelper->extraParam;
    result->aiBabyDataSource = predictionHelper->aiBabyDataSource;
    result->aiBabyRaceID = predictionHelper->aiBabyRaceID;
    result->fatherImage = fatherV_->parentIv()->image();
    result->motherImage = motherV_->parentIv()->image();
    result->babyReportModel = report;
    result->tempEnterType = facialEnterType;
    if (navigation) {
        navigation->pushViewController(result, true);
    }
}

void BabyPredictionVC::backClick() {
    FacialStaticsHelper::shared().logEvent("c000_baby_photo_cli", "2");
    if (predictionHelper->fatherModel || predictionHelper->motherModel) {
        showAlert("Baby_Prediction_Exit_Title", BabyPredictionAlertType::Baby_Prediction_Alert_Type_Exit);
        predictB_->stopAnimation();
        return;
    }
    if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void BabyPredictionVC::onAlertNegative() {
    removeAlert();
    if (currentType == BabyPredictionAlertType::Baby_Prediction_Alert_Type_Failed || !hasClickRequest) {
        FacialStaticsHelper::shared().facialEnterType = facialEnterType;
        FacialStaticsHelper::shared().logEvent("c000_face_result_fail", "2");
        hasClickRequest = false;
        return;
    }
    if (predictionHelper->fatherModel && predictionHelper->motherModel) {
        auto renewed = std::make_shared<BPDataHelper>();
        renewed->updateFatherModel(predictionHelper->fatherModel);
        renewed->updateMotherModel(predictionHelper->motherModel);
        predictionHelper = renewed;
        startPrediction();
    }
}

void BabyPredictionVC::onAlertPositive() {
    removeAlert();
    if (currentType == BabyPredictionAlertType::Baby_Prediction_Alert_Type_Failed) {
        FacialStaticsHelper::shared().facialEnterType = facialEnterType;
        FacialStaticsHelper::shared().logEvent("c000_face_result_fail", "1");
        predictB_->stopAnimation();
        startPrediction();
        return;
    }
    if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void BabyPredictionVC::aiBabyModulesDidLoad(const std::vector<AIBabyDataSourceGroup>& groups, bool) {
    printLog("宝宝素材下发 result: " + std::to_string(groups.size()));
    aiBabyDataSource = groups;
}

void BabyPredictionVC::modulesDidFail(const std::string&, int, bool) {
    const auto root = view();
    ui::Toast::show(*root, localizedString("BP_Network_Disconnected"), 2, root->bounds().center());
}
