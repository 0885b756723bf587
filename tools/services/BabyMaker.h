#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/services/FaceDetect.h"
#include "tools/services/MadePictures.h"

namespace services {

// The stand-in's answer to "/api/public/v1/graphics/portrait_zeroshot_baby": a baby picture made
// from the two parents' photos with plain image operations, deterministic in its inputs.
//
// "father_img_url" and "mother_img_url" are fetched only from the loopback addresses of the local
// object stores (`stores`); each face is found with the face check's cascade (the centre square
// without one) and cropped; the two are blended with the father's weight "apperance_slider" ("0.3",
// "0.5" or "0.7", else 0.5), softened, rounded by a mild warp and tinted with a pastel picked by the
// template's own keys. The JPEG is kept in `pictures` under the digest of the inputs and answered as
// {"data": {"result_url": baseURL + "/results/<digest>.jpg"}}. A parent that is missing, refused,
// cannot be fetched or does not decode gets {"error_code": <integer>, "error_msg": ...}.
// Thread-safe.
[[nodiscard]] nlohmann::json babyGenerationReply(const FaceStores& stores,
                                                 const nlohmann::json& body,
                                                 const std::string& baseURL,
                                                 MadePictures& pictures);

// The picture itself: the two encoded parents' faces blended with the father's `weight`, tinted by
// `templateKeys` (the body's keys other than the parents, "async" and "apperance_slider"), as JPEG
// bytes; none when a parent does not decode.
[[nodiscard]] std::optional<std::string> makeBabyPicture(const std::string& fatherBytes,
                                                         const std::string& motherBytes,
                                                         double weight,
                                                         const nlohmann::json& templateKeys);

// The father's weight a body asks for.
[[nodiscard]] double fatherWeight(const nlohmann::json& body);

// Whether a parent address may be fetched: http on a loopback host, under one of the stores'
// endpoints.
[[nodiscard]] bool isLocalStoreAddress(const FaceStores& stores, std::string_view url);

// The stand-in's own banner picture of a template ("/banners/<code>.jpg"): a pastel gradient with
// soft circles, drawn from the code's digest; none for another path.
[[nodiscard]] std::optional<std::string> bannerPicture(std::string_view path);

inline constexpr std::int64_t kBabyParameterError = 1001;
inline constexpr std::int64_t kBabyParentUnavailable = 1002;

}  // namespace services
