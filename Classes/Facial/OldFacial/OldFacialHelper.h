#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Classes/Facial/OldFacial/AIItemModel.h"
#include "core/FaceServiceRequest.h"
#include "core/NetWorkUtils.h"

class FaceInfoModel;

// The ages a face can be aged to, by their two-character raw values.
enum class OldFacialAgeTarget { age10, age15, age25, age40, age60, age80 };
inline constexpr OldFacialAgeTarget kAllOldFacialAgeTargets[] = {
    OldFacialAgeTarget::age10, OldFacialAgeTarget::age15, OldFacialAgeTarget::age25,
    OldFacialAgeTarget::age40, OldFacialAgeTarget::age60, OldFacialAgeTarget::age80};
[[nodiscard]] std::string_view rawValue(OldFacialAgeTarget target);
// None for any text that is not one of the six raw values.
[[nodiscard]] std::optional<OldFacialAgeTarget> oldFacialAgeTarget(std::string_view raw);

enum class OldFacialTargetAgeGroup { youngGroup, normalGroup, oldGroup };

// The remote face-ageing configuration: the AI list's face-ageing entry, filled by the home's loader.
class OldFacialParamHelper {
public:
    static OldFacialParamHelper& shared();

    [[nodiscard]] std::optional<AIItemModel> oldModel() const;
    void setOldModel(std::optional<AIItemModel> model);

private:
    mutable std::mutex mutex_;
    std::optional<AIItemModel> oldModel_;
};

// The face-ageing sender: the body signed on the face service's request form and posted through the
// executor. The completion runs exactly once, on the URL session's queue (at once on the calling
// thread for an address that does not parse).
class OldFacialRequestHelper {
public:
    using Completion =
        std::function<void(const nlohmann::json& dictionary, const std::optional<RequestError>& error)>;

    OldFacialRequestHelper();

    void setBody(nlohmann::json body);
    [[nodiscard]] nlohmann::json body() const;
    void send(std::string_view path, Completion completion);

    // The face-service base address, chosen once per process by the country code.
    std::string url;
    const FaceServiceRequest::Credentials credentials;

private:
    mutable std::mutex mutex_;
    nlohmann::json body_ = nlohmann::json::object();
};

// The face-ageing entry point of the edit screen: one photo and one age in, the aged picture's
// address (or the error text) out.
class OldFacialHelper {
public:
    static constexpr std::string_view kPath = "/api/public/v1/graphics/face_aging";
    // (aged picture address, error text): exactly one of them.
    using Completion = std::function<void(std::optional<std::string> url, std::optional<std::string> error)>;

    static OldFacialHelper& shared();

    // {"async": 0, "target_age": age}, then the configuration's extra parameters over it.
    [[nodiscard]] static nlohmann::json requestBody(std::string_view targetAge,
                                                    const std::optional<nlohmann::json>& extraParam);
    // An address with a scheme as it is, a key after the object store's CDN base.
    [[nodiscard]] static std::string imageAddress(std::string_view imageKeyOrURL, bool domestic);
    // The reply judged: "data"."result_url", else an integer "error_code", else the error's words.
    static void handleReply(const nlohmann::json& dictionary,
                            const std::optional<RequestError>& error,
                            const Completion& completion);

    void requestOldFacial(std::string_view imageKeyOrURL, std::string_view targetAge, Completion completion);

    std::string selectImage;
    std::string selectAgeNumber = "55";
    std::shared_ptr<FaceInfoModel> faceModel;
    OldFacialRequestHelper netWorkHelper;
};
