#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/services/ServiceForms.h"

namespace services {

// The article service's two endpoints over the catalogue in the fixture folder's "article/" (one
// file per article: "group", the type of the group it is listed in, and "article", the article as
// the fetch endpoint sends it; see tools/services/README.md).
//
//   list  ("/api/v1/article/list/by_lang"): needs a "device"; the groups under "data", in the order
//                                           their first article's file sorts, each article without
//                                           its "content";
//   fetch ("/api/v1/article/fetch"):        the article whose "id" is "article_id" under "article",
//                                           or "ARTICLE_NOT_FOUND".
//
// Every "{{standin}}" becomes `baseURL`, so icons and pictures point at the stand-in's picture route.
// Stateless: the files are read on every request. Any thread.
[[nodiscard]] bool isArticleCatalogueEndpoint(std::string_view path);
[[nodiscard]] nlohmann::json articleCatalogueReply(const StandInConfig& config,
                                                   const ReceivedRequest& request,
                                                   const Verdict& verdict,
                                                   const std::string& baseURL);

}  // namespace services
