/*
 * Builds the photo screen in code and drives one prediction from the two tiles to the result
 * screen. Faces arrive through didSelectParent() and collect in predictionHelper; once both
 * parents are there, "Next" opens the sheet and predictB_ is revealed. startPrediction() turns the
 * pickers' choice into a module, starts the bar and, when unlocked, sends the request; the end of
 * the bar, not the reply itself, opens the result. currentType and hasClickRequest tell the
 * alert's two buttons what to do. viewDidLoad() has to run before these steps, since it makes both
 * the helper and the views.
 */
#include "Classes/Facial/BabyPrediction/UI/BabyPredictionVC.h"

#include <algorithm>

#include "Classes/Facial/BabyPrediction/UI/BPResultVC.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/ProgressButtonConfigure.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "Classes/Setting/Helper/EmailHelper.h"
#include "Extensions/ButtonExtension.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ViewControllerExtension.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Path.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/layout/ConstraintMaker.h"
#include "statistics/ATDeviceInfo.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kButtonHeight = 60;
constexpr double kButtonSideInset = 30;
// Serves as the stroke's width and as the amount by which refitNextOutline() shrinks the outline,
// so the two stay matched.
constexpr double kOutlineWidth = 2;
constexpr double kSheetInDuration = 0.5;
constexpr double kSheetOutDuration = 0.6;
// 0.1 longer than kSheetInDuration, so predictB_ comes up only after the sheet has finished
// sliding in.
constexpr double kPredictRevealDelay = 0.6;

}  // namespace

BabyPredictionVC::BabyPredictionVC() : aiBabyDataHelper(AIBabyDataSourceHelper::make()) {}

std::shared_ptr<BabyPredictionVC> BabyPredictionVC::self() {
    return std::static_pointer_cast<BabyPredictionVC>(sharedController());
}

// The tests overlap on purpose: a Plus phone 736 points high fails the height test and is caught
// by its model name. The search is case-sensitive.
bool BabyPredictionVC::isCompactDevice() {
    return ui::Screen::size().height <= 667 || ATDeviceInfo::phoneType() == 2 ||
           EmailHelper::deviceModelName().find("Plus") != std::string::npos;
}

// The statics object is shared, so this screen's entry type is written into it before the event
// goes out; otherwise the event could carry a value left there by another screen.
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
    // Modules handed over by the creator are used as they are. Otherwise the delegate is set
    // before the load starts, because the answer comes back through aiBabyModulesDidLoad() or
    // modulesDidFail().
    if (aiBabyDataSource.empty()) {
        aiBabyDataHelper->delegate = self();
        aiBabyDataHelper->loadModules();
    }
    logFull("f000_baby_photo_show", "1");
    setSelectedBabyGender(babyGenderType::girl);
    ViewControllerExtension::setAllowGesturePop(*this, false);
    predictionHelper = std::make_shared<BPDataHelper>();
    // Must precede buildViews(), which takes the tile size and corner radius from it. The test
    // leaves out the "Plus" case of isCompactDevice(), so a Plus phone gets the compact offsets
    // but the 147-point tiles.
    selectVH = ui::Screen::size().height <= 667 || ATDeviceInfo::phoneType() == 2 ? 133 : 147;
    buildViews();
}

// Relies on selectVH being final: the radius is half of it, 73.5 for a 147-point tile, which makes
// the square tile a circle. The entry type is copied here, so a later change of this screen's
// facialEnterType does not reach the tile.
std::shared_ptr<BPSelectView> BabyPredictionVC::makeTile(const char* titleKey,
                                                         ParentType type,
                                                         const char* mask) {
    auto tile = BPSelectView::loadFromNib();
    tile->setTitle(localizedString(titleKey));
    ViewExtension::setCornerRadius(*tile, selectVH / 2);
    tile->delegate = self();
    tile->type = type;
    tile->setMaskImage(mask);
    tile->facialEnterType = facialEnterType;
    return tile;
}

