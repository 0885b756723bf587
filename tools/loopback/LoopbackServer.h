#pragma once

#include <string>
#include <thread>

#include <httplib.h>

namespace loopback {

// An HTTP server on 127.0.0.1 served from a thread of its own: the part every local stand-in shares.
//
// The owner registers its handlers on server(), then calls listen(). stop() ends serving and may be
// called from any thread, the serving ones included; wait() blocks until the serving thread has
// ended. An owner whose handlers use its own members stops and waits in its destructor, before those
// members go. Connections carry one request each: a client that keeps its connections open would
// otherwise hold a worker thread each until the server stops.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] httplib::Server& server() { return server_; }

    // Binds 127.0.0.1 on port (0 takes a free one) and starts serving; returns once the accept loop
    // runs, so that a stop() right after finds it. False, with port() -1, when the port cannot be
    // bound.
    bool listen(int port);
    [[nodiscard]] bool isListening() const { return port_ > 0; }
    [[nodiscard]] int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    [[nodiscard]] std::string baseURL() const;

    void stop();
    // Returns at once when called on the serving thread itself or when nothing serves.
    void wait();

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

}  // namespace loopback
