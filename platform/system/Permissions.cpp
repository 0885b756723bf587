/*
 * Stores the app's permission statuses and asks for undecided ones through system prompts, one
 * prompt at a time. request() answers a decided kind from its stored status; otherwise it joins or
 * queues an Ask, and startNext() shows the front one. A tap or a scripted answer ends in finish(),
 * which stores the status, delivers it to the waiting completions and starts the next Ask.
 * Completions go through the main run loop in deliver(). The Permissions object lives in the
 * current Environment and takes its starting statuses and scripted answers from the settings.
 */
#include "platform/system/Permissions.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"

namespace sys {

namespace {

// These names are also the keys and values accepted in the settings, and both tables are read in
// both directions. A new enumerator needs a row here, or its name comes back empty and the
// settings cannot set it.
constexpr std::pair<PermissionKind, std::string_view> kKindNames[] = {
    {PermissionKind::camera, "camera"},
    {PermissionKind::microphone, "microphone"},
    {PermissionKind::speechRecognition, "speechRecognition"},
    {PermissionKind::photoLibrary, "photoLibrary"},
    {PermissionKind::notifications, "notifications"},
    {PermissionKind::tracking, "tracking"},
};
constexpr std::pair<AuthorizationStatus, std::string_view> kStatusNames[] = {
    {AuthorizationStatus::notDetermined, "notDetermined"},
    {AuthorizationStatus::restricted, "restricted"},
    {AuthorizationStatus::denied, "denied"},
    {AuthorizationStatus::authorized, "authorized"},
    {AuthorizationStatus::limited, "limited"},
};

// Returns an empty view for a value without a row.
template <typename E, std::size_t N>
std::string_view nameIn(const std::pair<E, std::string_view> (&table)[N], E value) {
    for (const auto& [v, name] : table) {
        if (v == value) {
            return name;
        }
    }
    return "";
}

template <typename E, std::size_t N>
std::optional<E> valueIn(const std::pair<E, std::string_view> (&table)[N], std::string_view name) {
    for (const auto& [v, n] : table) {
        if (n == name) {
            return v;
        }
    }
    return std::nullopt;
}

// Calls f(kind, status) for each entry of an object of kind names to status names, skipping what it
// does not know.
void forEachKindStatus(const nlohmann::json& section,
                       const char* key,
                       const std::function<void(PermissionKind, AuthorizationStatus)>& f) {
    if (!section.contains(key) || !section[key].is_object()) {
        return;
    }
    for (const auto& [name, value] : section[key].items()) {
        const auto kind = permissionKindFromName(name);
        // A value that is not a string is treated like an unknown name: the entry is skipped and
        // the rest still load.
        const auto status =
            value.is_string() ? authorizationStatusFromName(value.get<std::string>()) : std::nullopt;
        if (kind && status) {
            f(*kind, *status);
        }
    }
}

// Wraps the pointer so that the Environment's slot can stay in place while the instance inside is
// destroyed and made anew.
struct PermissionsSlot {
    std::unique_ptr<Permissions> instance;
};
std::unique_ptr<Permissions>& slot() {
    return foundation::Environment::current()
        .shared<PermissionsSlot>(+[] { return std::make_unique<PermissionsSlot>(); })
        .instance;
}

std::string appName() {
    const auto& info = foundation::Bundle::main()->infoDictionary();
    if (info.contains("CFBundleName") && info["CFBundleName"].is_string()) {
        return info["CFBundleName"].get<std::string>();
    }
    return "This app";
}

// The reason the app gives for a permission: its information file's usage text, else a plain one.
std::string usageText(const char* key, const char* fallback) {
    const auto& info = foundation::Bundle::main()->infoDictionary();
    if (info.contains(key) && info[key].is_string()) {
        return info[key].get<std::string>();
    }
    return fallback;
}

// choices and answers run in parallel: answers[i] is the status that button i stands for. A button
// added or moved in one list must be added or moved in the other, or a tap stores the wrong
// status.
struct PromptText {
    std::string title;
    std::string message;
    std::vector<SystemPrompt::Choice> choices;
    std::vector<AuthorizationStatus> answers;
};

PromptText promptFor(PermissionKind kind) {
    const std::string app = "\u201C" + appName() + "\u201D";
    using S = AuthorizationStatus;
    switch (kind) {
        case PermissionKind::camera:
            return {app + " Would Like to Access the Camera",
                    usageText("NSCameraUsageDescription", "The camera takes the photo of your palm or face."),
                    {{"Don\u2019t Allow"}, {"OK", true}},
                    {S::denied, S::authorized}};
        case PermissionKind::microphone:
            return {
                app + " Would Like to Access the Microphone",
                usageText("NSMicrophoneUsageDescription", "The microphone hears your answers in the game."),
                {{"Don\u2019t Allow"}, {"OK", true}},
                {S::denied, S::authorized}};
        case PermissionKind::speechRecognition:
            return {app + " Would Like to Access Speech Recognition",
                    usageText("NSSpeechRecognitionUsageDescription",
                              "Speech recognition turns your answers into text."),
                    {{"Don\u2019t Allow"}, {"OK", true}},
                    {S::denied, S::authorized}};
        case PermissionKind::photoLibrary:
            // The one prompt with three buttons, and its refusal comes last, not first: index 0 is
            // limited, 1 authorized, 2 denied.
            return {
                app + " Would Like to Access Your Photos",
                usageText("NSPhotoLibraryUsageDescription", "Your photos are used for the face features."),
                {{"Limit Access\u2026"}, {"Allow Full Access", true}, {"Don\u2019t Allow"}},
                {S::limited, S::authorized, S::denied}};
        case PermissionKind::notifications:
            return {app + " Would Like to Send You Notifications",
                    "Notifications may include alerts, sounds and icon badges.",
                    {{"Don\u2019t Allow"}, {"Allow", true}},
                    {S::denied, S::authorized}};
        case PermissionKind::tracking:
            return {
                "Allow " + app + " to track your activity across other companies\u2019 apps and websites?",
                usageText("NSUserTrackingUsageDescription", "Your data is used to deliver personalised ads."),
                {{"Ask App Not to Track"}, {"Allow", true}},
                {S::denied, S::authorized}};
    }
    return {};
}

}  // namespace

std::string_view permissionKindName(PermissionKind kind) {
    return nameIn(kKindNames, kind);
}

std::optional<PermissionKind> permissionKindFromName(std::string_view name) {
    return valueIn(kKindNames, name);
}

std::string_view authorizationStatusName(AuthorizationStatus status) {
    return nameIn(kStatusNames, status);
}

std::optional<AuthorizationStatus> authorizationStatusFromName(std::string_view name) {
    return valueIn(kStatusNames, name);
}

// Created on first use. The slot is filled after the constructor returns, so nothing the
// constructor calls may go through shared(), or it would start a second construction.
Permissions& Permissions::shared() {
    auto& instance = slot();
    if (!instance) {
        instance.reset(new Permissions());
    }
    return *instance;
}

// Takes a visible prompt off the screen before dropping the instance, which does not do so itself.
// Requests still waiting go with it and their completions are not called; results already posted
// by deliver() no longer depend on the instance.
void Permissions::resetForTesting() {
    if (auto& instance = slot()) {
        if (instance->current_ && instance->current_->prompt) {
            instance->current_->prompt->removeFromSuperview();
        }
    }
    slot().reset();
}

// Loads "permissions" as decided statuses and "promptAnswers" as scripts that share one
// promptDelay, 1 second by default. With camera "denied" under the first and microphone
// "authorized" under the second, a camera request is refused without a prompt, while a microphone
// request shows its prompt and is answered a second later.
Permissions::Permissions() {
    const auto& settings = foundation::Bundle::main()->settings();
    if (!settings.contains("system") || !settings["system"].is_object()) {
        return;
    }
    const auto& section = settings["system"];
    const double delay = section.value("promptDelay", 1.0);
    forEachKindStatus(section, "permissions",
                      [this](PermissionKind kind, AuthorizationStatus status) { setStatus(kind, status); });
    forEachKindStatus(section, "promptAnswers",
                      [this, delay](PermissionKind kind, AuthorizationStatus status) {
                          scriptAnswer(kind, status, delay);
                      });
}

AuthorizationStatus Permissions::status(PermissionKind kind) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The tracking status is kept by DeviceInfo, not in statuses_. The casts here and in
    // setStatus() rely on both enums giving the same number to the same status.
    if (kind == PermissionKind::tracking) {
        return static_cast<AuthorizationStatus>(
            foundation::DeviceInfo::current().trackingAuthorizationStatus());
    }
    auto it = statuses_.find(kind);
    // A kind that was not set counts as undecided, which is what lets request() prompt for it.
    return it == statuses_.end() ? AuthorizationStatus::notDetermined : it->second;
}

