/*
 * Runs the screen where a user picks both parents' photos and a baby's gender and skin tone, then
 * opens the result screen. The views are made lazily by accessors and joined in one layout pass at
 * load; the tiles report back through the delegate, which stores face records in the shared helper
 * and unlocks the button. A tap on the button turns the picker's state into a module id, checks
 * the network and pushes the result screen with the collected data. The module list arrives
 * separately and is read at tap time. The helper must exist before a tile reports a face or the
 * button is tapped, so it is created before the layout.
 */
#include "Classes/Facial/BabySimilar/VC/BabySimilarVC.h"

#include <map>
#include <random>

#include "Classes/Facial/BabySimilar/VC/BabySimilarResultVC.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarStyle.h"
#include "Classes/Setting/Helper/EmailHelper.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ScreenScale.h"
#include "Extensions/ViewControllerExtension.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "core/Reachability.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "platform/ui/layout/ConstraintMaker.h"
#include "statistics/ATDeviceInfo.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kTilesGap = 23;
constexpr double kPickerHeight = 154;
constexpr double kButtonHeight = 60;
constexpr double kNoNetworkToastDelay = 0.2;
// Shown both for a tap without a connection and for a failed module load.
constexpr const char* kNetworkToastKey = "BP_Network_Disconnected";

bool isTablet() {
    return ATDeviceInfo::phoneType() == 2;
}

// The bound is inclusive: a height of 667 counts as short, 736 does not.
bool isShortScreen() {
    return ui::Screen::size().height <= 667;
}

}  // namespace

// The tile side is fixed here, once, and later sets both the tiles' constraints and their corner
// radius, so the two agree. No shared pointer to this object is taken yet; the delegates are wired
// later, by the accessors and at load.
BabySimilarVC::BabySimilarVC()
    : selectVH(tileSide()),
      dataHelper(AIBabySimilarDataSourceHelper::make()),
      nextButtonRoot(ui::make<ui::View>()),
      tie_Father_Icon(ui::make<ui::ImageView>(ui::imageNamed("beard_boy"))),
      tie_Mother_Icon(ui::make<ui::ImageView>(ui::imageNamed("beard_girl"))) {}

// Matches "Plus" anywhere in the model name. Such a phone gets the tighter margins but keeps the
// 147-point tiles, since tileSide() leaves the name out.
bool BabySimilarVC::isCompactDevice() {
    return isShortScreen() || isTablet() || EmailHelper::deviceModelName().find("Plus") != std::string::npos;
}

double BabySimilarVC::tileSide() {
    return isShortScreen() || isTablet() ? kCompactTileSide : kTileSide;
}

// Keys are case-sensitive and mixed: "whiteBoy" starts in lower case, "LatinBoy" in upper case, so
// the skin word must be spelled exactly as here. For example "yellowGirl" gives "151677", while
// "latinGirl" is not found and gives "151679".
std::string BabySimilarVC::moduleId(std::string_view key) {
    // The transparent comparator std::less<> lets find() take the string_view without building a
    // std::string for each lookup.
    static const std::map<std::string, std::string, std::less<>> ids = {
        {"whiteBoy", "151671"},  {"whiteGirl", "151679"},  {"blackBoy", "151665"}, {"blackGirl", "151673"},
        {"yellowBoy", "151669"}, {"yellowGirl", "151677"}, {"LatinBoy", "151667"}, {"LatinGirl", "151675"},
    };
    const auto found = ids.find(key);
    return found == ids.end() ? "151679" : found->second;
}

// The cast is unchecked and is right because this object is a BabySimilarVC. The result shares
// ownership with the screen's other holders, so a stored copy keeps the screen alive.
std::shared_ptr<BabySimilarVC> BabySimilarVC::self() {
    return std::static_pointer_cast<BabySimilarVC>(sharedController());
}

void BabySimilarVC::logFull(std::string_view code,
                            std::string_view enter,
                            std::string_view tab,
                            std::string_view position) const {
    // The statistics helper is shared, so the entry type is written just before the event;
    // otherwise the event could go out with a value set elsewhere.
    auto& statics = FacialStaticsHelper::shared();
    statics.facialEnterType = facialEnterType;
    statics.logFullEvent(code, enter, tab, position, {});
}

void BabySimilarVC::logShort(std::string_view code, std::string_view tab) const {
    auto& statics = FacialStaticsHelper::shared();
    statics.facialEnterType = facialEnterType;
    statics.logEvent(code, tab);
}

// ---- views

