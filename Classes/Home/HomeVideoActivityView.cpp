/*
 * Shows a panel of features that a reward ad can unlock, and runs the way from a tap to the
 * unlocked screen. A card checks the viewing limit and puts the ad screen over the top controller;
 * the ad's callbacks then update the button or grant the unlock and open the feature. entryForRow
 * links row and feature in both steps. The view around the table slides in after its first layout,
 * shows the time left, and on closing shrinks towards the badge it was given.
 */
#include "Classes/Home/HomeVideoActivityView.h"

#include "Classes/AICenter/PolyGraphHelper.h"
#include "Classes/Common/UI/Widget/ShadowLayer.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Facial/BabyPrediction/UI/BabyPredictionVC.h"
#include "Classes/Facial/OldFacial/OldFacialEditVC.h"
#include "Classes/Facial/OldFacial/OldFacialHomeVC.h"
#include "Classes/Facial/PalmRecognition/PAHomeVC.h"
#include "Classes/RewardAd/ADShowViewController.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Extensions/ButtonExtension.h"
#include "Extensions/LabelExtension.h"
#include "analytics/AppGlobals.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kCellSideInset = 12;
constexpr double kCellBottomInset = 12;
constexpr gfx::Size kButtonSize{150, 36};

}  // namespace

// ---- HomeActivitySecondView

HomeActivitySecondView::HomeActivitySecondView() : timeLab(ui::make<ui::Label>()) {
    timeLab->setFont(gfx::Font::named("GothamRounded-Bold", 27).value_or(WidgetStyle::appFont(27)));
    timeLab->setTextColor(WidgetStyle::hexColor("FFD535"));
    timeLab->setTextAlignment(gfx::TextAlignment::center);
    addSubview(timeLab);
    timeLab->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
}

// ---- VideoActivityCell

VideoActivityCell::VideoActivityCell(std::string reuseIdentifier)
    : TableViewCell(std::move(reuseIdentifier)),
      mycontentView(ui::make<ui::View>()),
      bgImageView(ui::make<ui::ImageView>()),
      titleLab(ui::make<ui::Label>()),
      buttonView(ui::make<ui::View>()),
      unlockButton(ui::make<ActivityButton>(ActivityButtonType::normal)) {
    setBackgroundColor(gfx::colors::clear);
    contentView()->setBackgroundColor(gfx::colors::clear);
    const auto& content = contentView();
    content->addSubview(mycontentView);
    mycontentView->setBackgroundColor(WidgetStyle::hexColor("FFFFFF", 0.2));
    mycontentView->layer().setCornerRadius(8);
    mycontentView->setClipsToBounds(true);
    mycontentView->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*content).offset(kCellSideInset);
        make.right().equalTo(*content).offset(-kCellSideInset);
        make.centerX().equalTo(*content);
        make.top().equalTo(*content);
        // The gap of 12 below the card separates the rows, as the cell around it is transparent.
        make.bottom().equalTo(*content).offset(-kCellBottomInset);
    });

    bgImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    mycontentView->addSubview(bgImageView);
    bgImageView->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*mycontentView); });

    // The button sits in a view of its own that does not clip. The shadow goes below this view's
    // layer in the card, because the button clips its bounds and would cut off a shadow of its
    // own.
    buttonView->setBackgroundColor(gfx::colors::clear);
    mycontentView->addSubview(buttonView);
    buttonView->makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(*mycontentView).offset(-19);
        make.size().equalTo(kButtonSize);
        make.bottom().equalTo(*mycontentView).offset(-21);
    });
    // Half the button's height of 36, which rounds its ends fully.
    unlockButton->layer().setCornerRadius(18);
    unlockButton->setClipsToBounds(true);
    buttonView->addSubview(unlockButton);
    unlockButton->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*buttonView); });
    // The action holds a plain pointer, since a shared one would close a cycle of cell, button and
    // action and keep the cell alive.
    unlockButton->addAction([this](ui::Control&) { unlockClick(); }, ui::ControlEvents::touchUpInside);

    titleLab->setFont(WidgetStyle::appFont(17));
    titleLab->setTextColor(WidgetStyle::hexColor("FFFFFF"));
    titleLab->setTextAlignment(gfx::TextAlignment::center);
    titleLab->setNumberOfLines(2);
    mycontentView->addSubview(titleLab);
    titleLab->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*mycontentView).offset(21);
        // The title lines up with the button, not the card. The button's centre is 19 + 75 = 94
        // points from the card's right edge, so a title 178 wide reaches from 5 to 183 points from
        // that edge.
        make.centerX().equalTo(unlockButton->centerX());
        make.width().equalTo(178.0);
    });
}

