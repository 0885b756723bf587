/*
 * Builds the share sheet, lays it out as a bottom sheet or a tablet popover, and turns whatever
 * closes it into one recorded outcome. loadView() makes the buttons and adds a history record, and
 * layoutSheet() places them when the root view lays out. Taps on a target, on Cancel or on the
 * dimming, the Escape key and a scripted answer all meet in choose(), which accepts the first and
 * passes the result to the handler after the dismissal. The script, the signed-out list and the
 * history belong to the current Environment, not to one sheet. Exclusions have to be set before
 * the view loads.
 */
#include "platform/system/ShareSheet.h"

#include <algorithm>
#include <limits>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

namespace sys {

namespace {

constexpr gfx::Color kDimming{0, 0, 0, 0.35};
constexpr gfx::Color kPanel{0.96, 0.96, 0.97, 1};
constexpr gfx::Color kBlue{0, 122.0 / 255, 1, 1};
constexpr gfx::Color kPressed{0.85, 0.85, 0.87, 1};
constexpr gfx::Color kSeparator{0.78, 0.78, 0.8, 1};
constexpr double kRow = 52;
constexpr double kMargin = 8;

// The order here is the order of the buttons on the sheet and of Record::targets.
constexpr std::string_view kAllTargets[] = {
    ActivityType::message,          ActivityType::mail,        ActivityType::postToFacebook,
    ActivityType::postToTwitter,    ActivityType::postToWeibo, ActivityType::copyToPasteboard,
    ActivityType::saveToCameraRoll, ActivityType::print,       ActivityType::openInIBooks,
};

struct ShareState {
    bool settingsRead = false;
    // Serves one sheet: viewDidAppear() takes it out, so a later sheet waits for a person unless a
    // new outcome is set.
    std::optional<ShareOutcome> scripted;
    double delay = 0;
    std::vector<std::string> signedOut;
    // Only grows between resets. Each sheet remembers its position in it, so removing or
    // reordering entries would send a choice to the wrong record.
    std::vector<ActivityViewController::Record> history;
};

// The settings are read on the first access, before a setter can write its value. A value set in
// code therefore replaces the one from the settings, never the reverse.
ShareState& state() {
    auto& s =
        foundation::Environment::current().shared<ShareState>(+[] { return std::make_unique<ShareState>(); });
    if (!s.settingsRead) {
        s.settingsRead = true;
        const auto& settings = foundation::Bundle::main()->settings();
        if (settings.contains("system") && settings["system"].contains("share") &&
            settings["system"]["share"].is_object()) {
            const auto& share = settings["system"]["share"];
            if (share.contains("signedOut") && share["signedOut"].is_array()) {
                for (const auto& t : share["signedOut"]) {
                    if (t.is_string()) {
                        s.signedOut.push_back(t.get<std::string>());
                    }
                }
            }
            // The one-second default applies when the settings have a share section; without one
            // the delay stays 0 until setScriptedOutcome() changes it.
            s.delay = share.value("delay", 1.0);
            if (share.contains("answer") && share["answer"].is_object()) {
                // An answer without a text activity scripts a Cancel, which choose() reports as
                // not completed whatever "completed" says here.
                ShareOutcome o;
                if (share["answer"].contains("activity") && share["answer"]["activity"].is_string()) {
                    o.activityType = share["answer"]["activity"].get<std::string>();
                }
                o.completed = share["answer"].value("completed", false);
                s.scripted = o;
            }
        }
    }
    return s;
}

bool isTablet() {
    return foundation::DeviceInfo::current().model() == "iPad";
}

// The sheet fades in over the screen and out again.
class SheetAnimator final : public ui::AnimatedTransitioning {
public:
    explicit SheetAnimator(bool presenting) : presenting_(presenting) {}
    // Both animations below write out the same quarter second; change them together.
    [[nodiscard]] double transitionDuration(const ui::TransitionContext*) const override { return 0.25; }
    void animateTransition(ui::TransitionContext& context) override {
        if (presenting_) {
            auto to = context.toView();
            to->setFrame(context.finalFrameForViewController(context.toViewController()));
            to->setAlpha(0);
            context.containerView().addSubview(to);
            // The callback holds the context by reference, so the context has to outlive the fade.
            ui::View::animate(
                0.25, [to] { to->setAlpha(1); }, [&context](bool) { context.completeTransition(true); });
        } else {
            auto from = context.fromView();
            ui::View::animate(
                0.25, [from] { from->setAlpha(0); }, [&context](bool) { context.completeTransition(true); });
        }
    }

private:
    bool presenting_;
};

}  // namespace

// An unknown type comes back unchanged. The result is also part of the buttons' accessibility
// identifiers, as in "share.Copy", so a new wording here renames those too.
std::string activityDisplayName(std::string_view type) {
    if (type == ActivityType::postToFacebook) {
        return "Facebook";
    }
    if (type == ActivityType::postToTwitter) {
        return "Twitter";
    }
    if (type == ActivityType::postToWeibo) {
        return "Weibo";
    }
    if (type == ActivityType::message) {
        return "Messages";
    }
    if (type == ActivityType::mail) {
        return "Mail";
    }
    if (type == ActivityType::copyToPasteboard) {
        return "Copy";
    }
    if (type == ActivityType::saveToCameraRoll) {
        return "Save Image";
    }
    if (type == ActivityType::print) {
        return "Print";
    }
    if (type == ActivityType::openInIBooks) {
        return "Books";
    }
    return std::string(type);
}

// The sheet's root view, which passes layout and the Escape key on to the controller. It holds the
// controller weakly because the controller owns the view, and a strong pointer back would keep
// both alive.
class ActivityViewController::SheetView final : public ui::View {
public:
    // weak_from_this() is empty until a shared_ptr owns the controller, so this view cannot be
    // made from the controller's constructor.
    explicit SheetView(ActivityViewController* owner)
        : ui::View(ui::Screen::bounds()), owner_(owner->weak_from_this()) {}
    void layoutSubviews() override {
        if (auto c = std::static_pointer_cast<ActivityViewController>(owner_.lock())) {
            c->layoutSheet();
        }
    }
    [[nodiscard]] bool canBecomeFirstResponder() const override { return true; }
    bool keyDown(const ui::KeyEvent& event) override {
        auto c = std::static_pointer_cast<ActivityViewController>(owner_.lock());
        if (c && event.key == ui::KeyEvent::kEscape) {
            c->choose(std::nullopt);
            return true;
        }
        return false;
    }

private:
    std::weak_ptr<ui::Responder> owner_;
};

ActivityViewController::ActivityViewController(std::vector<ShareItem> items) : items_(std::move(items)) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The dimming is translucent, so the presenting screen has to stay visible behind the sheet.
    setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
}