const std::shared_ptr<ui::ImageView>& BabySimilarVC::bgImageV() {
    if (!bgImageV_) {
        bgImageV_ = ui::make<ui::ImageView>(ui::imageNamed("bg"));
        bgImageV_->setContentMode(ui::ContentMode::scaleAspectFill);
        // Aspect fill scales the picture past the view's edges when the proportions differ;
        // clipping cuts off the overhang.
        bgImageV_->setClipsToBounds(true);
    }
    return bgImageV_;
}

const std::shared_ptr<CustomNavView>& BabySimilarVC::navView() {
    if (!navView_) {
        navView_ = CustomNavView::loadFromNib(this);
        if (auto title = navView_->titleLab()) {
            title->setText(localizedString("babySimilar_title"));
        }
        navView_->setDel(self());
        navView_->setBackgroundColor(gfx::colors::clear);
    }
    return navView_;
}

const std::shared_ptr<ui::ScrollView>& BabySimilarVC::scrollView() {
    if (!scrollView_) {
        scrollView_ = ui::make<ui::ScrollView>();
        scrollView_->setShowsVerticalScrollIndicator(false);
        scrollView_->setShowsHorizontalScrollIndicator(false);
        scrollView_->setBounces(true);
    }
    return scrollView_;
}

const std::shared_ptr<ui::View>& BabySimilarVC::contentView() {
    if (!contentView_) {
        contentView_ = ui::make<ui::View>();
    }
    return contentView_;
}

const std::shared_ptr<ui::ImageView>& BabySimilarVC::mainIcon() {
    if (!mainIcon_) {
        mainIcon_ = ui::make<ui::ImageView>(ui::imageNamed("babySimilar_main"));
        mainIcon_->setContentMode(ui::ContentMode::scaleAspectFill);
    }
    return mainIcon_;
}

const std::shared_ptr<ui::Label>& BabySimilarVC::selectLabel() {
    if (!selectLabel_) {
        selectLabel_ = ui::make<ui::Label>();
        selectLabel_->setText(localizedString("babySimilar_select_tips"));
        LabelExtension::setLineSpacingColor(*selectLabel_, 4, babysimilar::font("GothamRounded-Book", 12),
                                            ColorExtension::initWithHexAlpha("#FFFFFF", 1));
        selectLabel_->setTextAlignment(gfx::TextAlignment::center);
        // Zero lifts the line limit, so a long translation wraps instead of being cut.
        selectLabel_->setNumberOfLines(0);
        // The label's height comes from its text broken at the width the constraints give it.
        selectLabel_->setPreferredMaxLayoutWidth(ui::Screen::size().width - 88);
    }
    return selectLabel_;
}

const std::shared_ptr<ui::View>& BabySimilarVC::parentsView() {
    if (!parentsView_) {
        parentsView_ = ui::make<ui::View>();
        // The tie icons hang below this view's bottom edge, so clipping would cut them off.
        parentsView_->setClipsToBounds(false);
    }
    return parentsView_;
}

std::shared_ptr<BPSelectView> BabySimilarVC::makeTile(ParentType type) {
    auto tile = ui::make<BPSelectView>();
    const bool mother = type == ParentType::mother;
    tile->setTitle(localizedString(mother ? "Baby_Prediction_Mother" : "Baby_Prediction_Father"));
    // Half the side makes the tile a circle: a side of 147 gives a radius of 73.5. The radius
    // holds only while the constraints use the same selectVH.
    ViewExtension::setCornerRadius(*tile, selectVH * 0.5);
    tile->delegate = self();
    tile->type = type;
    tile->setMaskImage(mother ? "mother_bg" : "father_bg");
    // Copied once, when the tile is made. The creator has to set facialEnterType before the tile's
    // first use, which is at load at the latest; a later change does not reach the tile here.
    tile->facialEnterType = facialEnterType;
    tile->isBabySimilarMode = true;
    return tile;
}

const std::shared_ptr<BPSelectView>& BabySimilarVC::fatherV() {
    if (!fatherV_) {
        fatherV_ = makeTile(ParentType::father);
    }
    return fatherV_;
}

const std::shared_ptr<BPSelectView>& BabySimilarVC::motherV() {
    if (!motherV_) {
        motherV_ = makeTile(ParentType::mother);
    }
    return motherV_;
}

const std::shared_ptr<BabySimilarTempSelectView>& BabySimilarVC::babyCustomView() {
    if (!babyCustomView_) {
        babyCustomView_ = ui::make<BabySimilarTempSelectView>();
    }
    return babyCustomView_;
}