// The string is the object logged for the tap; the enum tells the ad screen and the success step
// which feature is meant. Row 2 depends on the country: polygraph with "3" in China, palm with "2"
// elsewhere, while row 3 is the polygraph in both. A missing row turns into -1 and falls to the
// default, as does row 4.
VideoActivityCell::RowEntry VideoActivityCell::entryForRow(std::optional<int> row, bool china) {
    switch (row.value_or(-1)) {
        case 0:
            return {"6", RewardEnter::ActivityOld};
        case 1:
            return {"1", RewardEnter::ActivityBaby};
        case 2:
            return china ? RowEntry{"3", RewardEnter::ActivityPoly}
                         : RowEntry{"2", RewardEnter::ActivityHand};
        case 3:
            return {"3", RewardEnter::ActivityPoly};
        default:
            return {"", RewardEnter::Unknow};
    }
}

void VideoActivityCell::configure() {
    if (!model) {
        return;
    }
    // A model without a picture name still sets the image, to none, so a reused cell does not keep
    // the picture of its last row.
    bgImageView->setImage(model->contentImageName ? ui::imageNamed(*model->contentImageName) : std::nullopt);
    LabelExtension::setLocalizableKey(*titleLab, model->titleString.value_or(""));
}

// The shadow needs the button view's settled frame, so it is made in a later turn of the main
// loop, after the layout pass. Two checks keep it to one: shadowTask_ while the work waits,
// shadowLayer once it is done.
void VideoActivityCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (shadowLayer || shadowTask_) {
        return;
    }
    shadowTask_ = foundation::RunLoop::main().post([this] {
        // The inset of 1 on each side turns 150 × 36 into 148 × 34. The frame is in the card's
        // coordinates, which is why the layer goes into the card.
        const gfx::Rect frame = buttonView->frame().inset({1, 1, 1, 1});
        shadowLayer = makeShadowLayer(WidgetStyle::hexColor("0B2E63", 0.5), frame, 18, 5, 1, {0, 2});
        mycontentView->layer().insertSublayerBelow(shadowLayer, &buttonView->layer());
    });
}

// Takes the tap through its checks in a fixed order: busy controller, viewing limit, event, ad
// screen. Nothing is unlocked here; that waits for the ad's success callback.
void VideoActivityCell::unlockClick() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto top = topViewController();
    // The ad screen becomes a child of this controller further down, so a second tap while it is
    // up ends here, as it does with any other child.
    if (top && !top->childViewControllers().empty()) {
        return;
    }
    // Reaching the limit is enough to stop: with a limit of 5, a stored count of 4 goes on and 5
    // shows the toast.
    if (RewardADManager::storedWatchVDFullTime() >= RewardADManager::rewardADShowNum()) {
        std::shared_ptr<ui::View> host = ui::Window::keyWindow();
        if (!host) {
            // The toast call needs a view; without a key window it gets a loose one that is not on
            // screen.
            host = ui::make<ui::View>();
        }
        ui::Toast::show(*host, localizedString(kLimitToastKey), kLimitToastDuration,
                        ui::ToastPosition::center);
        return;
    }
    const auto entry =
        entryForRow(indexPath ? std::optional<int>(indexPath->row) : std::nullopt, isChinaCountry());
    // Logged before the check for a controller, so the tap is recorded even when there is nowhere
    // to show the ad.
    logOperationEvent("c000_ad_unlock_pop", {}, {}, RewardADManager::shared().activityShowType, {},
                      authorizationStatusText(), entry.object);
    if (!top) {
        return;
    }
    auto ad = ui::make<ADShowViewController>();
    ad->enter = entry.enter;
    ad->syncEnterToLoader();
    // The ad screen can outlast the cell, so its callbacks hold the cell weakly and do nothing
    // once it is gone.
    const std::weak_ptr<VideoActivityCell> weak = std::static_pointer_cast<VideoActivityCell>(sharedView());
    ad->didFinishedAndCloseBlock = [weak] {
        if (auto cell = weak.lock()) {
            cell->AdVideoFinish();
        }
    };
    ad->didFinishedAndSuccessCloseBlock = [weak] {
        if (auto cell = weak.lock()) {
            cell->AdSuccessAnimationFinish();
        }
    };
    // Child first, then its view, then the didMove call: the usual order for taking a child
    // controller into a container.
    top->addChildViewController(ad);
    top->view()->addSubview(ad->view());
    ad->didMoveToParentViewController(top.get());
}

