/*
 * Builds a modal alert or action sheet with a title, a message and buttons for its actions.
 * loadView creates the views from the actions present at that time, ContentView calls back into
 * layoutContent for the frames, and buttons, keys and taps on a sheet's dimming all end in
 * chooseAction. That method dismisses first and performs the action once the dismissal completes.
 * Actions and the preferred action therefore belong before the view loads, as the buttons are made
 * and styled only there.
 */
#include "platform/ui/AlertController.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/foundation/DeviceInfo.h"
#include "platform/graphics/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

constexpr gfx::Color kDimming{0, 0, 0, 0.4};
constexpr gfx::Color kPanel{0.97, 0.97, 0.97, 1};
constexpr gfx::Color kSeparator{0.78, 0.78, 0.8, 1};
constexpr gfx::Color kBlue{0, 122.0 / 255, 1, 1};
constexpr gfx::Color kRed{1, 59.0 / 255, 48.0 / 255, 1};
constexpr gfx::Color kGrey{0.6, 0.6, 0.6, 1};
constexpr gfx::Color kPressed{0.85, 0.85, 0.87, 1};
constexpr double kSheetButtonHeight = 57;
constexpr double kSheetMargin = 8;

bool isTablet() {
    return foundation::DeviceInfo::current().model() == "iPad";
}

// Fades the alert in (its panel settling from a little larger) and out again.
class AlertAnimator final : public AnimatedTransitioning {
public:
    AlertAnimator(bool presenting, bool sheet, std::shared_ptr<View> panel)
        : presenting_(presenting), sheet_(sheet), panel_(std::move(panel)) {}

    [[nodiscard]] double transitionDuration(const TransitionContext*) const override {
        return AlertController::kFadeDuration;
    }

    void animateTransition(TransitionContext& context) override {
        const double duration = transitionDuration(&context);
        if (presenting_) {
            auto to = context.toView();
            to->setFrame(context.finalFrameForViewController(context.toViewController()));
            to->setAlpha(0);
            context.containerView().addSubview(to);
            // Lays the content out while the panel has no transform yet, so layoutContent sets its
            // frame before the scale is applied.
            to->layoutIfNeeded();
            if (panel_ && !sheet_) {
                panel_->setTransform(gfx::AffineTransform::scale(1.2, 1.2));
            }
            // The first block holds a local pointer by reference, so it has to run before this
            // method returns; the completion holds only the context, which has to live until the
            // animation ends.
            View::animate(
                duration, 0, AnimationOptions::curveEaseOut,
                [&] {
                    to->setAlpha(1);
                    if (panel_) {
                        panel_->setTransform(gfx::AffineTransform());
                    }
                },
                [&context](bool) { context.completeTransition(true); });
        } else {
            auto from = context.fromView();
            View::animate(
                duration, 0, AnimationOptions::curveEaseIn, [&] { from->setAlpha(0); },
                [&context](bool) { context.completeTransition(true); });
        }
    }

private:
    bool presenting_;
    bool sheet_;
    std::shared_ptr<View> panel_;
};

}  // namespace

// The alert's root view: it lays the panel out and takes the keyboard while the alert is up.
class AlertController::ContentView final : public View {
public:
    // Holds the controller weakly, since the controller owns this view and a strong pointer would
    // keep both alive. weak_from_this needs a controller already held by a shared_ptr, so this
    // cannot run in the controller's constructor.
    explicit ContentView(AlertController* owner) : View(Screen::bounds()), owner_(owner->weak_from_this()) {}

    void layoutSubviews() override {
        if (auto c = controller()) {
            c->layoutContent();
        }
    }
    [[nodiscard]] bool canBecomeFirstResponder() const override { return true; }
    bool keyDown(const KeyEvent& event) override {
        auto c = controller();
        return c && c->handleKey(event.key);
    }

private:
    [[nodiscard]] std::shared_ptr<AlertController> controller() const {
        // The constructor accepts only an AlertController, so the static cast from Responder
        // holds. Null once the controller is gone.
        return std::static_pointer_cast<AlertController>(owner_.lock());
    }
    std::weak_ptr<Responder> owner_;
};

AlertController::AlertController(std::optional<std::string> title,
                                 std::optional<std::string> message,
                                 AlertControllerStyle style)
    : style_(style), title_(std::move(title)), message_(std::move(message)) {
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
    if (title_) {
        setTitle(*title_);
    }
}

std::shared_ptr<AlertController> AlertController::make(std::optional<std::string> title,
                                                       std::optional<std::string> message,
                                                       AlertControllerStyle style) {
    return ui::make<AlertController>(std::move(title), std::move(message), style);
}

