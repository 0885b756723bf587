#pragma once

#include <curl/curl.h>

#include "platform/foundation/UniqueHandle.h"

namespace net {

// Owning handles for libcurl's objects. Everything in the process that talks to libcurl goes through
// these and calls ensureCurlInitialized() first, so the library's global state is set up exactly once.
using CurlEasy = foundation::UniqueHandle<CURL, foundation::HandleDeleter<curl_easy_cleanup>>;
using CurlMulti = foundation::UniqueHandle<CURLM, foundation::HandleDeleter<curl_multi_cleanup>>;
using CurlSlist = foundation::UniqueHandle<curl_slist, foundation::HandleDeleter<curl_slist_free_all>>;

// Runs curl_global_init once for the whole process; later calls return the first call's result.
// Thread-safe. The matching cleanup never runs: transfers may still be winding down at exit.
[[nodiscard]] bool ensureCurlInitialized();

}  // namespace net