// Changes only the button; granting the unlock is left to AdSuccessAnimationFinish.
void VideoActivityCell::AdVideoFinish() {
    unlockButton->type = ActivityButtonType::completed;
    ButtonExtension::setLocalizableKey(*unlockButton, ActivityButton::kTitleKey);
}

// Works the entry out again from the current index path, so the cell must still have the row it
// had at the tap for the advertised feature to be the one that opens. Each branch adds the
// feature's id to the shared unlock list before it opens the screen.
void VideoActivityCell::AdSuccessAnimationFinish() {
    // Each feature hands out its one-time unlock and opens its first screen here.
    const int row = indexPath ? indexPath->row : -1;
    const auto entry =
        entryForRow(indexPath ? std::optional<int>(indexPath->row) : std::nullopt, isChinaCountry());
    auto top = topViewController();
    if (entry.enter == RewardEnter::ActivityOld) {
        RewardADManager::shared().unlockIds.emplace_back(OldFacialEditVC::kUnlockOnceId);
        auto& statistics = FacialStaticsHelper::shared();
        // logOperation gets only the event name, so the types are put on the shared helper before
        // the call.
        statistics.facialEnterType = FacialEnterType::Tab;
        statistics.facialType = FacialType::OldFacial;
        statistics.logOperation("c000_face_ent");
        // The top controller may itself be a navigation controller or sit inside one; both are
        // tried in that order.
        auto* nav = dynamic_cast<ui::NavigationController*>(top.get());
        if (!nav && top) {
            nav = top->navigationController();
        }
        if (nav) {
            auto screen = ui::make<OldFacialHomeVC>();
            screen->facialEnterType = FacialEnterType::Tab;
            nav->pushViewController(screen, true);
        }
        return;
    }
    if (entry.enter == RewardEnter::ActivityHand) {
        RewardADManager::shared().unlockIds.emplace_back(PAHomeVC::kUnlockOnceId);
        auto* nav = dynamic_cast<ui::NavigationController*>(top.get());
        openPalmHome(nav ? nav : top ? top->navigationController() : nullptr, FacialEnterType::Tab);
        return;
    }
    if (entry.enter == RewardEnter::ActivityBaby) {
        // The card holds no baby templates of its own (nothing fills its list), so the screen
        // loads them itself.
        auto* nav = dynamic_cast<ui::NavigationController*>(top.get());
        nav = nav ? nav : top ? top->navigationController() : nullptr;
        // This check comes before the unlock and the event, so without a navigation controller
        // nothing is granted or logged.
        if (!nav) {
            return;
        }
        RewardADManager::shared().unlockIds.emplace_back(BabyPredictionVC::kUnlockToken);
        auto& statistics = FacialStaticsHelper::shared();
        statistics.facialEnterType = FacialEnterType::Tab;
        statistics.facialType = FacialType::Baby;
        statistics.logOperation("c000_face_ent");
        auto screen = ui::make<BabyPredictionVC>();
        screen->facialEnterType = FacialEnterType::Tab;
        nav->pushViewController(screen, true);
        return;
    }
    // A missing index path (row -1) or a row past 3 has no feature in entryForRow but goes on to
    // the polygraph here, just as row 3 does. The top controller is checked before the unlock is
    // added, because it is dereferenced below.
    const bool opensPolygraph = row == 3 || (row == 2 && isChinaCountry()) || row < 0 || row > 3;
    if (!opensPolygraph || !top) {
        return;
    }
    RewardADManager::shared().unlockIds.emplace_back(PolyGraphHelper::kResultUnlockId);
    auto& statistics = PolygraphStatisticHelper::shared();
    statistics.polygraphAssociateType = PolygraphAssociateType::Activity;
    statistics.logEnterEvent("c000_face_ent", "3");
    PolyGraphHelper::shared().pushPolyGraphVC(*top, FacialEnterType::Tab);
}

