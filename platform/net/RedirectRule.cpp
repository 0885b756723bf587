/*
 * Turns one reply into an outcome: hand it over, send a next request, or end the task with an
 * error. The checks that can end the decision early run first; the next request is then built from
 * a copy of the current one: new URL, then method and body, then header fields. Nothing is kept
 * between calls, so the caller counts the hops and passes that count in.
 */
#include "platform/net/RedirectRule.h"

#include <array>

#include "platform/net/HTTPHeaders.h"

namespace net {

namespace {

// Fields that say nothing about who is asking, so they may go to another origin.
constexpr std::array<std::string_view, 3> kFieldsKeptAcrossOrigins = {"Accept", "Accept-Language",
                                                                      "User-Agent"};

RedirectRule::Decision fail(ErrorCode code) {
    return {RedirectRule::Action::Fail, std::nullopt, Error(code)};
}

bool keptAcrossOrigins(std::string_view name) {
    for (const auto kept : kFieldsKeptAcrossOrigins) {
        if (equalsIgnoringCase(name, kept)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool RedirectRule::isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

RedirectRule::Decision RedirectRule::decide(const URLRequest& current,
                                            int status,
                                            std::string_view location,
                                            int followed,
                                            long maximumRedirects) {
    if (!isRedirectStatus(status) || location.empty() ||
        current.redirectPolicy() != URLRequestRedirectPolicy::FollowSecurely || current.awsSigV4()) {
        return {};
    }
    const auto target = URL::parse(location);
    if (!target) {
        return fail(ErrorCode::badURL);
    }
    if (!target->isHTTPFamily()) {
        return fail(ErrorCode::unsupportedURL);
    }
    if (target->host().empty()) {
        return fail(ErrorCode::badURL);
    }
    if (current.url().scheme() == "https" && target->scheme() != "https") {
        return fail(ErrorCode::appTransportSecurityRequiresSecureConnection);
    }
    // The count is of hops already taken, so with a limit of 5 the sixth redirect fails, and with
    // 0 the first one does.
    if (followed >= maximumRedirects) {
        return fail(ErrorCode::tooManyRedirects);
    }

    URLRequest next = current;
    next.setURL(*target);
    HTTPHeaders fields = current.allHTTPHeaderFields();
    const std::string& method = current.httpMethod();
    const bool becomesGet =
        (status == 303 && method != "HEAD") || ((status == 301 || status == 302) && method == "POST");
    if (becomesGet) {
        next.setHTTPMethod("GET");
        next.setHTTPBody(std::nullopt);
        fields.remove("Content-Type");
        fields.remove("Content-Length");
    }
    // The method change above has to come first: a POST answered with 303 has lost its body by now
    // and may cross, while one answered with 307 still carries it and its reply goes to the caller
    // instead. The comparison is with the hop that answered, not with the task's first URL.
    if (!target->isSameOrigin(current.url())) {
        const bool carriesBody = next.httpBody() && next.httpMethod() != "GET" && next.httpMethod() != "HEAD";
        if (carriesBody) {
            return {};
        }
        HTTPHeaders kept;
        for (const auto& [name, value] : fields.fields()) {
            if (keptAcrossOrigins(name)) {
                kept.append(name, value);
            }
        }
        fields = std::move(kept);
    }
    next.setAllHTTPHeaderFields(std::move(fields));
    return {Action::Follow, std::move(next), std::nullopt};
}

}  // namespace net