void Permissions::setStatus(PermissionKind kind, AuthorizationStatus status) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (kind == PermissionKind::tracking) {
        // limited is not passed on for tracking; the stored status stays as it was.
        if (status != AuthorizationStatus::limited) {
            foundation::DeviceInfo::current().setTrackingAuthorizationStatus(
                static_cast<foundation::TrackingAuthorizationStatus>(status));
        }
        return;
    }
    // Partial access is kept for the photo library alone, so setting the camera to limited stores
    // authorized.
    if (status == AuthorizationStatus::limited && kind != PermissionKind::photoLibrary) {
        status = AuthorizationStatus::authorized;
    }
    statuses_[kind] = status;
}

// Replaces an earlier script for the same kind. The script is looked up when a prompt goes up, so
// one set afterwards does not answer the prompt already showing. It stays in force for later
// prompts until it is cleared.
void Permissions::scriptAnswer(PermissionKind kind, AuthorizationStatus answer, double delaySeconds) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    scripts_[kind] = {answer, std::max(0.0, delaySeconds)};
}

void Permissions::clearScriptedAnswer(PermissionKind kind) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    scripts_.erase(kind);
}

// Posts one task that calls the completions in the order they were asked, so they run from the run
// loop and not inside request() or finish(). Empty completions are skipped. The handle is detached
// because nothing needs to cancel the delivery.
void Permissions::deliver(std::vector<Completion> completions, AuthorizationStatus status) {
    foundation::RunLoop::main()
        .post([completions = std::move(completions), status] {
            for (const auto& c : completions) {
                if (c) {
                    c(status);
                }
            }
        })
        .detach();
}

