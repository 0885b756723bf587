/*
 * Serves canned or custom HTTP replies on the loopback address and keeps a record of what clients
 * sent. Every route leads to dispatch(), which runs on a server thread, stores the request, looks
 * up a handler by method and path, and calls it. Both reply() and stall() register their handlers
 * through on(). One mutex guards the handler table, the record and the release flag, while the
 * count of running handlers is shared by all servers in the process.
 */
#include "tests/support/net/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>

#include <gtest/gtest.h>

namespace testsupport {

namespace {
// Handlers running on any server's threads, for the idle check.
std::atomic<std::size_t> gHandlersRunning{0};
}  // namespace

namespace {

// The sizes are compared first because std::equal takes the length from `a` alone and would read
// past a shorter `b`. The casts matter since std::tolower is undefined for negative char values.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [fieldName, value] : headers) {
        if (sameName(fieldName, name)) {
            return value;
        }
    }
    // Distinct from a field that was sent with an empty value, which returns an empty string.
    return std::nullopt;
}

LocalHttpServer::LocalHttpServer() {
    // Keep-alive connections would hold a worker thread each between tests' requests; one request
    // per connection keeps the server's threads free and the shutdown quick.
    server_.set_keep_alive_max_count(1);
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        dispatch(request, response);
    };
    // The patterns match any path, so handlers can be added or replaced while the server runs,
    // without touching its own routes.
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    server_.Put(".*", handler);
    server_.Patch(".*", handler);
    server_.Delete(".*", handler);
    server_.Options(".*", handler);

    // Binding apart from listening makes the port known before the thread starts. On failure no
    // thread exists, which is why the destructor tests joinable().
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        ADD_FAILURE() << "the local HTTP server could not bind a port on 127.0.0.1";
        return;
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket already listens (connections wait in its backlog); waiting for the accept loop makes
    // sure stop() in the destructor finds it running.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
    }
}

LocalHttpServer::~LocalHttpServer() {
    // Must come before the join: a worker still waiting in a stalled handler would keep the
    // listening thread from finishing.
    releaseStalled();
    server_.stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::string LocalHttpServer::baseURL() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string LocalHttpServer::url(std::string_view pathAndQuery) const {
    return baseURL() + std::string(pathAndQuery);
}

void LocalHttpServer::on(std::string_view method, std::string_view path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[{std::string(method), std::string(path)}] = std::move(handler);
}

void LocalHttpServer::reply(std::string_view method, std::string_view path, CannedReply reply) {
    // The closure owns its copy of the reply, so it can answer any number of requests.
    on(method, path, [reply = std::move(reply)](const RecordedRequest&, httplib::Response& response) {
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            response.set_header(name, value);
        }
        response.set_content(reply.body, reply.contentType.c_str());
    });
}

void LocalHttpServer::reply(std::string_view method,
                            std::string_view path,
                            int status,
                            std::string body,
                            std::string contentType) {
    CannedReply canned;
    canned.status = status;
    canned.body = std::move(body);
    canned.contentType = std::move(contentType);
    reply(method, path, std::move(canned));
}

void LocalHttpServer::stall(std::string_view method, std::string_view path) {
    on(method, path, [this](const RecordedRequest&, httplib::Response& response) {
        // A stalled handler is not work under way: the client gives up on it, and it answers no
        // one until released.
        --gHandlersRunning;
        std::unique_lock lock(mutex_);
        // Waiting gives up mutex_, so other requests and the accessors still get through. The flag
        // is never reset, so a stall registered after a release answers at once.
        stallRelease_.wait(lock, [this] { return released_; });
        ++gHandlersRunning;
        response.status = 503;
    });
}

void LocalHttpServer::releaseStalled() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a handler between testing the flag and going to sleep cannot
        // miss the notification.
        released_ = true;
    }
    stallRelease_.notify_all();
}

std::vector<RecordedRequest> LocalHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, which later requests do not change.
    return requests_;
}

std::size_t LocalHttpServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::size_t LocalHttpServer::requestCount(std::string_view path) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                  [&](const RecordedRequest& r) { return r.path == path; }));
}

void LocalHttpServer::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

void LocalHttpServer::dispatch(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.target = request.target;
    const std::size_t question = request.target.find('?');
    // For "/ping?a=1" the mark is at 5, giving the path "/ping" and the query "a=1". Without a
    // mark, find() returns npos and substr() keeps the whole target. Only the first mark splits,
    // so later ones stay in the query.
    recorded.path = request.target.substr(0, question);
    if (question != std::string::npos) {
        recorded.rawQuery = request.target.substr(question + 1);
    }
    for (const auto& [name, value] : request.headers) {
        // Added by the server library itself, not sent by the client.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") {
            continue;
        }
        recorded.headers.emplace_back(name, value);
    }
    recorded.body = request.body;

    Handler handler;
    {
        // The handler is copied out so that it runs without mutex_, which stalled handlers lock
        // themselves. Recording comes first, so requests answered with 404 are counted too.
        std::lock_guard lock(mutex_);
        requests_.push_back(recorded);
        // HEAD requests share the GET handler, but the record keeps "HEAD" as the method.
        const std::string method = request.method == "HEAD" ? "GET" : request.method;
        if (auto it = handlers_.find({method, recorded.path}); it != handlers_.end()) {
            handler = it->second;
        }
    }
    if (!handler) {
        response.status = 404;
        response.set_content("no handler", "text/plain");
        return;
    }
    // For a stalled request the count goes from 0 to 1 here, back to 0 while it waits, to 1 on
    // release and to 0 below.
    ++gHandlersRunning;
    handler(recorded, response);
    --gHandlersRunning;
}

std::size_t LocalHttpServer::handlersRunning() {
    return gHandlersRunning.load();
}

// Binds to port 0 so the system picks a free port, reads the number back and closes the socket
// without ever listening. Returns -1 if any of these steps before the close fails.
int unusedLocalPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int port = -1;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        // The socket address holds the port in network byte order.
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

}  // namespace testsupport
