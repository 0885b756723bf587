#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/services/ServiceForms.h"

namespace services {

// The quiz service's three endpoints over the catalogue in the fixture folder's "quiz/" (one file
// per quiz: the quiz as the service sends it, its results and the rule that picks one, which is never
// sent; see tools/services/README.md).
//
//   list   ("/api/v1/quiz/list"):   needs "size=999", "category_id" "100" and a "device"; the
//                                   personality quizzes whose type is in "accept_types", without
//                                   their questions;
//   fetch  ("/api/v1/quiz/fetch"):  the quiz named by "quiz_id", or "QUIZ_NOT_FOUND";
//   answer ("/api/v1/quiz/answer"): the result under "quzi_answer", picked by the quiz's rule from
//                                   the option ids of "answer_list", each counted once.
//
// Every "{{standin}}" in a served text becomes `baseURL`, so pictures point back at this stand-in.
// Stateless: the files are read on every request. Any thread.
[[nodiscard]] bool isQuizCatalogueEndpoint(std::string_view path);
// The reply object for a verified request to one of the endpoints (a refused one carries its status
// text, as the service's do).
[[nodiscard]] nlohmann::json quizCatalogueReply(const StandInConfig& config,
                                                const ReceivedRequest& request,
                                                const Verdict& verdict,
                                                const std::string& baseURL);

// The path of a served picture ("/pictures/<name>.png"), from the main bundle's rasterised images;
// none for anything else.
[[nodiscard]] std::optional<std::string> pictureFile(std::string_view path);

}  // namespace services
