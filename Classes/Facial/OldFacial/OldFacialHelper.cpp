/*
 * Turns one photo and one target age into a signed request to the face service, and turns the
 * reply into either a picture address or an error text. A request starts from the base fields,
 * takes the stored configuration's extra parameters over them, then gets the photo's address, and
 * is stored in the sender before being signed and posted. The reply comes back through the
 * sender's completion to one static judge, which calls the caller once. The configuration and the
 * sender's body are each guarded by their own mutex.
 */
#include "Classes/Facial/OldFacial/OldFacialHelper.h"

#include <array>
#include <utility>

#include "Classes/Facial/Common/FaceInfoModel.h"
#include "core/AppSettings.h"
#include "core/ServiceHosts.h"
#include "core/SignedRequest.h"
#include "platform/foundation/Environment.h"
#include "statistics/ATDeviceInfo.h"

namespace {

// Indexed by the enum's numeric value, so the order must match the declaration of
// OldFacialAgeTarget: age60 is 4, and entry 4 is "60".
constexpr std::array<std::string_view, 6> kRawAges = {"10", "15", "25", "40", "60", "80"};

}  // namespace

std::string_view rawValue(OldFacialAgeTarget target) {
    return kRawAges[static_cast<std::size_t>(target)];
}

// Matches the whole text exactly, so "60" gives age60 while "55" or an empty text gives none.
std::optional<OldFacialAgeTarget> oldFacialAgeTarget(std::string_view raw) {
    for (const OldFacialAgeTarget target : kAllOldFacialAgeTargets) {
        if (rawValue(target) == raw) {
            return target;
        }
    }
    return std::nullopt;
}

OldFacialParamHelper& OldFacialParamHelper::shared() {
    return foundation::Environment::current().shared<OldFacialParamHelper>(
        +[] { return std::make_unique<OldFacialParamHelper>(); });
}

// Returns a copy made under the lock, so the caller can go on reading it while setOldModel
// replaces the stored one.
std::optional<AIItemModel> OldFacialParamHelper::oldModel() const {
    std::lock_guard lock(mutex_);
    return oldModel_;
}

void OldFacialParamHelper::setOldModel(std::optional<AIItemModel> model) {
    std::lock_guard lock(mutex_);
    oldModel_ = std::move(model);
}

OldFacialRequestHelper::OldFacialRequestHelper()
    : url(ServiceHosts::faceServiceHost()), credentials(FaceServiceRequest::Credentials::fromSettings()) {}

void OldFacialRequestHelper::setBody(nlohmann::json body) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
}

nlohmann::json OldFacialRequestHelper::body() const {
    std::lock_guard lock(mutex_);
    return body_;
}

// Signs whatever body is stored at this moment, so setBody has to come first; without it an empty
// object is sent.
void OldFacialRequestHelper::send(std::string_view path, Completion completion) {
    SignedRequest request;
    {
        std::lock_guard lock(mutex_);
        request = FaceServiceRequest::make(url, path, body_, credentials, SignedRequest::timestampSeconds());
    }
    // The device field, the signature and the query's credential stay out of the log.
    printLog("body: " + request.body.value_or(""));
    // Posted after the lock is released: a completion may run at once on this thread, and one that
    // called setBody would otherwise block on the mutex this thread already holds.
    NetWorkUtils::POST(request.url, request.headers, request.body,
                       NetWorkUtils::DictionaryCompletion(
                           [completion = std::move(completion)](const nlohmann::json& dictionary,
                                                                std::optional<RequestError> error) {
                               if (completion) {
                                   completion(dictionary, error);
                               }
                           }));
}

OldFacialHelper& OldFacialHelper::shared() {
    // Per environment: the sender's host and credentials come from the settings of its environment.
    return foundation::Environment::current().shared<OldFacialHelper>(
        +[] { return std::make_unique<OldFacialHelper>(); });
}

nlohmann::json OldFacialHelper::requestBody(std::string_view targetAge,
                                            const std::optional<nlohmann::json>& extraParam) {
    nlohmann::json body = {{"async", 0}, {"target_age", std::string(targetAge)}};
    // Anything but an object is ignored. A key that is already present is replaced, so an extra
    // "target_age" wins over the age passed in.
    if (extraParam && extraParam->is_object()) {
        for (const auto& [key, value] : extraParam->items()) {
            body[key] = value;
        }
    }
    return body;
}

std::string OldFacialHelper::imageAddress(std::string_view imageKeyOrURL, bool domestic) {
    // Either scheme: the baby time machine hands over https addresses.
    if (imageKeyOrURL.find("http://") != std::string_view::npos ||
        imageKeyOrURL.find("https://") != std::string_view::npos) {
        return std::string(imageKeyOrURL);
    }
    return faceCDNBase(domestic) + std::string(imageKeyOrURL);
}

// A picture address wins over everything else, even an error passed beside it. Without one,
// {"error_code": 0} still counts as a failure and reports "0"; a code that is not an integer falls
// through to the error's description.
void OldFacialHelper::handleReply(const nlohmann::json& dictionary,
                                  const std::optional<RequestError>& error,
                                  const Completion& completion) {
    if (!completion) {
        return;
    }
    if (dictionary.is_object()) {
        if (const auto data = dictionary.find("data"); data != dictionary.end() && data->is_object()) {
            if (const auto url = data->find("result_url"); url != data->end() && url->is_string()) {
                printLog("请求成功 " + url->get<std::string>());
                completion(url->get<std::string>(), std::nullopt);
                return;
            }
        }
        if (const auto code = dictionary.find("error_code");
            code != dictionary.end() && code->is_number_integer()) {
            const std::string text = std::to_string(code->get<std::int64_t>());
            printLog("请求失败 error_code:" + text);
            completion(std::nullopt, text);
            return;
        }
    }
    // With neither address, code nor error the text is empty but still present, so the caller can
    // tell failure by the missing address.
    std::string description = error ? SignedRequest::errorDescription(*error) : std::string();
    printLog("请求失败 " + description);
    completion(std::nullopt, std::move(description));
}

void OldFacialHelper::requestOldFacial(std::string_view imageKeyOrURL,
                                       std::string_view targetAge,
                                       Completion completion) {
    // Read anew for each request, so a configuration set later applies from the next one; until
    // then only the base fields and the photo are sent.
    const auto model = OldFacialParamHelper::shared().oldModel();
    nlohmann::json body = requestBody(targetAge, model ? model->extraParam : std::nullopt);
    const std::string address = imageAddress(imageKeyOrURL, ATDeviceInfo::isChinesePhone());
    // Set after the merge so that an extra parameter of the same name cannot replace the photo.
    body["image_url"] = address;
    printLog("请求体参数image_url " + address);
    netWorkHelper.setBody(std::move(body));
    netWorkHelper.send(kPath, [completion = std::move(completion)](const nlohmann::json& dictionary,
                                                                   const std::optional<RequestError>& error) {
        handleReply(dictionary, error, completion);
    });
}