void BabyPredictionVC::buildViews() {
    const auto root = view();
    const bool compact = isCompactDevice();
    const double width = ui::Screen::size().width;
    root->setBackgroundColor(ColorExtension::initWithHex("1A1446"));

    navView_ = CustomNavView::loadFromNib();
    if (auto title = navView_->titleLab()) {
        title->setText(localizedString("Baby_Prediction_Title"));
    }
    navView_->setDel(self());
    navView_->setBackgroundColor(gfx::colors::clear);
    root->addSubview(navView_);
    navView_->makeConstraints([&](ConstraintMaker& make) { make.left().top().right().equalTo(*root); });

    mainIcon_ = ui::make<ui::ImageView>(ui::imageNamed("baby_predict_mainIcon"));
    mainIcon_->setContentMode(ui::ContentMode::scaleAspectFill);
    root->addSubview(mainIcon_);
    // The height scales with the screen from a 375-point-wide design: at width 375 it is 415
    // (compact) or 474.5, and at 414 the compact height is 414 * 415 / 375 = 458.16. The label and
    // the tiles hang from this view's bottom edge, so a change here moves them too.
    mainIcon_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*root);
        if (compact) {
            make.width().equalTo(width);
            make.height().equalTo(width * 415 / 375);
            make.centerX().equalTo(*root);
        } else {
            make.left().right().equalTo(*root);
            make.height().equalTo(width * 474.5 / 375);
        }
    });

    selectLabel_ = babystyle::label(babystyle::kBook, 14, gfx::colors::white.withAlpha(0.5),
                                    gfx::TextAlignment::center, false);
    selectLabel_->setNumberOfLines(0);
    selectLabel_->setText(localizedString("Baby_Prediction_Select_Parent"));
    // Comes after setText(), since the call is given no string of its own and works on the text
    // the label already holds.
    LabelExtension::setLineSpacingText(*selectLabel_, 4, 0, babystyle::font(babystyle::kBook, 14),
                                       gfx::colors::white.withAlpha(0.5), gfx::TextAlignment::center);
    root->addSubview(selectLabel_);
    selectLabel_->makeConstraints([&](ConstraintMaker& make) {
        make.bottom().equalTo(mainIcon_->bottom()).offset(compact ? -1 : -11);
        make.left().equalTo(*root).offset(44);
        make.right().equalTo(*root).offset(-44);
    });

    // Has no size of its own: the two tiles pin its edges, giving 147 + 23 + 147 = 317 points of
    // width (289 with 133-point tiles), and the pair is centred as one. It must not clip, because
    // the badges reach below its bottom edge.
    auto tiles = ui::make<ui::View>();
    tiles->setClipsToBounds(false);
    root->addSubview(tiles);
    tiles->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(mainIcon_->bottom()).offset(compact ? 8 : 16.5);
        make.centerX().equalTo(*root);
    });
    fatherV_ = makeTile("Baby_Prediction_Father", ParentType::father, "father_bg");
    motherV_ = makeTile("Baby_Prediction_Mother", ParentType::mother, "mother_bg");
    tiles->addSubview(fatherV_);
    tiles->addSubview(motherV_);
    fatherV_->makeConstraints([&](ConstraintMaker& make) {
        make.left().top().bottom().equalTo(*tiles);
        make.width().height().equalTo(selectVH);
    });
    motherV_->makeConstraints([&](ConstraintMaker& make) {
        make.right().top().bottom().equalTo(*tiles);
        make.width().height().equalTo(selectVH);
        make.left().equalTo(fatherV_->right()).offset(23);
    });
    tie_Father_Icon_ = ui::make<ui::ImageView>(ui::imageNamed("beard_boy"));
    tie_Mother_Icon_ = ui::make<ui::ImageView>(ui::imageNamed("beard_girl"));
    // A 49-point badge whose bottom lies 15.5 below the tiles covers the lowest 33.5 points of its
    // tile; in the compact layout, 44 and 14 leave 30. The badges are added after both tiles and
    // so lie in front of them.
    const double badge = compact ? 44 : 49;
    for (const auto& [icon, tile] :
         {std::pair{tie_Father_Icon_, fatherV_}, std::pair{tie_Mother_Icon_, motherV_}}) {
        tiles->addSubview(icon);
        icon->makeConstraints([&](ConstraintMaker& make) {
            make.centerX().equalTo(*tile);
            make.width().height().equalTo(badge);
            make.bottom().equalTo(*tiles).offset(compact ? 14 : 15.5);
        });
    }

    // Starts dimmed, with the button inside it disabled; didSelectParent() lifts both together
    // once the two faces are there.
    nextButtonRoot_ = ui::make<ui::View>();
    nextButtonRoot_->setAlpha(0.3);
    root->addSubview(nextButtonRoot_);
    nextButtonRoot_->makeConstraints([&](ConstraintMaker& make) {
        make.bottom().equalTo(*root).offset(compact ? -23 : -64);
        make.left().equalTo(*root).offset(kButtonSideInset);
        make.right().equalTo(*root).offset(-kButtonSideInset);
        make.height().equalTo(kButtonHeight);
        make.centerX().equalTo(*root);
    });
    nextBtn_ = ui::make<ui::Button>();
    nextBtn_->setTitleColor(gfx::colors::white);
    nextBtn_->titleLabel()->setFont(babystyle::font(babystyle::kBook, 18));
    ButtonExtension::setLocalizableKey(*nextBtn_, "Baby_Prediction_Button_Next");
    nextBtn_->setEnabled(false);
    // Captures the plain pointer: a shared one would form a cycle, as this screen owns the button
    // and the button keeps the action.
    nextBtn_->addAction([this](ui::Control&) { nextClick(); }, ui::ControlEvents::touchUpInside);
    nextButtonRoot_->addSubview(nextBtn_);
    nextBtn_->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*nextButtonRoot_); });

    // Starts invisible and is shown through its alpha: nextClick() raises it after the delay and
    // closeSheet() drops it at once.
    buttonRoot_ = ui::make<ui::View>();
    buttonRoot_->setAlpha(0);
    root->addSubview(buttonRoot_);
    buttonRoot_->makeConstraints([&](ConstraintMaker& make) {
        make.bottom().equalTo(*root).offset(-48);
        make.left().equalTo(*root).offset(kButtonSideInset);
        make.right().equalTo(*root).offset(-kButtonSideInset);
        make.height().equalTo(kButtonHeight);
        make.centerX().equalTo(*root);
    });
    predictB_ = ui::make<ProgressButton>();
    // Passing self() as the delegate is what brings the button's tap and the ends of its fills
    // back to the progressButton... methods of this class.
    ProgressButtonExtension::configure(*predictB_, "", "Baby_Prediction_Button_Title_Predicting", self(),
                                       false, babystyle::font(babystyle::kBook, 18), false, 1.0 / 120);
    predictB_->setBackgroundColor(gfx::colors::clear);
    buttonRoot_->addSubview(predictB_);
    predictB_->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*buttonRoot_); });

    babyCustomView_ = ui::make<BabyCustomizationView>();
    babyCustomView_->setHidden(true);
    // The sheet is owned by this screen and stores the block, so a strong capture would keep both
    // alive for good.
    std::weak_ptr<BabyPredictionVC> weak = self();
    babyCustomView_->closeClickBlock = [weak] {
        if (auto me = weak.lock()) {
            me->closeSheet();
        }
    };
    root->addSubview(babyCustomView_);
    babyCustomView_->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*root); });
}