// Filters kAllTargets and keeps its order. Saving and printing need at least one item with an
// image: a lone text with copyToPasteboard excluded leaves 9 - 2 - 1 = 6 targets.
std::vector<std::string> ActivityViewController::availableActivityTypes() const {
    const bool hasImage =
        std::any_of(items_.begin(), items_.end(), [](const auto& i) { return i.image.has_value(); });
    std::vector<std::string> out;
    for (std::string_view t : kAllTargets) {
        if (std::find(excluded_.begin(), excluded_.end(), t) != excluded_.end()) {
            continue;
        }
        if ((t == ActivityType::saveToCameraRoll || t == ActivityType::print) && !hasImage) {
            continue;
        }
        out.emplace_back(t);
    }
    return out;
}

// Null for a type the sheet does not offer, and for every type until loadView() has made the
// buttons.
std::shared_ptr<ui::Button> ActivityViewController::buttonForActivity(std::string_view type) const {
    for (const auto& [t, b] : buttons_) {
        if (t == type) {
            return b;
        }
    }
    return nullptr;
}

// Buttons and the history record are fixed here from the exclusions and items of this moment.
// Later changes to the exclusions alter availableActivityTypes() but not the sheet.
void ActivityViewController::loadView() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto root = ui::make<SheetView>(this);
    dimming_ = ui::make<ui::View>();
    // Beside a popover the dimming is clear rather than left out, because it still catches the
    // taps outside the panel that cancel the sheet.
    dimming_->setBackgroundColor(isTablet() && popoverSourceView() ? gfx::colors::clear : kDimming);
    root->addSubview(dimming_);
    panel_ = ui::make<ui::View>();
    panel_->setBackgroundColor(kPanel);
    panel_->layer().setCornerRadius(14);
    panel_->setClipsToBounds(true);
    panel_->setAccessibilityIdentifier("share.panel");
    root->addSubview(panel_);
    header_ = ui::make<ui::Label>();
    header_->setFont(gfx::Font::system(13));
    header_->setTextColor({0.45, 0.45, 0.47, 1});
    header_->setTextAlignment(gfx::TextAlignment::center);
    std::size_t images = 0;
    std::size_t texts = 0;
    // Only the image decides the group, so an address counts as a text: two images and one address
    // give "Share 2 images and 1 text".
    for (const auto& i : items_) {
        (i.image ? images : texts)++;
    }
    std::string what = images ? std::to_string(images) + (images == 1 ? " image" : " images") : "";
    if (texts) {
        what += (what.empty() ? "" : " and ") + std::to_string(texts) + (texts == 1 ? " text" : " texts");
    }
    header_->setText("Share " + what);
    panel_->addSubview(header_);
    // The actions below hold the controller weakly, since it owns the buttons that store them.
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    for (const auto& type : availableActivityTypes()) {
        auto button = ui::make<ui::Button>();
        button->setTitle(activityDisplayName(type));
        button->setTitleColor(kBlue);
        button->titleLabel()->setFont(gfx::Font::system(18));
        button->setBackgroundImage(gfx::Image::filled(kPressed, {1, 1}), ui::ControlState::highlighted);
        button->setAccessibilityIdentifier("share." + activityDisplayName(type));
        button->addAction(
            [weak, type](ui::Control&) {
                if (auto self = std::static_pointer_cast<ActivityViewController>(weak.lock())) {
                    self->choose(type);
                }
            },
            ui::ControlEvents::touchUpInside);
        panel_->addSubview(button);
        buttons_.emplace_back(type, button);
    }
    cancel_ = ui::make<ui::Button>();
    cancel_->setTitle("Cancel");
    cancel_->setTitleColor(kBlue);
    cancel_->titleLabel()->setFont(gfx::Font::system(18, gfx::Font::Weight::semibold));
    cancel_->setBackgroundColor(kPanel);
    cancel_->layer().setCornerRadius(14);
    cancel_->setAccessibilityIdentifier("share.cancel");
    cancel_->addAction(
        [weak](ui::Control&) {
            if (auto self = std::static_pointer_cast<ActivityViewController>(weak.lock())) {
                self->choose(std::nullopt);
            }
        },
        ui::ControlEvents::touchUpInside);
    root->addSubview(cancel_);
    dimming_->addGestureRecognizer(ui::make<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<ActivityViewController>(weak.lock())) {
            self->choose(std::nullopt);
        }
    }));
    setView(root);

    Record record;
    record.items = items_;
    record.targets = availableActivityTypes();
    record.anchored = isTablet() && popoverSourceView() != nullptr;
    state().history.push_back(std::move(record));
    // The record's position plus one, which leaves 0 to mean that no record exists yet.
    record_ = state().history.size();
}

