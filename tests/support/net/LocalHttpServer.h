#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

namespace testsupport {

// One request as the server received it.
struct RecordedRequest {
    std::string method;
    // The path without the query, as sent (not percent-decoded).
    std::string path;
    // The request target exactly as it came on the request line: path, "?" and the raw query text
    // ("+" and escapes untouched), which is what signatures are computed over.
    std::string target;
    // The text after "?" in `target`; empty when there was none.
    std::string rawQuery;
    // Header fields sorted by name (the server library does not keep their order).
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Case-insensitive lookup of the first field of that name.
    [[nodiscard]] std::optional<std::string> header(std::string_view name) const;
};

// A reply for reply(): status, body, content type and extra header fields.
struct CannedReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
};

// An HTTP server on 127.0.0.1 and a free port, for tests that need a real peer.
//
// It starts serving in the constructor, on its own thread, and stops in the destructor. Handlers are
// registered per method and exact path; a request for which none is registered gets 404. Every
// request is recorded before its handler runs, with its raw target, headers and body, and can be read
// from the test thread at any time. Handlers run on the server's worker threads.
//
//   LocalHttpServer server;
//   server.reply("GET", "/ping", 200, "pong");
//   ... request server.url("/ping?a=1") ...
//   EXPECT_EQ(server.requests().at(0).rawQuery, "a=1");
class LocalHttpServer {
public:
    using Handler = std::function<void(const RecordedRequest& request, httplib::Response& response)>;

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    [[nodiscard]] int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    [[nodiscard]] std::string baseURL() const;
    // baseURL() + pathAndQuery ("/a?b=c").
    [[nodiscard]] std::string url(std::string_view pathAndQuery) const;

    // Replaces any handler for the same method and path. Method in upper case ("GET", "POST").
    void on(std::string_view method, std::string_view path, Handler handler);
    // A handler that always answers with the same reply.
    void reply(std::string_view method, std::string_view path, CannedReply reply);
    void reply(std::string_view method,
               std::string_view path,
               int status,
               std::string body,
               std::string contentType = "text/plain");
    // A handler that never answers until the server is destroyed (or releaseStalled() is called),
    // for time-out tests: the client gives up first.
    void stall(std::string_view method, std::string_view path);
    // Lets every stalled handler return (with 503).
    void releaseStalled();

    [[nodiscard]] std::vector<RecordedRequest> requests() const;
    [[nodiscard]] std::size_t requestCount() const;
    // Requests whose path (without query) is `path`.
    [[nodiscard]] std::size_t requestCount(std::string_view path) const;
    void clearRequests();

    // Handlers running right now on the threads of every server, stalled ones included.
    [[nodiscard]] static std::size_t handlersRunning();

    // The underlying server, for settings the helpers above do not cover.
    [[nodiscard]] httplib::Server& server() { return server_; }

private:
    void dispatch(const httplib::Request& request, httplib::Response& response);

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Handler> handlers_;
    std::vector<RecordedRequest> requests_;
    std::condition_variable stallRelease_;
    bool released_ = false;
};

// A port on 127.0.0.1 that nothing listens on (it was free a moment ago), for connection-refused
// tests.
[[nodiscard]] int unusedLocalPort();

}  // namespace testsupport