// Makes the layers on the first call and on later calls only refits them, so repeated layout
// passes do not stack up gradients. The mask is a stroked path with a clear fill, which lets the
// gradient show only along the ring. Index 0 puts it beneath the button's other sublayers.
void BabyPredictionVC::refitNextOutline() {
    const gfx::Rect bounds = nextBtn_->bounds();
    if (!nextOutline_) {
        nextOutline_ = ui::GradientLayer::make();
        nextOutline_->setColors(
            {ColorExtension::initWithHex("#4558FF"), ColorExtension::initWithHex("#BB47FF")});
        nextOutline_->setLocations({0, 1});
        nextOutline_->setStartPoint({0, 0});
        nextOutline_->setEndPoint({1, 0});
        nextOutlineMask_ = ui::ShapeLayer::make();
        nextOutlineMask_->setFillColor(gfx::colors::clear);
        nextOutlineMask_->setStrokeColor(gfx::colors::black);
        nextOutlineMask_->setLineWidth(kOutlineWidth);
        nextOutline_->setMask(nextOutlineMask_);
        nextBtn_->layer().insertSublayer(nextOutline_, 0);
    }
    // The same outline addGradientLayer draws (radius 0: a capsule of the height less the line),
    // fitted to the button's size of this pass.
    ui::Transaction::withoutActions([&] {
        nextOutline_->setFrame(bounds);
        const gfx::Rect local({0, 0}, bounds.size);
        nextOutlineMask_->setFrame(local);
        // A stroke is centred on its path, so the path is inset by half the line to keep the whole
        // line within the bounds. For a 315 x 60 button the rectangle is (1, 1, 313, 58) and the
        // radius 29, half its height, which gives round ends.
        const gfx::Rect outline(kOutlineWidth / 2, kOutlineWidth / 2, bounds.width() - kOutlineWidth,
                                bounds.height() - kOutlineWidth);
        nextOutlineMask_->setPath(gfx::Path::roundedRect(outline, (bounds.height() - kOutlineWidth) / 2));
    });
    nextBtn_->setAlpha(0.8);
}