// Before the view loads there is no label and the text is only stored for loadView. Clearing the
// message later leaves an empty label in place.
void AlertController::setMessage(std::optional<std::string> message) {
    message_ = std::move(message);
    if (messageLabel_) {
        messageLabel_->setText(message_.value_or(""));
        viewIfLoaded()->setNeedsLayout();
    }
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
    if (!action) {
        return;
    }
    // cancelAction() returns the first match, and the button order, Escape and the sheet's cancel
    // panel rely on there being just one.
    if (action->style() == AlertActionStyle::cancel && cancelAction()) {
        std::fprintf(stderr, "[ui] an alert takes one cancel action; \"%s\" refused\n",
                     action->title().c_str());
        return;
    }
    actions_.push_back(std::move(action));
}

// Compared by pointer, so the action has to be added first; one that was not is ignored. Null
// clears the choice.
void AlertController::setPreferredAction(std::shared_ptr<AlertAction> action) {
    if (action && std::find(actions_.begin(), actions_.end(), action) == actions_.end()) {
        return;
    }
    preferred_ = std::move(action);
}

std::shared_ptr<AlertAction> AlertController::cancelAction() const {
    for (const auto& a : actions_) {
        if (a->style() == AlertActionStyle::cancel) {
            return a;
        }
    }
    return nullptr;
}

// Gives the order of the buttons on screen. An alert with two actions puts cancel first, on the
// left: OK, Cancel becomes Cancel, OK. Otherwise cancel goes last: A, Cancel, B becomes A, B,
// Cancel. The rest keep the order they were added in.
std::vector<std::shared_ptr<AlertAction>> AlertController::orderedActions() const {
    std::vector<std::shared_ptr<AlertAction>> out;
    auto cancel = cancelAction();
    const bool sideBySide = style_ == AlertControllerStyle::alert && actions_.size() == 2;
    if (cancel && sideBySide) {
        out.push_back(cancel);
    }
    for (const auto& a : actions_) {
        if (a != cancel) {
            out.push_back(a);
        }
    }
    if (cancel && !sideBySide) {
        out.push_back(cancel);
    }
    return out;
}

std::shared_ptr<Button> AlertController::buttonForAction(const AlertAction& action) const {
    for (const auto& [a, b] : buttons_) {
        if (a.get() == &action) {
            return b;
        }
    }
    return nullptr;
}

void AlertController::loadView() {
    auto root = ui::make<ContentView>(this);
    dimming_ = ui::make<View>();
    dimming_->setBackgroundColor(kDimming);
    root->addSubview(dimming_);
    panel_ = ui::make<View>();
    panel_->setBackgroundColor(kPanel);
    panel_->layer().setCornerRadius(14);
    panel_->setClipsToBounds(true);
    panel_->setAccessibilityIdentifier("alert.panel");
    root->addSubview(panel_);
    // Only nullopt goes without a label; an empty title still makes one and counts as text in
    // layoutContent.
    if (title_) {
        titleLabel_ = ui::make<Label>();
        titleLabel_->setText(*title_);
        titleLabel_->setFont(gfx::Font::system(17, gfx::Font::Weight::semibold));
        titleLabel_->setNumberOfLines(0);
        titleLabel_->setTextAlignment(gfx::TextAlignment::center);
        panel_->addSubview(titleLabel_);
    }
    if (message_) {
        messageLabel_ = ui::make<Label>();
        messageLabel_->setText(*message_);
        messageLabel_->setFont(gfx::Font::system(13));
        messageLabel_->setNumberOfLines(0);
        messageLabel_->setTextAlignment(gfx::TextAlignment::center);
        panel_->addSubview(messageLabel_);
    }
    const bool sheet = style_ == AlertControllerStyle::actionSheet;
    auto cancel = cancelAction();
    // Cancel sits in a panel of its own below the sheet, except in a popover. There cancelPanel_
    // stays null, which tells the loop below to skip the cancel button.
    if (sheet && cancel && !(isTablet() && popoverSourceView())) {
        cancelPanel_ = ui::make<View>();
        cancelPanel_->setBackgroundColor(kPanel);
        cancelPanel_->layer().setCornerRadius(14);
        cancelPanel_->setClipsToBounds(true);
        root->addSubview(cancelPanel_);
    }
    // The closures are held by views that this controller owns, so a strong pointer would form a
    // cycle and keep the alert alive.
    std::weak_ptr<Responder> weak = weak_from_this();
    for (const auto& action : orderedActions()) {
        if (sheet && action == cancel && !cancelPanel_) {
            continue;  // a popover's cancel is a tap outside
        }
        auto button = ui::make<Button>();
        button->setTitle(action->title());
        const gfx::Color color = action->style() == AlertActionStyle::destructive ? kRed : kBlue;
        button->setTitleColor(color);
        button->setTitleColor(kGrey, ControlState::disabled);
        button->setBackgroundImage(gfx::Image::filled(kPressed, {1, 1}), ControlState::highlighted);
        const bool bold = action->style() == AlertActionStyle::cancel || action == preferred_;
        button->titleLabel()->setFont(gfx::Font::system(
            sheet ? 20 : 17, bold ? gfx::Font::Weight::semibold : gfx::Font::Weight::regular));
        button->setEnabled(action->isEnabled());
        button->setAccessibilityIdentifier("alert.action." + action->title());
        std::weak_ptr<AlertAction> weakAction = action;
        button->addAction(
            [weak, weakAction](Control&) {
                auto self = std::static_pointer_cast<AlertController>(weak.lock());
                if (auto a = weakAction.lock(); self && a) {
                    self->chooseAction(a);
                }
            },
            ControlEvents::touchUpInside);
        if (sheet && action == cancel) {
            cancelPanel_->addSubview(button);
        } else {
            panel_->addSubview(button);
        }
        buttons_.emplace_back(action, button);
    }
    // A tap on the dimmed screen above a sheet is its cancel.
    if (sheet) {
        auto tap = ui::make<TapGestureRecognizer>([weak](GestureRecognizer&) {
            auto self = std::static_pointer_cast<AlertController>(weak.lock());
            if (!self) {
                return;
            }
            if (auto c = self->cancelAction()) {
                self->chooseAction(c);
            }
        });
        dimming_->addGestureRecognizer(tap);
    }
    setView(root);
}

