#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/sdk/SdkCallRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace sdk {

// An error of the consent platform, with the text the platform gives as its localised description.
struct ConsentError {
    int code = 0;
    std::string localizedDescription;
    bool operator==(const ConsentError&) const = default;
};

using ConsentCompletion = std::function<void(const std::optional<ConsentError>& error)>;

// The parameters of a consent-information update. The app passes them plain (no debug geography,
// no age flag), so they carry nothing.
struct ConsentRequestParameters {};

// What the consent platform knows of this install's consent.
enum class ConsentStatus { unknown, required, notRequired, obtained };

// Stand-in of the consent platform's consent information (the User Messaging Platform's shape the app
// uses): an update of the consent information, then whether ads may be requested.
//
// An update is recorded ("requestConsentInfoUpdate", file "consent.jsonl") and answers on the main
// run loop after the latency. Consent is required for a device whose locale region is in the
// European Economic Area, the United Kingdom or Switzerland, unless the settings or a test say
// otherwise; an update may be scripted to fail with an error. Settings:
//   "adNetworks": {"consent": {"latencySeconds": 0.3, "required": true|false|null,
//                              "updateError": {"code": 2, "message": "..."} | null}}
// The person's answer on the form is kept per install in the user defaults ("UMPConsentAnswer":
// "consent" or "refuse"), so a later launch knows it before any update. canRequestAds is true when
// consent is not required or was given; a refusal keeps it false.
//
// One instance per environment. Main thread.
class ConsentInformation {
public:
    static constexpr std::string_view kAnswerKey = "UMPConsentAnswer";
    static constexpr std::string_view kRequiredKey = "UMPConsentRequired";

    static ConsentInformation& shared();

    void requestConsentInfoUpdateWithParameters(const ConsentRequestParameters& parameters,
                                                ConsentCompletion completion);
    [[nodiscard]] bool canRequestAds() const;
    [[nodiscard]] ConsentStatus consentStatus() const;
    // Whether the form still has to be shown: required and not answered yet.
    [[nodiscard]] bool isFormRequired() const;

    // Scripting. An error fails every later update until it is cleared; none follows the settings.
    void setUpdateError(std::optional<ConsentError> error);
    void setConsentRequired(std::optional<bool> required);
    void setLatency(double seconds);
    // Stores the person's answer (the form calls it).
    void storeAnswer(bool consented);

    [[nodiscard]] int updateCount() const { return updates_; }
    [[nodiscard]] SdkCallRecorder& recorder() { return recorder_; }

private:
    ConsentInformation();
    [[nodiscard]] bool requiredForDevice() const;

    std::optional<ConsentError> scriptedError_;
    bool errorScripted_ = false;
    std::optional<bool> scriptedRequired_;
    std::optional<double> scriptedLatency_;
    int updates_ = 0;
    SdkCallRecorder recorder_;
    foundation::TaskScope answers_;
};

// The consent form, drawn over the app as the platform draws it: a dimmed screen with a panel that
// explains the choice and holds "Consent" and "Do not consent". Presented full screen over the
// controller it was given; a tap on either button stores the answer, dismisses the form and
// completes the load-and-present call.
class ConsentFormViewController : public ui::ViewController {
public:
    explicit ConsentFormViewController(ConsentCompletion completion);

    void loadView() override;
    void viewDidLayoutSubviews() override;

    [[nodiscard]] const std::shared_ptr<ui::Button>& consentButton() const { return consent_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& refuseButton() const { return refuse_; }
    // Answers as a tap would; later answers are ignored.
    void choose(bool consented);

private:
    ConsentCompletion completion_;
    bool answered_ = false;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> message_;
    std::shared_ptr<ui::Button> consent_;
    std::shared_ptr<ui::Button> refuse_;
};

// Stand-in of the consent form's load-and-present call. The form shows only while the consent
// information says it is required and not yet answered; otherwise the completion runs at once (on
// the next turn of the main run loop) with no error. Presenting from a controller that already
// presents another one fails with the platform's text (kAlreadyPresenting). Recorded as
// "loadAndPresentIfRequiredFromViewController" and "formAnswered". Main thread.
class ConsentForm {
public:
    static constexpr std::string_view kAlreadyPresenting =
        "The provided view controller is already presenting another view controller.";

    static void loadAndPresentIfRequiredFromViewController(const std::shared_ptr<ui::ViewController>& from,
                                                           ConsentCompletion completion);
    // The form on screen, if any.
    [[nodiscard]] static std::shared_ptr<ConsentFormViewController> presentedForm();
};

}  // namespace sdk
