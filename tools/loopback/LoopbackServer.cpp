/*
 * Runs an HTTP server on its own thread, binding on the caller's thread first so that the port is
 * known before serving starts.
 */
#include "tools/loopback/LoopbackServer.h"

#include <chrono>

namespace loopback {

LoopbackServer::LoopbackServer() {
    server_.set_keep_alive_max_count(1);
}

LoopbackServer::~LoopbackServer() {
    stop();
    wait();
}

bool LoopbackServer::listen(int port) {
    if (port == 0) {
        port_ = server_.bind_to_any_port("127.0.0.1");
    } else if (server_.bind_to_port("127.0.0.1", port)) {
        port_ = port;
    }
    // Covers both ways of binding, since a failed one leaves no positive port.
    if (port_ <= 0) {
        port_ = -1;
        return false;
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits at most five seconds for the accept loop.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
    }
    return true;
}

std::string LoopbackServer::baseURL() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::stop() {
    server_.stop();
}

void LoopbackServer::wait() {
    // A thread cannot join itself, so a handler calling this returns at once.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

}  // namespace loopback
