/*
 * Builds and runs the shared frame of a remote list screen through static functions that keep no
 * state. buildFile makes the view tree and hands back the views with three constraints; the other
 * functions take those constraints by reference and move the frame by changing their constants.
 * The failed strip's bottom is tied to the table's top, so changing the table's top constant moves
 * both. That same constant records whether the strip is showing, and uncoverFailed and coverFailed
 * read it before sliding.
 */
#include "Classes/Common/UI/Widget/RemoteListFrame.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "core/AppSettings.h"
#include "core/Reachability.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kNaviHeight = 44;
// Compared with the full screen height in prepare: a height of 812 or more takes the 44-point
// padding, while 811 still takes 20.
constexpr double kTallScreen = 812;

// Lays the root view out again, while it lives, as a slide's animation step.
void layOut(const std::weak_ptr<ui::View>& root) {
    // The animations hold the root weakly, so a slide doesn't keep a closed screen's views alive;
    // if the root has gone, the step does nothing.
    if (const auto view = root.lock()) {
        view->layoutIfNeeded();
    }
}

}  // namespace

// Views are added from back to front, and each is added to its parent before its constraints are
// made, since those refer to the parent or to a sibling. Nothing is connected to an outlet or
// added as a top-level object here; that is left to the caller, which gets the views back in the
// result.
RemoteListFrame::Views RemoteListFrame::buildFile(ui::InterfaceFileBuilder& file, const char* titleKey) {
    Views views;
    auto root = file.make<ui::View>(ui::Screen::bounds());
    root->setBackgroundColor(WidgetStyle::hexColor("1D244B"));

    auto background = file.make<ui::ImageView>();
    background->setImage(ui::imageNamed("bg"));
    background->setContentMode(ui::ContentMode::scaleAspectFill);
    root->addSubview(background);
    background->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*root); });

    auto padding = file.make<ui::View>();
    root->addSubview(padding);
    padding->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*root);
        // Kept in the result because 20 is only the starting height; prepare sets it again for the
        // actual screen.
        views.paddingHeight = make.height().equalTo(20);
    });

    auto navi = file.make<ui::View>();
    root->addSubview(navi);
    navi->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(padding->bottom());
        make.left().right().equalTo(*root);
        make.height().equalTo(kNaviHeight);
    });
    auto back = file.make<ui::Button>();
    back->setImage(ui::imageNamed("nav_back"), ui::ControlState::normal);
    navi->addSubview(back);
    back->makeConstraints([&](ConstraintMaker& make) {
        make.left().top().bottom().equalTo(*navi);
        make.width().equalTo(kNaviHeight);
    });
    auto title = file.make<ui::Label>();
    title->setTextColor(gfx::colors::white);
    title->setFont(WidgetStyle::appFont(18));
    title->setTextAlignment(gfx::TextAlignment::center);
    title->setText(localizedString(titleKey));
    navi->addSubview(title);
    title->makeConstraints([&](ConstraintMaker& make) { make.center().equalTo(*navi); });

    // Clips the failed strip, which waits above the table's top until the table slides down.
    auto container = file.make<ui::View>();
    container->setClipsToBounds(true);
    root->addSubview(container);
    container->makeConstraints([&](ConstraintMaker& make) {
        // Starts with a gap of 10 below the bar, which prepare closes to 0. The container's bottom
        // is pinned to the root, so closing the gap makes the container taller rather than moving
        // it.
        views.spaceHeight = make.top().equalTo(navi->bottom()).offset(10);
        make.left().right().bottom().equalTo(*root);
    });

    auto loading = file.make<ui::Label>();
    loading->setTextColor(gfx::colors::white.withAlpha(0.6));
    loading->setFont(WidgetStyle::appFont(15));
    loading->setTextAlignment(gfx::TextAlignment::center);
    loading->setText(localizedString("Loading_Slogan"));
    container->addSubview(loading);
    loading->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(*container);
        make.top().equalTo(*container).offset(120);
    });

    // Added after the placeholder and so in front of it; with a clear background, the placeholder
    // can show through wherever no row covers it.
    auto table = file.make<ui::TableView>();
    table->setBackgroundColor(gfx::colors::clear);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    table->setShowsVerticalScrollIndicator(false);
    container->addSubview(table);
    table->makeConstraints([&](ConstraintMaker& make) {
        // The constant of this constraint is the slide's position: 0 puts the table at the
        // container's top, kFailedViewHeight leaves room for the strip above it.
        views.tableViewTop = make.top().equalTo(*container);
        make.left().right().bottom().equalTo(*container);
    });

    views.root = std::move(root);
    views.padding = std::move(padding);
    views.navi = std::move(navi);
    views.backButton = std::move(back);
    views.titleLabel = std::move(title);
    views.container = std::move(container);
    views.loadingView = std::move(loading);
    views.tableView = std::move(table);
    return views;
}