const std::shared_ptr<BabyVipButton>& BabySimilarVC::nextBtn() {
    if (!nextBtn_) {
        nextBtn_ = BabyVipButton::make("babySimilar_generateNow");
        // The screen owns the button and the button owns this block, so a strong pointer would
        // form a cycle and neither would be freed. Once the screen is gone, the tap does nothing.
        std::weak_ptr<BabySimilarVC> weak = self();
        nextBtn_->unlockBlock = [weak] {
            if (auto me = weak.lock()) {
                me->nextClick();
            }
        };
    }
    return nextBtn_;
}

const std::shared_ptr<PhotoEditAlertView>& BabySimilarVC::alertView() {
    if (!alertView_) {
        alertView_ = PhotoEditAlertView::loadFromNib();
        alertView_->del = self();
    }
    return alertView_;
}

// ---- life cycle

void BabySimilarVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // A list handed over by the creator skips the load, and with it the wiring of the loader's
    // delegate.
    if (dataSource.empty()) {
        // A cached list, or the missing cache's failure, may arrive before this returns.
        dataHelper->delegate = self();
        dataHelper->loadModules();
    }
    logFull("f000_babysimilar_picshow", "", "", "");
    ViewControllerExtension::setAllowGesturePop(*this, false);
    // Created ahead of the layout because didSelectParent() uses it without a null check, and the
    // tiles that call it are made in buildLayout().
    predictionHelper = std::make_shared<BPDataHelper>();
    buildLayout();
}

void BabySimilarVC::buildLayout() {
    const auto root = view();
    const double width = ui::Screen::size().width;
    const bool compact = isCompactDevice();

    // Added first so that it lies behind the views added after it.
    root->addSubview(bgImageV());
    bgImageV()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*root); });
    root->addSubview(navView());
    navView()->makeConstraints([&](ConstraintMaker& make) { make.left().top().right().equalTo(*root); });
    root->addSubview(scrollView());
    scrollView()->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(navView()->bottom());
        make.left().right().bottom().equalTo(*root);
    });

    // The content's height comes from its own column down to the button's bottom margin; the
    // scroll view takes it as its content size at each layout pass.
    const auto& content = contentView();
    scrollView()->addSubview(content);
    content->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*scrollView());
        // The width is tied to the scroll view's own width, so the content scrolls vertically and
        // not sideways.
        make.width().equalTo(*scrollView());
    });

    content->addSubview(mainIcon());
    mainIcon()->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*content).offset(12);
        make.width().equalTo(static_cast<double>(screenScaled(351)));
        make.height().equalTo(static_cast<double>(screenScaled(150)));
        make.centerX().equalTo(*content);
    });
    content->addSubview(selectLabel());
    selectLabel()->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(mainIcon()->bottom()).offset(27);
        make.left().equalTo(*content).offset(44);
        make.right().equalTo(*content).offset(-44);
    });

    const auto& parents = parentsView();
    content->addSubview(parents);
    parents->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(selectLabel()->bottom()).offset(compact ? 8 : 16.5);
        make.centerX().equalTo(*content);
    });
    parents->addSubview(fatherV());
    parents->addSubview(motherV());
    // The father tile pins the left edge, the mother tile the right, and the gap joins them, so
    // the row's width follows from the tiles: 147 + 23 + 147 = 317, or 289 with 133-point tiles.
    // The row needs no width of its own and is simply centred.
    fatherV()->makeConstraints([&](ConstraintMaker& make) {
        make.left().top().bottom().equalTo(*parents);
        make.width().height().equalTo(selectVH);
    });
    motherV()->makeConstraints([&](ConstraintMaker& make) {
        make.right().top().bottom().equalTo(*parents);
        make.width().height().equalTo(selectVH);
        make.left().equalTo(fatherV()->right()).offset(kTilesGap);
    });
    // Each icon straddles its tile's lower edge: of 49 points, 15.5 hang below and 33.5 overlap
    // the tile; in the compact layout it is 14 and 30. The picker starts 35 points below the row,
    // which leaves room for the overhang.
    const double tieSide = compact ? 44 : 49;
    const double tieDrop = compact ? 14 : 15.5;
    for (const auto& [tie, tile] :
         {std::pair{tie_Father_Icon, fatherV()}, std::pair{tie_Mother_Icon, motherV()}}) {
        parents->addSubview(tie);
        tie->makeConstraints([&](ConstraintMaker& make) {
            make.centerX().equalTo(tile->centerX());
            make.width().height().equalTo(tieSide);
            make.bottom().equalTo(*parents).offset(tieDrop);
        });
    }

    content->addSubview(babyCustomView());
    babyCustomView()->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(parents->bottom()).offset(35);
        make.height().equalTo(kPickerHeight);
        make.leading().equalTo(*content).offset(screenScaled(27));
        make.trailing().equalTo(*content).offset(-(20.0 / kDesignScreenWidth * width));
    });

    content->addSubview(nextButtonRoot);
    nextButtonRoot->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(babyCustomView()->bottom()).offset(30);
        make.left().equalTo(*content).offset(30);
        make.right().equalTo(*content).offset(-30);
        make.height().equalTo(kButtonHeight);
        make.centerX().equalTo(*content);
        // This closes the vertical chain that begins at the main picture. Without it the content
        // would have no bottom, and so no height for the scroll view to take.
        make.bottom().equalTo(*content).offset(compact ? -23 : -64);
    });
    nextButtonRoot->addSubview(nextBtn());
    nextBtn()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*nextButtonRoot); });

    // The dimming sits on the root and the touch block on the button; didSelectParent() lifts both
    // together once two face records are present.
    nextButtonRoot->setAlpha(0.3);
    nextBtn()->setUserInteractionEnabled(false);
    collapseButtonIcon();
}

