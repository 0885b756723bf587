/*
 * Holds a list of child controllers and shows the view of the one at selected_ above a bar of
 * buttons. Changing the list or the index goes through installSelectedView, which puts the view in
 * place, and rebuildBar, which makes the buttons anew; a button's action leads back to
 * setSelectedIndex. The controller runs its children's appearance calls itself, and only while its
 * own view is in a window and has appeared.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {
constexpr gfx::Color kBarColor{0.97, 0.97, 0.97, 1};
constexpr gfx::Color kSelected{0, 122.0 / 255, 1, 1};
constexpr gfx::Color kUnselected{0.55, 0.55, 0.57, 1};
}  // namespace

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    return selected_ < tabs_.size() ? tabs_[selected_] : nullptr;
}

// Just the selected child is reported; the other tabs have no view on show.
std::vector<ViewController*> TabBarController::childrenForAppearance() const {
    if (auto s = selectedViewController()) {
        return {s.get()};
    }
    return {};
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
    // Keeps this controller alive while the children's callbacks run.
    auto keep = sharedController();
    auto old = selectedViewController();
    const bool onScreen =
        isViewLoaded() && viewIfLoaded()->window() && appearanceState() == AppearanceState::appeared;
    for (auto& c : tabs_) {
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
            if (c == old && onScreen) {
                // The begin call comes before the view leaves its superview and the end call after
                // it.
                c->beginAppearance(false, false, true);
            }
            c->willMoveToParentViewController(nullptr);
            if (c->isViewLoaded()) {
                c->viewIfLoaded()->removeFromSuperview();
            }
            if (c == old && onScreen) {
                c->endAppearance(true);
            }
            c->removeFromParentViewController();
        }
    }
    tabs_.clear();
    for (auto& c : controllers) {
        // Null entries and repeats are dropped, and a controller that is already a child is not
        // added a second time.
        if (c && std::find(tabs_.begin(), tabs_.end(), c) == tabs_.end()) {
            if (c->parentViewController() != this) {
                addChildViewController(c);
                c->didMoveToParentViewController(this);
            }
            tabs_.push_back(c);
        }
    }
    // The index is kept, not the controller, and is clamped to the new list: with index 2 and two
    // new tabs it becomes 1, and with no tabs 0.
    selected_ = std::min(selected_, tabs_.empty() ? 0 : tabs_.size() - 1);
    rebuildBar();
    auto now = selectedViewController();
    if (onScreen && now && now != old) {
        now->beginAppearance(true, false, true);
        installSelectedView();
        now->endAppearance(true);
    } else if (isViewLoaded()) {
        installSelectedView();
    }
}

void TabBarController::setSelectedIndex(std::size_t index) {
    if (index >= tabs_.size() || index == selected_) {
        return;
    }
    auto keep = sharedController();
    auto old = selectedViewController();
    auto next = tabs_[index];
    const bool onScreen =
        isViewLoaded() && viewIfLoaded()->window() && appearanceState() == AppearanceState::appeared;
    if (onScreen) {
        old->beginAppearance(false, false, true);
        next->beginAppearance(true, false, true);
    }
    // installSelectedView and rebuildBar both read selected_, so it changes before they run.
    selected_ = index;
    if (old && old->isViewLoaded()) {
        old->viewIfLoaded()->removeFromSuperview();
    }
    installSelectedView();
    rebuildBar();
    if (onScreen) {
        if (Window* w = viewIfLoaded()->window()) {
            // Layout is forced here so that the new view has its final frames before its
            // appearance ends.
            w->layoutIfNeeded();
        }
        old->endAppearance(true);
        next->endAppearance(true);
        Application::shared().updateStatusBarAppearance();
    }
}

void TabBarController::setTabBarHidden(bool hidden) {
    // Before the view is loaded the wish is only stored; loadView applies it to the new bar.
    barHidden_ = hidden;
    if (bar_) {
        bar_->setHidden(hidden);
        viewIfLoaded()->setNeedsLayout();
    }
}

void TabBarController::loadView() {
    auto root = make<View>(Screen::bounds());
    root->setBackgroundColor(gfx::colors::white);
    bar_ = make<View>();
    bar_->setBackgroundColor(kBarColor);
    bar_->setHidden(barHidden_);
    root->addSubview(bar_);
    // The view must be set before rebuildBar, which marks the loaded view for layout and would
    // otherwise dereference null.
    setView(root);
    rebuildBar();
}

gfx::Rect TabBarController::contentFrame() const {
    const auto& v = viewIfLoaded();
    if (!v) {
        return Screen::bounds();
    }
    const gfx::Rect b = v->bounds();
    if (barHidden_ || !bar_) {
        return b;
    }
    // The content ends where the bar starts, so this depends on the bar's frame being up to date.
    return gfx::Rect(0, 0, b.width(), std::max(0.0, bar_->frame().y()));
}

void TabBarController::ownedViewWillLayoutSubviews() {
    if (const auto& v = viewIfLoaded(); v && bar_) {
        const double bottom = v->window() ? v->safeAreaInsets().bottom : 0;
        const gfx::Rect b = v->bounds();
        // The bar reaches down through the safe area while its buttons keep to the top 49 points.
        // In a view 800 high with a bottom inset of 34 the bar is 83 high and starts at 717, which
        // is also the content's height.
        const double h = kBarHeight + bottom;
        bar_->setFrame(gfx::Rect(0, b.height() - h, b.width(), h));
        const double w = buttons_.empty() ? 0 : b.width() / static_cast<double>(buttons_.size());
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            buttons_[i]->setFrame(gfx::Rect(w * static_cast<double>(i), 0, w, kBarHeight));
        }
        // Runs after the bar has its frame, since contentFrame reads it.
        installSelectedView();
    }
    ViewController::ownedViewWillLayoutSubviews();
}

void TabBarController::installSelectedView() {
    const auto& v = viewIfLoaded();
    auto s = selectedViewController();
    if (!v || !s) {
        return;
    }
    const auto& sv = s->view();
    sv->setAutoresizingMask(AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight);
    // The view is inserted once, below the bar, so the bar stays in front; later calls just renew
    // its frame.
    if (sv->superview() != v.get()) {
        v->insertSubviewBelow(sv, bar_.get());
    }
    sv->setFrame(contentFrame());
}

void TabBarController::rebuildBar() {
    if (!bar_) {
        return;
    }
    for (auto& b : buttons_) {
        b->removeFromSuperview();
    }
    buttons_.clear();
    // The controller owns the buttons and they own their actions, so a strong pointer here would
    // form a cycle and keep all of them alive.
    std::weak_ptr<Responder> weak = weak_from_this();
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        auto button = make<Button>();
        button->setTitle(tabs_[i]->title().empty() ? "Tab " + std::to_string(i + 1) : tabs_[i]->title());
        button->setTitleColor(i == selected_ ? kSelected : kUnselected);
        // Each action captures its index by value, which is why the buttons are made anew when the
        // list changes.
        button->addAction(
            [weak, i](Control&) {
                if (auto self = std::static_pointer_cast<TabBarController>(weak.lock())) {
                    self->setSelectedIndex(i);
                }
            },
            ControlEvents::touchUpInside);
        bar_->addSubview(button);
        buttons_.push_back(button);
    }
    viewIfLoaded()->setNeedsLayout();
}

}  // namespace ui