// Requests for the same undecided kind share one prompt. Two camera requests in a row make one Ask
// with two completions, whether it is showing or still waiting, and both hear the same answer. A
// decided kind is answered without a prompt.
void Permissions::request(PermissionKind kind, Completion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (status(kind) != AuthorizationStatus::notDetermined) {
        deliver({std::move(completion)}, status(kind));
        return;
    }
    if (current_ && current_->kind == kind) {
        current_->completions.push_back(std::move(completion));
        return;
    }
    for (auto& ask : waiting_) {
        if (ask->kind == kind) {
            ask->completions.push_back(std::move(completion));
            return;
        }
    }
    auto ask = std::make_shared<Ask>();
    ask->kind = kind;
    ask->completions.push_back(std::move(completion));
    waiting_.push_back(ask);
    // If a prompt is up, the new Ask stays queued until finish() calls startNext().
    if (!current_) {
        startNext();
    }
}

void Permissions::requestNotificationAuthorization(std::function<void(bool)> completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    request(PermissionKind::notifications, [completion = std::move(completion)](AuthorizationStatus s) {
        if (completion) {
            // Reports true for authorized alone; denied and restricted both give false.
            completion(s == AuthorizationStatus::authorized);
        }
    });
}

// Reports the present status without prompting, so the completion may receive notDetermined.
void Permissions::getNotificationSettings(Completion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    deliver({std::move(completion)}, status(PermissionKind::notifications));
}

