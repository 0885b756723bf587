/*
 * Plays an attribution service from settings and test scripts: it keeps the configuration, counts
 * starts and sends one answer per new session to the delegate, if there is one. start decides on a
 * session, takes an answer from nextAnswer and posts a task that turns it into JSON through
 * conversionData when the delay is over. mutex_ guards the state on both sides of that delay; it
 * isn't recursive, so nextAnswer must be called without holding it. The attribution id lives
 * apart, in the user defaults.
 */
#include "platform/sdk/AttributionSdk.h"

#include <cstdio>
#include <random>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace sdk {

namespace {

constexpr std::string_view kUIDKey = "AttributionSdkUID";

// Hands out a reference, so the fallback is a static object. Callers can search the result whether
// the section is there or not.
const nlohmann::json& settings() {
    static const nlohmann::json kNone = nlohmann::json::object();
    const auto& all = foundation::Bundle::main()->settings();
    const auto section = all.find("attributionSdk");
    return section != all.end() && section->is_object() ? *section : kNone;
}

// A missing, non-numeric or negative value gives 1.0, while 0 is accepted as it stands.
double latency() {
    const auto& section = settings();
    const auto value = section.find("latencySeconds");
    return value != section.end() && value->is_number() && value->get<double>() >= 0 ? value->get<double>()
                                                                                     : 1.0;
}

}  // namespace

AttributionSdk& AttributionSdk::shared() {
    // The constructor is private, so make_unique couldn't reach it. The + turns the captureless
    // lambda into a plain function pointer.
    return foundation::Environment::current().shared<AttributionSdk>(
        +[] { return std::unique_ptr<AttributionSdk>(new AttributionSdk()); });
}

// The setters lock although they belong to the main thread, because the getters may run on others.
void AttributionSdk::setAppsFlyerDevKey(std::string devKey) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::lock_guard lock(mutex_);
    devKey_ = std::move(devKey);
}

void AttributionSdk::setAppleAppID(std::string appId) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::lock_guard lock(mutex_);
    appId_ = std::move(appId);
}

void AttributionSdk::setDelegate(std::weak_ptr<AttributionSdkDelegate> delegate) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void AttributionSdk::setMinTimeBetweenSessions(double seconds) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::lock_guard lock(mutex_);
    minTimeBetweenSessions_ = seconds;
}

std::string AttributionSdk::appleAppID() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

std::string AttributionSdk::appsFlyerDevKey() const {
    std::lock_guard lock(mutex_);
    return devKey_;
}

double AttributionSdk::minTimeBetweenSessions() const {
    std::lock_guard lock(mutex_);
    return minTimeBetweenSessions_;
}

std::string AttributionSdk::getAppsFlyerUID() const {
    auto& defaults = foundation::UserDefaults::standard();
    if (auto stored = defaults.stringForKey(kUIDKey)) {
        return *stored;
    }
    std::random_device device;
    char uid[64];
    // Milliseconds, a dash and 64 random bits joined from two 32-bit draws: at 1700000000.5
    // seconds the text begins with 1700000000500. The random part is padded with zeros to at least
    // 19 digits, and two numbers of at most 20 characters fit in uid with room to spare.
    std::snprintf(uid, sizeof uid, "%lld-%019llu", static_cast<long long>(foundation::nowSeconds() * 1000),
                  static_cast<unsigned long long>(device()) << 32 | device());
    // Stored before it is returned, so that later calls find it above and give the same id.
    defaults.set(kUIDKey, std::string(uid));
    defaults.synchronize();
    return uid;
}

void AttributionSdk::scriptAnswers(std::vector<AttributionAnswer> answers) {
    std::lock_guard lock(mutex_);
    // Appends, so a second script plays after whatever is left of the first.
    script_.insert(script_.end(), answers.begin(), answers.end());
}

std::optional<AttributionAnswer> AttributionSdk::answerNamed(std::string_view name) {
    struct Entry {
        std::string_view name;
        AttributionAnswer answer;
    };
    static constexpr Entry kNames[] = {
        {"organic", AttributionAnswer::Organic},         {"facebook", AttributionAnswer::FacebookAds},
        {"facebookXm", AttributionAnswer::FacebookXm},   {"google", AttributionAnswer::GoogleAds},
        {"agency", AttributionAnswer::Agency},           {"other", AttributionAnswer::OtherMediaSource},
        {"referral", AttributionAnswer::BundleReferral}, {"failure", AttributionAnswer::Failure},
    };
    // Names must match exactly, case included. An unknown one gives none, which nextAnswer turns
    // into Organic.
    for (const auto& entry : kNames) {
        if (entry.name == name) {
            return entry.answer;
        }
    }
    return std::nullopt;
}

AttributionAnswer AttributionSdk::nextAnswer() {
    {
        // Reading and removing the front under one lock keeps two callers from getting the same
        // scripted answer.
        std::lock_guard lock(mutex_);
        if (!script_.empty()) {
            const AttributionAnswer answer = script_.front();
            script_.pop_front();
            return answer;
        }
    }
    const auto& section = settings();
    const auto named = section.find("answer");
    if (named != section.end() && named->is_string()) {
        if (auto answer = answerNamed(named->get<std::string>())) {
            return *answer;
        }
    }
    return AttributionAnswer::Organic;
}