// ---- HomeVideoActivityView

HomeVideoActivityView::HomeVideoActivityView()
    : logic(std::make_shared<VideoActivityHelp>()),
      contentView(ui::make<ui::View>()),
      bgImageView(ui::make<ui::ImageView>(ui::imageNamed("ativity_BG"))),
      tableview(ui::make<ui::TableView>()),
      timeViewBG(ui::make<HomeActivitySecondView>()),
      tipLab(ui::make<ui::Label>()),
      closeButton(ui::make<ui::Button>()),
      giftImageView(ui::make<ui::ImageView>(ui::imageNamed("ativity_Gift"))),
      topView(ui::make<ui::View>()) {
    // The views have to be in the tree before constraints tie them together, so setupUI goes
    // first.
    setupUI();
    makeConstraints();
}

// The base offset is picked by screen height, raised for China, and scaled from a width of 414. A
// 414 × 896 screen gives 144. A 375 × 812 screen gives 107 × 375 / 414, about 96.9; in China 140
// is added first, so 247 becomes about 223.7. A 375 × 667 screen in China gives 87 + 30 = 117,
// scaled to about 106.
double HomeVideoActivityView::contentTop(double width, double height, bool china) {
    double top = height == 812 ? 107 : height > 812 ? 144 : 87;
    if (china) {
        top += height < 812 ? 30 : width / 375 * 140;
    }
    return width / 414 * top;
}

std::string HomeVideoActivityView::countdownText(std::int64_t seconds) {
    // Zero and negative values show as 00:00 and do not reach timeText.
    return seconds < 1 ? "00:00" : HomeActivityTimeView::timeText(seconds);
}

// Sets the start state of the entrance: dimming layer and panel transparent, panel and gift
// shifted by kStartOffset. layoutSubviews animates from here to the resting place.
void HomeVideoActivityView::setupUI() {
    topView->setBackgroundColor(WidgetStyle::hexColor("000000", 0.5));
    topView->setAlpha(0);
    contentView->setBackgroundColor(gfx::colors::clear);
    contentView->setClipsToBounds(true);
    contentView->setAlpha(0);
    bgImageView->setContentMode(ui::ContentMode::scaleToFill);

    tableview->setBackgroundColor(gfx::colors::clear);
    tableview->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    tableview->setShowsVerticalScrollIndicator(false);
    tableview->setShowsHorizontalScrollIndicator(false);
    tableview->setTableFooterView(ui::make<ui::View>());
    tableview->registerClass<VideoActivityCell>(VideoActivityHelp::kCellIdentifier);
    tableview->setDataSource(logic);
    tableview->setDelegate(logic);

    LabelExtension::setLocalizableKey(*tipLab, "Activity_Tip");
    tipLab->setNumberOfLines(2);
    tipLab->setAdjustsFontSizeToFitWidth(true);
    // This call gets the styling but no text, so the tip's text has to be set before it.
    LabelExtension::setLineSpacingText(*tipLab, 4, 0, WidgetStyle::appFont(18), gfx::colors::white,
                                       gfx::TextAlignment::center);

    closeButton->setImage(ui::imageNamed("Subscribe_Close"));
    closeButton->setAlpha(0.5);
    ButtonExtension::setEnlarge(*closeButton, 20);
    closeButton->addAction([this](ui::Control&) { closeClick(); }, ui::ControlEvents::touchUpInside);

    addSubview(topView);
    addSubview(contentView);
    // The gift is a sibling above the panel, not its child: it starts 75 points over the panel's
    // top edge, and the panel clips its contents.
    addSubview(giftImageView);
    contentView->addSubview(bgImageView);
    contentView->addSubview(tableview);
    contentView->addSubview(timeViewBG);
    contentView->addSubview(tipLab);
    contentView->addSubview(closeButton);
    contentView->setTransform(gfx::AffineTransform::translation(0, kStartOffset));
    giftImageView->setTransform(gfx::AffineTransform::translation(0, kStartOffset));
}