// Goes through the queue until a prompt is showing or nothing waits. Several asks may be settled
// in one call, as a kind can be decided while it is queued.
void Permissions::startNext() {
    while (!current_ && !waiting_.empty()) {
        auto ask = waiting_.front();
        waiting_.pop_front();
        if (status(ask->kind) != AuthorizationStatus::notDetermined) {
            // Decided while it waited (a script or a setting).
            deliver(std::move(ask->completions), status(ask->kind));
            continue;
        }
        // current_ is set before the prompt is shown, since finish() and answerPrompt() act on it.
        // The counter counts prompts, not requests: two joined requests add 1.
        current_ = ask;
        ++prompts_[ask->kind];
        PromptText text = promptFor(ask->kind);
        ask->answers = text.answers;
        // The callback gets its own copy of the list so that it need not hold the Ask, which owns
        // the prompt. It turns the button's index into a status: for photos, index 2 is denied. An
        // index beyond the list is ignored.
        const auto answers = text.answers;
        ask->prompt = SystemPrompt::show(std::move(text.title), std::move(text.message),
                                         std::move(text.choices), [answers](std::size_t index) {
                                             if (index < answers.size()) {
                                                 Permissions::shared().finish(answers[index]);
                                             }
                                         });
        if (auto script = scripts_.find(ask->kind); script != scripts_.end()) {
            const AuthorizationStatus answer = script->second.answer;
            // The Ask owns this timer's handle, so the task holds the Ask weakly. The comparison
            // with current_ makes a late timer do nothing once its prompt has been answered or
            // another one is showing.
            std::weak_ptr<Ask> weak = ask;
            ask->scriptEntry = foundation::RunLoop::main().postAfter(script->second.delay, [weak, answer] {
                if (auto a = weak.lock(); a && Permissions::shared().current_ == a) {
                    a->scriptEntry.detach();
                    // answerPrompt() fails when no button stands for the scripted status, such as
                    // restricted. finish() then stores the status directly and takes the prompt
                    // down.
                    if (!Permissions::shared().answerPrompt(answer)) {
                        Permissions::shared().finish(answer);
                    }
                }
            });
        }
    }
}

// Finds the button that stands for the status and chooses it on the prompt, so the answer comes
// back through the prompt's callback. Returns false, changing nothing, when no prompt is up or it
// offers no such button. For photos, denied is at position 2, so choose(2) is called.
bool Permissions::answerPrompt(AuthorizationStatus answer) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!current_ || !current_->prompt) {
        return false;
    }
    const auto& answers = current_->answers;
    auto it = std::find(answers.begin(), answers.end(), answer);
    if (it == answers.end()) {
        return false;
    }
    current_->prompt->choose(static_cast<std::size_t>(it - answers.begin()));
    return true;
}

void Permissions::finish(AuthorizationStatus answer) {
    // Moving the Ask out leaves current_ null, so a second call for the same prompt returns here,
    // and startNext() below is free to show another.
    auto ask = std::move(current_);
    if (!ask) {
        return;
    }
    if (ask->scriptEntry) {
        ask->scriptEntry.cancel();
    }
    // An unanswered prompt here was ended without one of its buttons, so it has to be removed by
    // hand.
    if (ask->prompt && !ask->prompt->isAnswered()) {
        ask->prompt->removeFromSuperview();
    }
    setStatus(ask->kind, answer);
    // Delivers the status read back, not the answer passed in, because setStatus() may have
    // changed it: limited for the microphone is reported as authorized.
    deliver(std::move(ask->completions), status(ask->kind));
    startNext();
}

std::optional<PermissionKind> Permissions::promptKind() const {
    return current_ ? std::optional<PermissionKind>(current_->kind) : std::nullopt;
}

std::shared_ptr<SystemPrompt> Permissions::currentPrompt() const {
    return current_ ? current_->prompt : nullptr;
}

int Permissions::promptCount(PermissionKind kind) const {
    auto it = prompts_.find(kind);
    return it == prompts_.end() ? 0 : it->second;
}

}  // namespace sys