// Some answers carry a key with null where others leave it out, as with media_source in Organic
// and Agency, so a delegate has to cope with both. ordered_json keeps the keys in the order
// written here.
std::optional<nlohmann::ordered_json> AttributionSdk::conversionData(AttributionAnswer answer) {
    using J = nlohmann::ordered_json;
    switch (answer) {
        case AttributionAnswer::Organic:
            return J{{"af_status", "Organic"},
                     {"af_message", "organic install"},
                     {"is_first_launch", true},
                     {"media_source", nullptr},
                     {"campaign", nullptr}};
        case AttributionAnswer::FacebookAds:
            return J{{"af_status", "Non-organic"}, {"media_source", "Facebook Ads"}, {"is_fb", true},
                     {"campaign", "spring_sale"},  {"adset", "palm readers"},        {"adgroup", "video 1"},
                     {"agency", nullptr},          {"is_first_launch", true}};
        case AttributionAnswer::FacebookXm:
            return J{{"af_status", "Non-organic"},
                     {"media_source", "Facebook Ads"},
                     {"is_fb", true},
                     {"campaign", "xm_palm_0412"},
                     {"adset", ""},
                     {"adset_name", " palm set "},
                     {"adgroup_name", "group 7"},
                     {"is_first_launch", true}};
        case AttributionAnswer::GoogleAds:
            return J{{"af_status", "Non-organic"},
                     {"media_source", "googleadwords_int"},
                     {"campaign", "g_search"},
                     {"agency", nullptr},
                     {"is_first_launch", true}};
        case AttributionAnswer::Agency:
            return J{{"af_status", "Non-organic"},
                     {"agency", "starcom"},
                     {"campaign", "agency_spring"},
                     {"is_first_launch", true}};
        case AttributionAnswer::OtherMediaSource:
            return J{{"af_status", "Non-organic"}, {"media_source", "tiktok_int"}, {"pid", "tiktok_int"},
                     {"campaign", "tt_launch"},    {"transaction_id", "tx-42"},    {"referrer", "tiktok"},
                     {"is_first_launch", true}};
        case AttributionAnswer::BundleReferral:
            return J{{"af_status", "Organic"},
                     {"from_boundleId", "com.partner.app"},
                     {"from_channel", true},
                     {"is_first_launch", true}};
        case AttributionAnswer::Failure:
            // Having no data is what makes the task in start call onConversionDataFail.
            break;
    }
    return std::nullopt;
}

void AttributionSdk::waitForATTUserAuthorizationWithTimeoutInterval(double seconds) {
    std::lock_guard lock(mutex_);
    attWait_ = seconds;
}

std::optional<double> AttributionSdk::attAuthorizationWait() const {
    std::lock_guard lock(mutex_);
    return attWait_;
}

void AttributionSdk::start() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const double now = foundation::nowSeconds();
    {
        std::lock_guard lock(mutex_);
        ++starts_;
        // With a minimum of 5 and a session at 100, a start at 103 only raises starts_, while one
        // at 105 opens a session, since 5 < 5 is false. The skipped start leaves lastSession_ at
        // 100, so frequent starts can't keep putting off the next session.
        if (lastSession_ && now - *lastSession_ < minTimeBetweenSessions_) {
            return;  // the same session: nothing new to tell
        }
        lastSession_ = now;
        ++sessions_;
    }
    // Picked now rather than on delivery: a new session uses up its scripted answer even when no
    // delegate is there to hear it.
    const AttributionAnswer answer = nextAnswer();
    std::lock_guard lock(mutex_);
    // The scope is a member: the answer is dropped, not delivered to a dead SDK, if this goes first.
    answers_.postAfter(latency(), [this, answer] {
        std::shared_ptr<AttributionSdkDelegate> delegate;
        {
            // The delegate is looked up at delivery, so one set during the delay gets the answer.
            // The strong pointer keeps it alive for the call, and the lock ends before the call so
            // that the delegate may use the SDK from inside it.
            std::lock_guard lock(mutex_);
            delegate = delegate_.lock();
        }
        if (!delegate) {
            return;
        }
        if (auto data = conversionData(answer)) {
            delegate->onConversionDataSuccess(*data);
        } else {
            delegate->onConversionDataFail(AttributionError{"AttributionSdkErrorDomain", 1001,
                                                            "the attribution service did not answer"});
        }
    });
}

int AttributionSdk::startCount() const {
    std::lock_guard lock(mutex_);
    return starts_;
}

int AttributionSdk::sessionCount() const {
    std::lock_guard lock(mutex_);
    return sessions_;
}

void AttributionSdk::resetForTesting() {
    std::lock_guard lock(mutex_);
    devKey_.clear();
    appId_.clear();
    delegate_.reset();
    minTimeBetweenSessions_ = 0;
    attWait_.reset();
    // Without a last session the next start opens one, whatever minimum is set by then.
    lastSession_.reset();
    script_.clear();
    starts_ = 0;
    sessions_ = 0;
}

}  // namespace sdk
