/*
 * Keeps the consent state in the user defaults and runs the form that fills it in. An update
 * stores whether consent is required, the form stores the answer, and consentStatus() derives the
 * state from those two values on each call. The form call therefore needs a successful update, in
 * this launch or an earlier one, before it will show anything. Each completion goes either to a
 * posted task or to the form, which runs it after its dismissal.
 */
#include "platform/sdk/Consent.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Make.h"

namespace sdk {

namespace {

// The European Economic Area, the United Kingdom and Switzerland: where the platform asks.
constexpr std::array<std::string_view, 33> kConsentRegions = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV", "LT",
    "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "CH", "UK"};

constexpr gfx::Color kDimming{0, 0, 0, 0.4};
constexpr gfx::Color kPanel{1, 1, 1, 1};
constexpr gfx::Color kBlue{0.1, 0.45, 0.91, 1};
constexpr double kPanelWidth = 300;

// Returns an empty object when a level is missing or of the wrong type, so callers can test for
// keys without checking the type again.
nlohmann::json consentSettings() {
    const auto& settings = foundation::Bundle::main()->settings();
    if (settings.contains("adNetworks") && settings["adNetworks"].is_object() &&
        settings["adNetworks"].contains("consent") && settings["adNetworks"]["consent"].is_object()) {
        return settings["adNetworks"]["consent"];
    }
    return nlohmann::json::object();
}

// The reference is weak so that the slot does not keep a form alive; lock() yields null once its
// owners have let it go.
struct FormSlot {
    std::weak_ptr<ConsentFormViewController> form;
    foundation::TaskScope completions;
};

FormSlot& formSlot() {
    return foundation::Environment::current().shared<FormSlot>(+[] { return std::make_unique<FormSlot>(); });
}

}  // namespace

ConsentInformation& ConsentInformation::shared() {
    return foundation::Environment::current().shared<ConsentInformation>(
        +[] { return std::unique_ptr<ConsentInformation>(new ConsentInformation()); });
}

ConsentInformation::ConsentInformation() : recorder_("consent", "consent.jsonl") {}

// The first source that decides wins: the scripted value, then a boolean in the settings, then the
// device region. A null "required" in the settings is not a boolean and so falls through to the
// region.
bool ConsentInformation::requiredForDevice() const {
    if (scriptedRequired_) {
        return *scriptedRequired_;
    }
    const auto settings = consentSettings();
    if (settings.contains("required") && settings["required"].is_boolean()) {
        return settings["required"].get<bool>();
    }
    const auto region = foundation::DeviceInfo::current().regionCode();
    if (!region) {
        return false;
    }
    // The table holds upper-case codes, so a region such as "gb" has to become "GB" before the
    // lookup.
    std::string upper = *region;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return std::find(kConsentRegions.begin(), kConsentRegions.end(), upper) != kConsentRegions.end();
}

void ConsentInformation::requestConsentInfoUpdateWithParameters(const ConsentRequestParameters&,
                                                                ConsentCompletion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ++updates_;
    recorder_.record("requestConsentInfoUpdate",
                     {{"region", foundation::DeviceInfo::current().regionCode().value_or("")}});
    const auto settings = consentSettings();
    std::optional<ConsentError> error = scriptedError_;
    // A scripted error takes precedence over the one in the settings, which is read only while no
    // error is scripted.
    if (!errorScripted_ && settings.contains("updateError") && settings["updateError"].is_object()) {
        const auto& e = settings["updateError"];
        error = ConsentError{e.value("code", 0), e.value("message", std::string("Consent update failed."))};
    }
    // A scripted latency wins over the settings, and 0.3 seconds applies when neither gives a
    // number. A negative setting such as -2 becomes 0.
    const double latency = scriptedLatency_.value_or(
        settings.contains("latencySeconds") && settings["latencySeconds"].is_number()
            ? std::max(0.0, settings["latencySeconds"].get<double>())
            : 0.3);
    // Evaluated now and captured, as the error is, so scripting changed during the latency affects
    // only later updates.
    const bool required = requiredForDevice();
    answers_.postAfter(latency, [this, error, required, completion = std::move(completion)] {
        // A failed update leaves the requirement stored by an earlier one in place. The value is
        // written before the completion runs, so the completion already reads the new status.
        if (!error) {
            foundation::UserDefaults::standard().set(kRequiredKey, required);
        }
        if (completion) {
            completion(error);
        }
    });
}

// The answer counts only while consent is required: a stored requirement of false gives
// notRequired even if an answer exists. A refusal also counts as obtained, since any stored answer
// ends the need for the form.
ConsentStatus ConsentInformation::consentStatus() const {
    auto& defaults = foundation::UserDefaults::standard();
    const auto required = defaults.optionalBool(kRequiredKey);
    if (!required) {
        return ConsentStatus::unknown;
    }
    if (!*required) {
        return ConsentStatus::notRequired;
    }
    return defaults.stringForKey(kAnswerKey) ? ConsentStatus::obtained : ConsentStatus::required;
}

bool ConsentInformation::canRequestAds() const {
    const auto status = consentStatus();
    if (status == ConsentStatus::notRequired) {
        return true;
    }
    // This reads the answer rather than the status, because obtained covers refusals too. A stored
    // "consent" therefore allows ads even while the status is still unknown.
    return foundation::UserDefaults::standard().stringForKey(kAnswerKey) ==
           std::optional<std::string>("consent");
}

bool ConsentInformation::isFormRequired() const {
    return consentStatus() == ConsentStatus::required;
}

// Passing no error also clears the flag, which hands the decision back to the settings.
void ConsentInformation::setUpdateError(std::optional<ConsentError> error) {
    scriptedError_ = std::move(error);
    errorScripted_ = scriptedError_.has_value();
}

void ConsentInformation::setConsentRequired(std::optional<bool> required) {
    scriptedRequired_ = required;
}

void ConsentInformation::setLatency(double seconds) {
    scriptedLatency_ = std::max(0.0, seconds);
}

void ConsentInformation::storeAnswer(bool consented) {
    foundation::UserDefaults::standard().set(kAnswerKey, consented ? "consent" : "refuse");
    recorder_.record("formAnswered", {{"consent", consented}});
}

ConsentFormViewController::ConsentFormViewController(ConsentCompletion completion)
    : completion_(std::move(completion)) {
    setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
}

void ConsentFormViewController::loadView() {
    auto root = ui::make<ui::View>();
    root->setBackgroundColor(kDimming);
    root->setAccessibilityIdentifier("consent.form");
    panel_ = ui::make<ui::View>();
    panel_->setBackgroundColor(kPanel);
    panel_->layer().setCornerRadius(14);
    panel_->setClipsToBounds(true);
    root->addSubview(panel_);
    title_ = ui::make<ui::Label>();
    title_->setText("This app asks for your consent to use your personal data");
    title_->setFont(gfx::Font::system(17, gfx::Font::Weight::semibold));
    title_->setNumberOfLines(0);
    title_->setTextAlignment(gfx::TextAlignment::center);
    panel_->addSubview(title_);
    message_ = ui::make<ui::Label>();
    message_->setText(
        "Personalised advertising and content, measurement and audience research. You can change "
        "your choice at any time in the app's privacy settings.");
    message_->setFont(gfx::Font::system(13));
    message_->setNumberOfLines(0);
    message_->setTextAlignment(gfx::TextAlignment::center);
    panel_->addSubview(message_);
    // Adds each button to panel_, so the panel must exist before this is called.
    const auto makeButton = [&](const char* title, const char* identifier, bool filled) {
        auto button = ui::make<ui::Button>();
        button->setTitle(std::string(title));
        button->setTitleColor(filled ? gfx::Color{1, 1, 1, 1} : kBlue);
        if (filled) {
            button->setBackgroundColor(kBlue);
        }
        button->layer().setCornerRadius(8);
        button->setAccessibilityIdentifier(identifier);
        panel_->addSubview(button);
        return button;
    };
    consent_ = makeButton("Consent", "consent.form.consent", true);
    refuse_ = makeButton("Do not consent", "consent.form.refuse", false);
    // The form owns the buttons and the buttons own these actions, so a strong reference here
    // would form a cycle and keep the form alive.
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    for (const bool consented : {true, false}) {
        (consented ? consent_ : refuse_)
            ->addAction(
                [weak, consented](ui::Control&) {
                    if (auto form = std::static_pointer_cast<ConsentFormViewController>(weak.lock())) {
                        form->choose(consented);
                    }
                },
                ui::ControlEvents::touchUpInside);
    }
    setView(root);
}

// Stacks the panel's content from the top and lets the final y become the panel's height. With a
// title 40 high and a message 60 high, the message starts at 68, the buttons at 144 and 196, and
// the panel is 256 high. In a view 800 high it then sits at (800 - 256) / 2 = 272.
void ConsentFormViewController::viewDidLayoutSubviews() {
    const gfx::Rect b = view()->bounds();
    const double inner = kPanelWidth - 32;
    // A huge but finite height lets the labels wrap at the inner width without a limit on their
    // lines.
    constexpr double kUnbounded = std::numeric_limits<double>::max() / 4;
    double y = 20;
    const double th = title_->sizeThatFits({inner, kUnbounded}).height;
    title_->setFrame(gfx::Rect(16, y, inner, th));
    y += th + 8;
    const double mh = message_->sizeThatFits({inner, kUnbounded}).height;
    message_->setFrame(gfx::Rect(16, y, inner, mh));
    y += mh + 16;
    consent_->setFrame(gfx::Rect(16, y, inner, 44));
    y += 52;
    refuse_->setFrame(gfx::Rect(16, y, inner, 44));
    // The refuse button's 44 points plus a bottom margin of 16.
    y += 60;
    panel_->setFrame(gfx::Rect((b.size.width - kPanelWidth) / 2, (b.size.height - y) / 2, kPanelWidth, y));
}

void ConsentFormViewController::choose(bool consented) {
    if (answered_) {
        return;
    }
    // Set before anything else happens, so a second tap during the dismissal can neither overwrite
    // the answer nor run the moved-from completion.
    answered_ = true;
    ConsentInformation::shared().storeAnswer(consented);
    // The dismissal callback holds this reference, so the form lives at least until the callback
    // has run.
    auto keep = sharedController();
    dismissViewController(false, [keep, completion = std::move(completion_)] {
        if (completion) {
            completion(std::nullopt);
        }
    });
}

// The completion takes exactly one of three paths: posted without an error when no form is needed,
// posted with an error when it cannot be presented, or moved into the form, where it waits for an
// answer.
void ConsentForm::loadAndPresentIfRequiredFromViewController(const std::shared_ptr<ui::ViewController>& from,
                                                             ConsentCompletion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& info = ConsentInformation::shared();
    auto& slot = formSlot();
    info.recorder().record("loadAndPresentIfRequiredFromViewController",
                           {{"required", info.isFormRequired()}, {"presenter", static_cast<bool>(from)}});
    if (!info.isFormRequired()) {
        slot.completions.post([completion = std::move(completion)] {
            if (completion) {
                completion(std::nullopt);
            }
        });
        return;
    }
    std::optional<ConsentError> error;
    // The null check must come first, because the next branch dereferences the presenter. That
    // branch also refuses while an earlier form is still alive, even one presented from another
    // controller.
    if (!from) {
        error = ConsentError{1, "No view controller to present the consent form from."};
    } else if (from->presentedViewController() || slot.form.lock()) {
        error = ConsentError{7, std::string(ConsentForm::kAlreadyPresenting)};
    }
    if (error) {
        slot.completions.post([error, completion = std::move(completion)] {
            if (completion) {
                completion(error);
            }
        });
        return;
    }
    auto form = ui::make<ConsentFormViewController>(std::move(completion));
    slot.form = form;
    from->presentViewController(form, false);
}

std::shared_ptr<ConsentFormViewController> ConsentForm::presentedForm() {
    return formSlot().form.lock();
}

}  // namespace sdk