// Takes the constraints that buildFile returned, so it must run after the frame is built. A screen
// outside a navigation controller skips the bar step and still gets both heights.
void RemoteListFrame::prepare(ui::ViewController& screen,
                              ui::layout::LayoutConstraint& spaceHeight,
                              ui::layout::LayoutConstraint& paddingHeight) {
    if (auto* navigation = screen.navigationController()) {
        navigation->setNavigationBarHidden(true);
    }
    (void)spaceHeight.setConstant(0);
    (void)paddingHeight.setConstant(ui::Screen::size().height >= kTallScreen ? 44 : 20);
}

// Call it once the table is in the container, as the strip is constrained to both. With the
// table's top at 0 the strip lies from -kFailedViewHeight to 0, wholly clipped; with the top at
// kFailedViewHeight it lies from 0 to kFailedViewHeight, in full view.
void RemoteListFrame::placeFailedView(LoadFailedView& strip, ui::View& container, ui::TableView& table) {
    container.addSubview(strip.sharedView());
    strip.makeConstraints([&](ConstraintMaker& make) {
        make.height().equalTo(kFailedViewHeight);
        make.left().right().equalTo(container);
        make.bottom().equalTo(table.top());
    });
}

void RemoteListFrame::uncoverFailed(LoadFailedView* strip,
                                    ui::layout::LayoutConstraint& tableViewTop,
                                    const std::shared_ptr<ui::View>& root) {
    // Done even when the strip is already uncovered, so that a repeated failure brings back the
    // failed look without a second slide. A null strip skips only this step.
    if (strip) {
        strip->showFailed();
    }
    if (tableViewTop.constant() <= 0) {
        (void)tableViewTop.setConstant(kFailedViewHeight);
        // The constant has already changed; running the layout inside the animation is what turns
        // the jump into a slide.
        ui::View::animate(kSlideDuration, [weak = std::weak_ptr<ui::View>(root)] { layOut(weak); });
    }
}

void RemoteListFrame::coverFailed(const std::shared_ptr<LoadFailedView>& strip,
                                  ui::layout::LayoutConstraint& tableViewTop,
                                  const std::shared_ptr<ui::View>& root) {
    // Already covered: return before starting an animation, which also leaves the strip's icon
    // untouched.
    if (tableViewTop.constant() == 0) {
        return;
    }
    (void)tableViewTop.setConstant(0);
    // The icon's animations are removed in the completion, not before, so it keeps turning while
    // the table slides over it. The flag saying whether the slide finished is ignored, so an
    // interrupted slide stops the icon too.
    ui::View::animate(
        kSlideDuration, [weak = std::weak_ptr<ui::View>(root)] { layOut(weak); },
        [weak = std::weak_ptr<LoadFailedView>(strip)](bool) {
            if (const auto band = weak.lock()) {
                if (const auto icon = band->refreshIcon()) {
                    icon->layer().removeAllAnimations();
                }
            }
        });
}

// Reads the status afresh on each call. A probe that can't be made counts as no network.
bool RemoteListFrame::networkReachable() {
    const auto probe = Reachability::reachabilityForInternetConnection();
    return probe && probe->currentReachabilityStatus() != NetworkStatus::NotReachable;
}
