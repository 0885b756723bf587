// The local OSS stand-in for the app's local run: serves the key pairs and buckets of the app's
// settings on 127.0.0.1 until it is stopped.
//
//   zentrova-oss-standin [port]     (default 18232, the port of the settings that ship)

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "tools/objectstore/OSSStandIn.h"

namespace {
objectstore::OSSStandIn* gServer = nullptr;
}

int main(int argc, char** argv) {
    const int port = argc > 1 ? std::atoi(argv[1]) : 18232;
    objectstore::OSSStandIn server(objectstore::OSSStandInConfig::fromMainBundle(), port);
    if (!server.isListening()) {
        std::fprintf(stderr, "zentrova-oss-standin: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    gServer = &server;
    std::signal(SIGINT, [](int) { gServer->stop(); });
    std::signal(SIGTERM, [](int) { gServer->stop(); });
    std::printf("zentrova-oss-standin: listening on %s\n", server.baseURL().c_str());
    std::fflush(stdout);
    server.wait();
    return 0;
}