// The outline is made of layers, which constraints do not resize, so it has to be fitted again
// after each layout pass.
void BabyPredictionVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    refitNextOutline();
}

// Looks at the photos the tiles show whenever the screen comes up, for instance on the return from
// the camera. The flag lets the event go out once per screen, even when a photo is replaced later.
void BabyPredictionVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (!isFirstUpload_picFinish && fatherV_->parentIv()->image() && motherV_->parentIv()->image()) {
        isFirstUpload_picFinish = true;
        logFull("f000_finish_photoshow", "aibaby");
    }
}

// Loaded on first use and then reused for both kinds of alert. removeAlert() reads the member
// instead of calling this, so that dismissing never loads an alert just to remove it.
const std::shared_ptr<PhotoEditAlertView>& BabyPredictionVC::alertView() {
    if (!alertView_) {
        alertView_ = PhotoEditAlertView::loadFromNib();
        alertView_->del = self();
    }
    return alertView_;
}

// Both kinds share one view and the same callbacks, so currentType is the only thing that tells
// onAlertNegative() and onAlertPositive() which question was answered.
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

// Any type other than mother is filed as the father's. The order of the two photos does not
// matter, and choosing one again passes the new face to the helper with "Next" left enabled.
void BabyPredictionVC::didSelectParent(ParentType type, const std::shared_ptr<FaceInfoModel>& face) {
    if (type == ParentType::mother) {
        predictionHelper->updateMotherModel(face);
    } else {
        predictionHelper->updateFatherModel(face);
    }
    if (predictionHelper->fatherModel && predictionHelper->motherModel) {
        nextButtonRoot_->setAlpha(1);
        nextBtn_->setEnabled(true);
    }
}

