/*
 * Runs a loopback TCP listener whose background thread accepts one client at a time, reads once,
 * up to 4096 bytes, and closes the connection unanswered. The socket is bound and listening before
 * the thread starts, and the destructor shuts it down so that accept() fails, the loop returns and
 * join() can finish.
 */
#include "tests/Classes/Facial/BabyPrediction/BabyTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace babytest {

DroppingServer::DroppingServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() reads back which one.
    address.sin_port = 0;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(socket_, 4);
    thread_ = std::thread([fd = socket_] {
        for (;;) {
            const int client = ::accept(fd, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            char buffer[4096];
            (void)::recv(client, buffer, sizeof(buffer), 0);
            ::close(client);
        }
    });
}

DroppingServer::~DroppingServer() {
    ::shutdown(socket_, SHUT_RDWR);
    ::close(socket_);
    thread_.join();
}

}  // namespace babytest