void BabySimilarVC::collapseButtonIcon() {
    nextBtn()->collapseIcon();
}

// Reads the fields, not the accessors, so that asking never creates a tile. A tile without an
// image counts as empty.
bool BabySimilarVC::bothTilesShowAPhoto() const {
    return fatherV_ && motherV_ && fatherV_->parentIv()->image() && motherV_->parentIv()->image();
}

void BabySimilarVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    collapseButtonIcon();
    // The flag makes this event go out at most once per screen object. The check runs as the
    // screen appears, so a second photo is counted on the next appearance after its tile shows it.
    if (!isFirstUpload_picFinish && bothTilesShowAPhoto()) {
        isFirstUpload_picFinish = true;
        logFull("f000_finish_photoshow", "babysimilar", "", "");
    }
}

void BabySimilarVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // The fields are tested instead of calling the accessors, so a layout pass creates no views.
    // The content's frame is read here because its size is known only after layout.
    if (contentView_ && scrollView_) {
        scrollView_->setContentSize(contentView_->frame().size);
    }
    if (nextBtn_) {
        // Under the root's 0.3 while unusable, so the button shows at 0.24, then at 0.8.
        nextBtn_->setAlpha(0.8);
    }
}

// ---- parents and generate

void BabySimilarVC::didSelectParent(ParentType type, const std::shared_ptr<FaceInfoModel>& face) {
    // Any type other than mother is stored as the father. The parents may come in either order,
    // and choosing one again replaces that parent's record while the button stays as it is.
    if (type == ParentType::mother) {
        predictionHelper->updateMotherModel(face);
    } else {
        predictionHelper->updateFatherModel(face);
    }
    if (predictionHelper->fatherModel && predictionHelper->motherModel) {
        nextButtonRoot->setAlpha(1);
        nextBtn()->setUserInteractionEnabled(true);
    }
}

void BabySimilarVC::chooseModule() {
    const auto& picker = *babyCustomView();
    std::string genderWord;
    switch (picker.genderView()->genderType()) {
        case babyGenderType::boy:
            genderWord = "Boy";
            break;
        case babyGenderType::girl:
            genderWord = "Girl";
            break;
        // The draw is repeated at each call, so two taps with the same choice may give different
        // modules. Code that needs the outcome must read the stored id and not call this again.
        case babyGenderType::surprise: {
            std::uint32_t draw = 0;
            if (random) {
                draw = random(2);
            } else {
                // Static, so the engine is seeded once and later draws continue its sequence.
                static std::mt19937 engine{std::random_device{}()};
                draw = std::uniform_int_distribution<std::uint32_t>(0, 1)(engine);
            }
            genderWord = draw == 1 ? "Girl" : "Boy";
            break;
        }
    }
    // The skin word comes first, then the gender: "black" with a draw of 1 makes "blackGirl" and
    // so "151673".
    const std::string id =
        moduleId(std::string(rawValue(picker.ethnicityView()->ethnicityType())) + genderWord);
    printLog("选中的后台人种模块ID: " + id);
    predictionHelper->aiBabyRaceID = id;
    // The list is searched afresh at each tap, so a list that arrived since the last tap is used.
    // The first module with the id wins, and null entries are passed over.
    for (const auto& module : dataSource) {
        if (module && module->moduleId == id) {
            predictionHelper->extraParam = module->extraParam;
            break;
        }
    }
}