void BabyPredictionVC::nextClick() {
    logFull("c000_baby_photo_cli", "1", "4");
    sheetOpen_ = true;
    babyCustomView_->setHidden(false);
    // The sheet's caption may still be hidden from an earlier clickPrediction(), so it is restored
    // before the sheet slides in.
    babyCustomView_->predictB()->setAlpha(1);
    ui::View::animate(kSheetInDuration, [&] { babyCustomView_->showSheet(); });
    std::weak_ptr<BabyPredictionVC> weak = self();
    foundation::DispatchQueue::main().asyncAfter(kPredictRevealDelay, [weak] {
        if (auto me = weak.lock()) {
            // A sheet closed within the delay is still sliding out (not yet hidden); it counts as
            // closed, so the button does not come up over the screen without its sheet.
            me->buttonRoot_->setAlpha(me->sheetOpen_ && !me->babyCustomView_->isHidden() ? 1 : 0);
        }
    });
    // The sheet was added to the root after buttonRoot_ and covers the whole screen; without this
    // the button would stay behind it.
    view()->bringSubviewToFront(buttonRoot_.get());
    logFull("f000_baby_photo_show", "2");
}

// The flag and the alpha change at once, while the sheet is hidden only when its slide ends;
// hiding it earlier would cut the animation short. The completion holds the sheet weakly, so it
// does not prolong its life.
void BabyPredictionVC::closeSheet() {
    sheetOpen_ = false;
    buttonRoot_->setAlpha(0);
    std::weak_ptr<BabyCustomizationView> sheet = babyCustomView_;
    ui::View::animate(
        kSheetOutDuration, [&] { babyCustomView_->hideSheet(); },
        [sheet](bool) {
            if (auto view = sheet.lock()) {
                view->setHidden(true);
            }
        });
    logFull("c000_baby_photo_cli", "2", "2");
}

// Does nothing until both faces are there. hasClickRequest records that a prediction was asked
// for, which onAlertNegative() later uses to decide whether to start it again.
void BabyPredictionVC::clickPrediction() {
    if (!predictionHelper || !predictionHelper->fatherModel || !predictionHelper->motherModel) {
        return;
    }
    babyCustomView_->predictB()->setAlpha(0);
    hasClickRequest = true;
    startPrediction();
}

// Shared by the first tap, the retry after a failure and the resumption after a declined exit. The
// pickers are read anew each time, so a surprise gender is drawn again and may differ from the
// last run. The choice is stored in predictionHelper before the request, because openResult()
// takes it from there.
void BabyPredictionVC::startPrediction() {
    const auto choice =
        chooseBabyModule(babyCustomView_->genderView()->genderType(),
                         babyCustomView_->ethnicityView()->ethnicityType(), aiBabyDataSource, random);
    setSelectedBabyGender(choice.gender);
    printLog("选中的后台人种模块ID: " + choice.moduleId);
    predictionHelper->aiBabyRaceID = choice.moduleId;
    logFull("c000_baby_photo_cli", "2", "3", choice.eventPosition);

    // Stays empty when the choice holds no module; otherwise the first module supplies the
    // parameters, while the helper keeps the full list for the result screen.
    std::optional<nlohmann::json> extra;
    if (!choice.modules.empty()) {
        extra = choice.modules.front()->extraParam;
        predictionHelper->extraParam = extra;
        predictionHelper->aiBabyDataSource = choice.modules;
    }
    const bool canGenerate = ProgressButtonExtension::babyUnlocked();
    predictB_->setNormalStep(1.0 / 120);
    // Decides which callback ends the run: Progress_Normal leads to progressButtonDidFinish() and
    // a result without a report, Progress_Request to progressButtonRequestDidFinish() and
    // babyReport.
    predictB_->setType(canGenerate ? ProgressType::Progress_Request : ProgressType::Progress_Normal);
    predictB_->startAnimation();
    // Locked: the bar fills by itself and its end opens the locked result.
    if (!canGenerate) {
        return;
    }
    std::weak_ptr<BabyPredictionVC> weak = self();
    predictionHelper->request(
        extra, [weak](const std::optional<BabyReportModel>& report, const std::optional<std::string>& error) {
            // The views may be touched only on the main thread, so the reply is moved there. The
            // weak pointer is locked inside the queued block, since the screen can go away before
            // the block runs.
            foundation::DispatchQueue::main().async([weak, report, error] {
                const auto me = weak.lock();
                // An empty error text counts as success. A real failure is logged even when the
                // screen is gone, then with Tab as the entry type; the alert and the bar need the
                // screen itself.
                if (error && !error->empty()) {
                    auto& statics = FacialStaticsHelper::shared();
                    statics.facialEnterType = me ? me->facialEnterType : FacialEnterType::Tab;
                    statics.logOperation("u000_face_result");
                    statics.logOperation("f000_face_result_fail");
                    if (me) {
                        me->showAlert("Baby_Prediction_Request_Data_Fail",
                                      BabyPredictionAlertType::Baby_Prediction_Alert_Type_Failed);
                        me->predictB_->stopAnimation();
                    }
                    return;
                }
                if (me) {
                    // The bar runs on from where it waits and its end opens the result.
                    me->babyReport = report;
                    // babyReport is filled before this, because the end of the second run hands it
                    // to showResult().
                    me->predictB_->setStartSecondAnimation(true);
                    me->predictB_->startAnimation();
                }
            });
        });
}

