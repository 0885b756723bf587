#pragma once

#include <optional>
#include <string_view>

#include "platform/net/Error.h"
#include "platform/net/URLRequest.h"

namespace net {

// The one place that decides what happens to a redirect reply, so the session follows none itself
// (libcurl's own following re-sends every custom header field, signatures included, to whatever host
// the Location names). The session asks after each reply; a Follow decision carries the request of
// the next hop, which the session sends as a new transfer. Stateless.
class RedirectRule {
public:
    enum class Action {
        // Hand the reply to the caller as it came.
        Deliver,
        // Send `next`.
        Follow,
        // End the task with `error`.
        Fail,
    };
    struct Decision {
        Action action = Action::Deliver;
        std::optional<URLRequest> next;
        std::optional<Error> error;
    };

    // `current`: the request the reply answers; `location`: the absolute URL the reply names (libcurl
    // resolves a relative Location against the request's URL); `followed`: hops already taken for
    // this task. Only 301, 302, 303, 307 and 308 are redirects. 303 turns any method but HEAD into a
    // bodiless GET, and 301 and 302 do so for POST, as browsers and libcurl do; 307 and 308 keep the
    // method and the body.
    [[nodiscard]] static Decision decide(const URLRequest& current,
                                         int status,
                                         std::string_view location,
                                         int followed,
                                         long maximumRedirects);

    [[nodiscard]] static bool isRedirectStatus(int status);
};

}  // namespace net