// Stacks the header and rows to find the panel's height, then places panel and Cancel together. It
// does nothing until loadView() has set the root view, because the subviews may not exist before
// that.
void ActivityViewController::layoutSheet() {
    const auto& root = viewIfLoaded();
    if (!root) {
        return;
    }
    const gfx::Rect b = root->bounds();
    dimming_->setFrame(b);
    const gfx::EdgeInsets safe = root->window() ? root->window()->screenSafeAreaInsets() : gfx::EdgeInsets{};
    const bool popover = isTablet() && popoverSourceView();
    // A sheet on a 390-point screen is 390 - 16 = 374 wide; on a 768-point one it stops at 500.
    const double width = popover ? 320 : std::min(b.width() - 2 * kMargin, 500.0);
    double y = 0;
    header_->setFrame(gfx::Rect(16, 0, width - 32, 40));
    y = 40;
    for (auto& [type, button] : buttons_) {
        // Each row takes 52.5 points, a half-point gap and then the button. Seven targets make a
        // panel of 40 + 7 * 52.5 = 407.5.
        button->setFrame(gfx::Rect(0, y + 0.5, width, kRow));
        y += kRow + 0.5;
    }
    const double panelHeight = y;
    const double x = (b.width() - width) / 2;
    if (popover) {
        auto source = popoverSourceView();
        const gfx::Rect anchor = source->convertRect(source->bounds(), root.get());
        // Centred on the source but kept a margin from the edges: on a 768-point screen a source
        // centred at 700 asks for 540 and gets 440. The inner max keeps the upper bound from
        // falling below the lower one, which std::clamp does not allow.
        const double left =
            std::clamp(anchor.midX() - width / 2, kMargin, std::max(kMargin, b.width() - width - kMargin));
        double top = anchor.maxY() + kMargin;
        // The Cancel button counts towards the height. If both do not fit below the source they
        // move above it, with Cancel ending a margin short of the source, but never start above
        // the top safe area.
        if (top + panelHeight + kRow + kMargin > b.height() - safe.bottom) {
            top = std::max(safe.top, anchor.minY() - kMargin - panelHeight - kRow - kMargin);
        }
        panel_->setFrame(gfx::Rect(left, top, width, panelHeight));
        cancel_->setFrame(gfx::Rect(left, top + panelHeight + kMargin, width, kRow));
        return;
    }
    // Worked upwards from the bottom: at height 844 with an inset of 34, Cancel starts at 810 - 52
    // = 758 and a 407.5 panel at 342.5.
    const double bottom = b.height() - std::max(safe.bottom, kMargin);
    cancel_->setFrame(gfx::Rect(x, bottom - kRow, width, kRow));
    panel_->setFrame(gfx::Rect(x, bottom - kRow - kMargin - panelHeight, width, panelHeight));
}