void BabySimilarVC::nextClick() {
    // Has to come first: the event below and startResult() both read the id it stores.
    chooseModule();
    const bool surprise = babyCustomView()->genderView()->genderType() == babyGenderType::surprise;
    logFull("c000_babysimilar_piccli", "", "generate",
            predictionHelper->aiBabyRaceID.value_or("") + (surprise ? "_surprise" : ""));

    const auto reachability = Reachability::reachabilityForInternetConnection();
    if (!reachability || reachability->currentReachabilityStatus() == NetworkStatus::NotReachable) {
        // The toast block keeps the screen until it has run, as a popped screen's toast still shows.
        foundation::DispatchQueue::main().asyncAfter(kNoNetworkToastDelay, [me = self()] {
            const auto window = ui::Window::keyWindow();
            // The toast goes on the key window when there is one, so it does not depend on this
            // screen still being shown; the screen's own view is the fallback.
            ui::View& host = window ? static_cast<ui::View&>(*window) : *me->view();
            ui::Toast::show(host, localizedString(kNetworkToastKey), 3, ui::ToastPosition::center);
        });
        return;
    }
    startResult();
}

void BabySimilarVC::startResult() {
    // The button is unlocked by the face records alone, so the photos are checked again here. If a
    // photo or a record is missing, the method returns without a message and nothing is pushed.
    if (!fatherV_ || !motherV_ || !predictionHelper) {
        return;
    }
    const auto fatherImage = fatherV_->parentIv()->image();
    const auto motherImage = motherV_->parentIv()->image();
    if (!fatherImage || !motherImage || !predictionHelper->fatherModel || !predictionHelper->motherModel) {
        return;
    }
    BabySimilarParamModel model;
    model.fatherImg = fatherImage;
    model.momImg = motherImage;
    model.fatherFaceModel = predictionHelper->fatherModel;
    model.motherFaceModel = predictionHelper->motherModel;
    model.extraParam = predictionHelper->extraParam;
    model.race_id = predictionHelper->aiBabyRaceID;
    if (auto* navigation = navigationController()) {
        // The model is handed over whole, with the images, records and parameters as they stand at
        // the tap. It is moved, so it must not be read after this line.
        navigation->pushViewController(ui::make<BabySimilarResultVC>(std::move(model), facialEnterType),
                                       true);
    }
}

// ---- back and the exit alert

void BabySimilarVC::clickNavLeft() {
    logShort("c000_baby_photo_cli", "2");
    // One parent's face record is enough to ask before leaving; with none, there is nothing to
    // lose and the screen is popped at once.
    if (predictionHelper && (predictionHelper->fatherModel || predictionHelper->motherModel)) {
        const auto& alert = alertView();
        alert->configure(1, "Baby_Prediction_Exit_Title", "", "Facial_Scan_Exit_Negative",
                         "Facial_Scan_Exit_Positive");
        const auto root = view();
        root->addSubview(alert);
        // The alert object is kept between uses and either answer takes it off the view, so it is
        // added and constrained anew each time.
        alert->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*root); });
    } else if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    }
    logFull("c000_babysimilar_piccli", "", "return", "");
}

// The user stays: only the alert goes, and the tiles and stored face records are left untouched.
void BabySimilarVC::onAlertNegative() {
    if (alertView_) {
        alertView_->removeFromSuperview();
    }
    logShort("c000_face_result_fail", "2");
}

// The user leaves: the alert is removed before the pop, so it does not slide away with the screen.
void BabySimilarVC::onAlertPositive() {
    if (alertView_) {
        alertView_->removeFromSuperview();
    }
    if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

// ---- modules

void BabySimilarVC::babySimilarModulesDidLoad(const AIBabyDataSourceList& models, bool) {
    printLog("宝宝相似度素材下发 result: " + std::to_string(models.size()));
    // Replaces the whole list instead of merging, so when a cached list is followed by the
    // network's, the later one counts. Parameters already stored in the helper change only at the
    // next tap.
    dataSource = models;
}

// The message, code and cache flag are ignored, so each failure shows the same toast. The list is
// left as it was, and nothing from buildLayout() is needed, as a failure may come before it has
// run.
void BabySimilarVC::modulesDidFail(const std::string&, int, bool) {
    const auto root = view();
    ui::Toast::show(*root, localizedString(kNetworkToastKey), 2, root->bounds().center());
}