void BabyPredictionVC::showResult(const std::optional<BabyReportModel>& report) {
    openResult(report);
    babyCustomView_->predictB()->setAlpha(1);
}

void BabyPredictionVC::openResult(const std::optional<BabyReportModel>& report) {
    predictB_->stopAnimation();
    // Read once before the pops: going back to an older result screen may take this one off the
    // stack, and the new result still has to be pushed on the same navigation.
    auto* navigation = navigationController();
    if (navigation) {
        // A copy of the stack, so the pops do not disturb the loop. They are not animated, which
        // leaves the final push as the only visible transition.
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

    // The faces and the module data come from predictionHelper, but the photos come from the
    // tiles' image views. An empty report is passed on as it is; that is the case of the locked
    // run.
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

// One accepted face is enough to ask before leaving; with none the screen is popped at once. The
// bar is stopped while the question is up, so its end cannot open the result behind the alert.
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
    // Declining a retry, or declining to exit when no prediction had been asked for, just returns
    // to the screen. Clearing the flag keeps a later declined exit from starting the failed
    // prediction again.
    if (currentType == BabyPredictionAlertType::Baby_Prediction_Alert_Type_Failed || !hasClickRequest) {
        FacialStaticsHelper::shared().facialEnterType = facialEnterType;
        FacialStaticsHelper::shared().logEvent("c000_face_result_fail", "2");
        hasClickRequest = false;
        return;
    }
    if (predictionHelper->fatherModel && predictionHelper->motherModel) {
        // The resumed run gets a new helper that carries over only the two faces;
        // startPrediction() then fills in the module data from the current choice.
        auto renewed = std::make_shared<BPDataHelper>();
        renewed->updateFatherModel(predictionHelper->fatherModel);
        renewed->updateMotherModel(predictionHelper->motherModel);
        predictionHelper = renewed;
        startPrediction();
    }
}

// After a failure this means retry: the bar is stopped first, then started from the beginning by
// startPrediction() with the same helper. For the exit question it means leave.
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

// Replaces the whole list, so the latest delivery counts. A run already started keeps the modules
// it copied into its helper; the next startPrediction() uses the new ones.
void BabyPredictionVC::aiBabyModulesDidLoad(const std::vector<AIBabyDataSourceGroup>& groups, bool) {
    printLog("宝宝素材下发 result: " + std::to_string(groups.size()));
    aiBabyDataSource = groups;
}

// Leaves aiBabyDataSource as it was and shows the same text whatever the message and code say.
void BabyPredictionVC::modulesDidFail(const std::string&, int, bool) {
    const auto root = view();
    ui::Toast::show(*root, localizedString("BP_Network_Disconnected"), 2, root->bounds().center());
}