void ActivityViewController::viewDidAppear(bool) {
    if (const auto& v = viewIfLoaded()) {
        // Key events such as Escape reach SheetView::keyDown() through the first responder.
        v->becomeFirstResponder();
    }
    auto& s = state();
    if (s.scripted && !chosen_) {
        // The script is used up when the sheet appears, not when the delay ends, so a person who
        // answers first does not leave it for the next sheet.
        const ShareOutcome outcome = *s.scripted;
        s.scripted.reset();
        std::weak_ptr<ui::Responder> weak = weak_from_this();
        scriptEntry_ = foundation::RunLoop::main().postAfter(s.delay, [weak, outcome] {
            auto self = std::static_pointer_cast<ActivityViewController>(weak.lock());
            if (!self || self->chosen_) {
                return;
            }
            // The scripted answer stands as given, whatever the sign-in state.
            auto& signedOut = state().signedOut;
            // choose() works out completed from the signed-out list, so the list is swapped for
            // one that yields the scripted result and put back afterwards. This works because
            // choose() reads the list before it returns; the handler gets a stored value.
            const auto saved = signedOut;
            signedOut.clear();
            if (outcome.activityType && !outcome.completed) {
                signedOut.push_back(*outcome.activityType);
            }
            self->choose(outcome.activityType);
            signedOut = saved;
        });
    }
}

// The single way out of the sheet. The first call wins and later ones return at once, so a tap
// during the fade cannot report a second outcome.
void ActivityViewController::choose(const std::optional<std::string>& activityType) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (chosen_) {
        return;
    }
    chosen_ = true;
    scriptEntry_.cancel();
    auto& s = state();
    const bool completed =
        activityType && std::find(s.signedOut.begin(), s.signedOut.end(), *activityType) == s.signedOut.end();
    // The check covers a sheet without a record and a history emptied by resetForTesting() while
    // the sheet was up.
    if (record_ > 0 && record_ <= s.history.size()) {
        s.history[record_ - 1].chosen = activityType;
        s.history[record_ - 1].completed = completed;
    }
    auto handler = handler_;
    // Keeps the controller alive until the dismissal has finished and the handler has run.
    auto keep = sharedController();
    dismissViewController(true, [keep, handler, activityType, completed] {
        if (handler) {
            handler(activityType, completed);
        }
    });
}

std::shared_ptr<ui::AnimatedTransitioning> ActivityViewController::presentationAnimator(bool presenting) {
    return std::make_shared<SheetAnimator>(presenting);
}

// Holds one outcome, so a second call before a sheet appears replaces the first. Negative delays
// become 0.
void ActivityViewController::setScriptedOutcome(ShareOutcome outcome, double delaySeconds) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& s = state();
    s.scripted = std::move(outcome);
    s.delay = std::max(0.0, delaySeconds);
}

// A sheet that has already appeared has taken its outcome and still answers itself.
void ActivityViewController::clearScriptedOutcome() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    state().scripted.reset();
}

// Replaces the whole list, including the types read from the settings.
void ActivityViewController::setSignedOutActivityTypes(std::vector<std::string> types) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    state().signedOut = std::move(types);
}

// Refers to the live list, so it changes as sheets are shown; a reference to one record may not
// survive the next sheet.
const std::vector<ActivityViewController::Record>& ActivityViewController::history() {
    return state().history;
}

// Also clears settingsRead, so the next access reads the settings again and brings their script
// and signed-out list back.
void ActivityViewController::resetForTesting() {
    auto& s = state();
    s = ShareState{};
}

}  // namespace sys
