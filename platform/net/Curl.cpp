/*
 * Runs libcurl's global setup in a function-local static, which C++ initialises thread-safely.
 */
#include "platform/net/Curl.h"

namespace net {

bool ensureCurlInitialized() {
    static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialized;
}

}  // namespace net