void AlertController::layoutContent() {
    const auto& root = viewIfLoaded();
    if (!root) {
        return;
    }
    // Separators are made anew on each layout pass; without removing the old ones they would pile
    // up in the panel.
    for (auto& s : separators_) {
        s->removeFromSuperview();
    }
    separators_.clear();
    const auto addSeparator = [this](View& in, const gfx::Rect& frame) {
        auto s = ui::make<View>(frame);
        s->setBackgroundColor(kSeparator);
        in.addSubview(s);
        separators_.push_back(s);
    };
    const gfx::Rect b = root->bounds();
    dimming_->setFrame(b);
    const bool sheet = style_ == AlertControllerStyle::actionSheet;
    // The same test as in loadView, where it decides whether cancelPanel_ exists; the two have to
    // agree.
    const bool popover = sheet && isTablet() && popoverSourceView();
    dimming_->setBackgroundColor(popover ? gfx::colors::clear : kDimming);
    const gfx::EdgeInsets safe = root->window() ? root->window()->screenSafeAreaInsets() : gfx::EdgeInsets{};
    const double width =
        sheet ? (popover ? 320 : std::min(b.width() - 2 * kSheetMargin, 500.0)) : kAlertWidth;
    const double inner = width - 32;
    // A quarter of the largest double: in effect no limit, yet finite and with room for sums
    // during measuring.
    constexpr double kUnbounded = std::numeric_limits<double>::max() / 4;

    // The next free edge, moving down as rows are placed. With a 20 point title and a 16 point
    // message, an alert's text block ends at 20 + 20 + 4 + 16 + 20 = 80. Without text the buttons
    // start at the top edge.
    double y = 0;
    const bool hasText = titleLabel_ || messageLabel_;
    if (hasText) {
        y = sheet ? 14 : 20;
        if (titleLabel_) {
            const double h = titleLabel_->sizeThatFits({inner, kUnbounded}).height;
            titleLabel_->setFrame(gfx::Rect(16, y, inner, h));
            y += h;
        }
        if (messageLabel_) {
            if (titleLabel_) {
                y += 4;
            }
            const double h = messageLabel_->sizeThatFits({inner, kUnbounded}).height;
            messageLabel_->setFrame(gfx::Rect(16, y, inner, h));
            y += h;
        }
        y += sheet ? 14 : 20;
    }
    const double rowHeight = sheet ? kSheetButtonHeight : kButtonHeight;
    std::vector<std::shared_ptr<Button>> inPanel;
    std::shared_ptr<Button> cancelButton;
    for (const auto& [action, button] : buttons_) {
        if (cancelPanel_ && button->superview() == cancelPanel_.get()) {
            cancelButton = button;
        } else {
            inPanel.push_back(button);
        }
    }
    // The side-by-side case of orderedActions, so the first button is the left one. The upright
    // line is added after the buttons so that it lies on top of them.
    if (!sheet && inPanel.size() == 2) {
        addSeparator(*panel_, gfx::Rect(0, y, width, 0.5));
        inPanel[0]->setFrame(gfx::Rect(0, y + 0.5, width / 2, rowHeight));
        inPanel[1]->setFrame(gfx::Rect(width / 2, y + 0.5, width / 2, rowHeight));
        addSeparator(*panel_, gfx::Rect(width / 2 - 0.25, y + 0.5, 0.5, rowHeight));
        y += rowHeight + 0.5;
    } else {
        for (std::size_t i = 0; i < inPanel.size(); ++i) {
            // The first row has a line above it only if there is text. In a sheet, three rows
            // under a 48 point text block end at 48 + 3 * 57.5 = 220.5; without text they end at 3
            // * 57 + 2 * 0.5 = 172.
            if (hasText || i > 0) {
                addSeparator(*panel_, gfx::Rect(0, y, width, 0.5));
                y += 0.5;
            }
            inPanel[i]->setFrame(gfx::Rect(0, y, width, rowHeight));
            y += rowHeight;
        }
    }
    const double panelHeight = y;
    if (!sheet) {
        panel_->setFrame(
            gfx::Rect((b.width() - width) / 2, (b.height() - panelHeight) / 2, width, panelHeight));
        return;
    }
    if (popover) {
        auto source = popoverSourceView();
        const gfx::Rect anchor = source->convertRect(source->bounds(), root.get());
        // Centered on the source, then kept 8 points from the sides: in a 768 point wide root a
        // source at 700 gives 540, clamped to 768 - 320 - 8 = 440. The inner max keeps the upper
        // bound from falling below the lower one in a narrow root, which std::clamp does not
        // allow.
        double x = std::clamp(anchor.midX() - width / 2, kSheetMargin,
                              std::max(kSheetMargin, b.width() - width - kSheetMargin));
        double top = anchor.maxY() + kSheetMargin;
        if (top + panelHeight > b.height() - safe.bottom) {
            top = std::max(safe.top, anchor.minY() - kSheetMargin - panelHeight);
        }
        panel_->setFrame(gfx::Rect(x, top, width, panelHeight));
        return;
    }
    // With a height of 812 and a bottom inset of 34 this is 778: cancel takes 721 to 778, and the
    // main panel ends 8 points above it, at 713.
    double bottom = b.height() - std::max(safe.bottom, kSheetMargin);
    const double x = (b.width() - width) / 2;
    if (cancelPanel_ && cancelButton) {
        cancelPanel_->setFrame(gfx::Rect(x, bottom - rowHeight, width, rowHeight));
        cancelButton->setFrame(gfx::Rect(0, 0, width, rowHeight));
        bottom -= rowHeight + kSheetMargin;
    }
    panel_->setFrame(gfx::Rect(x, bottom - panelHeight, width, panelHeight));
}