void HomeVideoActivityView::makeConstraints() {
    const gfx::Size screen = ui::Screen::size();
    const bool tall = screen.height >= 812;
    topView->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
    contentView->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(*this);
        make.top().equalTo(*this).offset(contentTop(screen.width, screen.height, isChinaCountry()));
    });
    giftImageView->makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(*this);
        make.top().equalTo(contentView->top()).offset(-75);
    });
    bgImageView->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*contentView); });
    // Tip, countdown and table hang one below the other, so a longer tip pushes the rest down.
    // With a tip 50 high the countdown starts at 109 + 50 + 5 = 164 and the table at 164 + 27 + 21
    // = 212.
    tipLab->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*contentView).offset(109);
        make.left().equalTo(*contentView).offset(30);
        make.right().equalTo(*contentView).offset(-30);
    });
    timeViewBG->makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(*contentView);
        make.top().equalTo(tipLab->bottom()).offset(5);
        make.size().equalTo(gfx::Size{90, 27});
    });
    tableview->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(*contentView);
        make.top().equalTo(timeViewBG->bottom()).offset(21);
        make.bottom().equalTo(*contentView).offset(tall ? -81 : -61);
    });
    closeButton->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*contentView).offset(27);
        make.left().equalTo(*contentView).offset(18);
        make.size().equalTo(gfx::Size{20, 20});
    });
}

void HomeVideoActivityView::layoutSubviews() {
    if (isShow || entry_) {
        return;
    }
    // Posted so that the first layout is done with the start state before the animation leaves it.
    // entry_ bars a second post while this one waits, isShow after it has run.
    entry_ = foundation::RunLoop::main().post([this] {
        isShow = true;
        ui::View::animate(kAnimationDuration, [this] {
            topView->setAlpha(1);
            contentView->setAlpha(1);
            contentView->setTransform(gfx::AffineTransform::identity());
            giftImageView->setTransform(gfx::AffineTransform::identity());
        });
    });
}

// Keeps the badge weakly as the target for dismiss and copies its time at once. Passing none drops
// the target but leaves the text as it was.
void HomeVideoActivityView::setTimeView(const std::shared_ptr<HomeActivityTimeView>& badge) {
    timeView_ = badge;
    if (badge) {
        timeViewBG->timeLab->setText(countdownText(badge->surplusTime));
    }
}

void HomeVideoActivityView::setCountdown(HomeActivityTimeView& timeView) {
    timeViewBG->timeLab->setText(countdownText(timeView.surplusTime));
}

void HomeVideoActivityView::closeClick() {
    foundation::NotificationCenter::defaultCenter().post(kCloseNotification);
    // The cards log this same event on a tap; 4 is none of the objects entryForRow gives, so
    // closing can be told apart.
    logOperationEvent("c000_ad_unlock_pop", {}, {}, RewardADManager::shared().activityShowType, {},
                      authorizationStatusText(), "4");
    tapClick();
}

void HomeVideoActivityView::tapClick() {
    if (isRemove) {
        return;
    }
    // Set before the animation starts, so a second call cannot start another removal.
    isRemove = true;
    dismiss();
}

// Shrinks the panel onto the badge, or just fades it in place when the badge is gone. The
// completion holds the view by a shared pointer, so it lives until it has been taken out of its
// parent.
void HomeVideoActivityView::dismiss() {
    topView->setHidden(true);
    const auto badge = timeView_.lock();
    const auto self = std::static_pointer_cast<HomeVideoActivityView>(sharedView());
    ui::View::animate(
        kAnimationDuration,
        [&] {
            if (badge) {
                badge->setAlpha(1);
                const gfx::Rect frame = badge->frame();
                contentView->remakeConstraints([&](ConstraintMaker& make) {
                    // The badge's frame serves as offsets inside this view, which fits when the
                    // badge's parent and this view share an origin.
                    make.top().equalTo(*this).offset(frame.minY());
                    make.left().equalTo(*this).offset(frame.minX());
                    make.size().equalTo(frame.size);
                });
            }
            giftImageView->setTransform(gfx::AffineTransform::scale(0.1, 0.1));
            giftImageView->setAlpha(0);
            // Laying out inside the block makes the new constraints part of the animation;
            // otherwise the panel would jump at the next layout.
            layoutIfNeeded();
            contentView->setAlpha(0);
        },
        [self, badge](bool) {
            if (badge) {
                // The badge takes touches again only when the animation has ended.
                badge->setUserInteractionEnabled(true);
            }
            self->removeFromSuperview();
        });
}
