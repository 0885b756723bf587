// zentrova-services: the local stand-in of the maker's services, for running the app on one machine.
//
//   zentrova-services [--port N] [--resources DIR] [--fixtures DIR] [--statistics-log FILE]
//
// Serves on 127.0.0.1. Keys and the store identifier come from the bundle's settings file (the
// resources folder the app itself finds, or DIR); the port defaults to the one the settings' hosts
// name, so the app reaches it without further setup. Replies come from the fixture folder
// (tests/data/services, looked up beside the executable and in the folders above it). Runs until
// interrupted. It also answers the public-IP text service and takes the statistics uploads, one
// decoded record a line appended to FILE (default: the home folder's Library/Caches/
// statistics-uploads.jsonl).

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "core/ServiceSettings.h"
#include "platform/foundation/FileManager.h"
#include "platform/net/URL.h"
#include "tools/services/StandIn.h"

namespace {

constexpr int kFallbackPort = 18230;

std::optional<std::filesystem::path> findFixtures(const char* argv0) {
    std::error_code error;
    auto folder = std::filesystem::canonical("/proc/self/exe", error).parent_path();
    if (error) {
        folder = std::filesystem::absolute(argv0).parent_path();
    }
    for (; !folder.empty(); folder = folder.parent_path()) {
        const auto candidate = folder / "tests" / "data" / "services";
        if (std::filesystem::is_directory(candidate, error)) {
            return candidate;
        }
        if (folder == folder.parent_path()) {
            break;
        }
    }
    return std::nullopt;
}

int portOfSettings() {
    const auto url = net::URL::parse(ServiceSettings::host(ServiceHostSet::Overseas, ServiceHostRole::Quiz));
    if (url && url->effectivePort()) {
        return *url->effectivePort();
    }
    return kFallbackPort;
}

int usage() {
    std::cerr
        << "usage: zentrova-services [--port N] [--resources DIR] [--fixtures DIR] [--statistics-log FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> port;
    std::optional<std::filesystem::path> fixtures;
    std::optional<std::filesystem::path> statisticsLog;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string value = argv[++i];
        if (argument == "--port") {
            port = std::atoi(value.c_str());
            if (*port <= 0 || *port > 65535) {
                return usage();
            }
        } else if (argument == "--resources") {
            // Read before the bundle is first opened below.
            setenv("ZENTROVA_RESOURCES", value.c_str(), 1);
        } else if (argument == "--fixtures") {
            fixtures = value;
        } else if (argument == "--statistics-log") {
            statisticsLog = value;
        } else {
            return usage();
        }
    }
    if (!fixtures) {
        fixtures = findFixtures(argv[0]);
    }
    if (!fixtures) {
        std::cerr << "zentrova-services: no fixture folder (tests/data/services); pass --fixtures DIR\n";
        return 1;
    }

    // The signals are waited for on this thread, so the server's threads never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    auto config = services::StandInConfig::fromMainBundle(*fixtures);
    // The app's statistics uploads end here, one record a line, where a person can read them.
    config.statisticsLog =
        statisticsLog.value_or(foundation::FileManager::cachesDirectory() / "statistics-uploads.jsonl");
    std::filesystem::create_directories(config.statisticsLog->parent_path());
    services::StandIn standIn(std::move(config), port.value_or(portOfSettings()));
    if (!standIn.isListening()) {
        std::cerr << "zentrova-services: cannot listen on 127.0.0.1:" << port.value_or(portOfSettings())
                  << "\n";
        return 1;
    }
    std::cout << "zentrova-services: serving on " << standIn.baseURL() << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    standIn.stop();
    return 0;
}