void AlertController::viewDidAppear(bool) {
    // Key events come in through ContentView::keyDown, so the view asks to be first responder once
    // it is on screen.
    if (const auto& v = viewIfLoaded()) {
        v->becomeFirstResponder();
    }
}

bool AlertController::handleKey(int key) {
    if (key == KeyEvent::kEscape) {
        if (auto c = cancelAction()) {
            chooseAction(c);
            return true;
        }
        return false;
    }
    if (key == KeyEvent::kReturn) {
        // Return picks the preferred action, or else the default-style action if there is exactly
        // one; with two the key is left unhandled. A disabled action still uses up the key, though
        // chooseAction then does nothing.
        auto chosen = preferred_;
        if (!chosen) {
            std::vector<std::shared_ptr<AlertAction>> defaults;
            std::copy_if(actions_.begin(), actions_.end(), std::back_inserter(defaults),
                         [](const auto& a) { return a->style() == AlertActionStyle::defaultStyle; });
            if (defaults.size() == 1) {
                chosen = defaults.front();
            }
        }
        if (chosen) {
            chooseAction(chosen);
            return true;
        }
    }
    return false;
}

void AlertController::chooseAction(const std::shared_ptr<AlertAction>& action) {
    // choosing_ stops a second tap or key during the dismissal from running another action. The
    // enabled state is checked here too because keys and the tap on the dimming do not go through
    // a button.
    if (!action || !action->isEnabled() || choosing_) {
        return;
    }
    choosing_ = true;
    // The strong pointer in the completion keeps the controller alive through the dismissal. The
    // flag is cleared before perform(), so a handler that shows the same alert again can have its
    // actions chosen.
    auto keep = sharedController();
    dismissViewController(true, [keep, action] {
        std::static_pointer_cast<AlertController>(keep)->choosing_ = false;
        action->perform();
    });
}

std::shared_ptr<AnimatedTransitioning> AlertController::presentationAnimator(bool presenting) {
    // loadView creates panel_, so the view has to be loaded before the pointer is handed to the
    // animator.
    loadViewIfNeeded();
    return std::make_shared<AlertAnimator>(presenting, style_ == AlertControllerStyle::actionSheet, panel_);
}

}  // namespace ui
