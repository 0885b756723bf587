/*
 * Runs the S3 store as a Node.js child process joined by two pipes and learns its port from the
 * line it prints. The constructor looks for node and the installed packages, spawns start.js, then
 * polls the child's output until a full line, the end of output or the 20-second limit. A failed
 * step leaves port_ without a positive value and a reason in failure_. stdinFd_ stays open while
 * the child is wanted, because closing it is what asks the child to stop.
 */
#include "tests/support/core/LocalS3Server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tests/support/TestEnvironment.h"

extern char** environ;

namespace testsupport {

namespace {

std::filesystem::path serverFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* folder = std::getenv("ZENTROVA_S3RVER_DIR"); folder && *folder) {
        return folder;
    }
    // tests/data sits two levels below the repository root.
    return std::filesystem::weakly_canonical(testDataPath("") / ".." / ".." / "tools" / "s3rver");
}

// True when an executable "node" is in one of the PATH's folders.
bool nodeOnPath() {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        // For "/a:/b" the first pass finds the colon at 2 and tests "/a"; "/b" has no colon, so
        // the second pass is the last.
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        const auto candidate = std::filesystem::path(folder.empty() ? "." : std::string(folder)) / "node";
        // Folders usually carry the execute permission too, so access() alone would accept a
        // directory named "node".
        if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
            return true;
        }
        if (colon == std::string_view::npos) {
            break;
        }
        folders.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace

LocalS3Server::LocalS3Server(const std::string& bucket,
                             const std::string& accessKeyId,
                             const std::string& secretAccessKey) {
    if (!nodeOnPath()) {
        // Only this exit sets nodeMissing_, which makes ZENTROVA_REQUIRE_S3_SERVER skip the test;
        // the later failures make it fail.
        nodeMissing_ = true;
        failure_ =
            "Node.js is not installed (no \"node\" on the PATH): the S3 upload tests need Node.js 20 or "
            "later and scripts/bootstrap";
        return;
    }
    const auto folder = serverFolder();
    if (!std::filesystem::exists(folder / "node_modules" / "@20minutes" / "s3rver")) {
        failure_ = "the local S3 server is not installed in " + folder.string() + ": run scripts/bootstrap";
        return;
    }

    int toChild[2];
    int fromChild[2];
    // O_CLOEXEC closes the original ends when the child starts. Without it the child would hold
    // the write end of its own input and never see that input close.
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
        failure_ = "cannot create pipes";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Index 0 is a pipe's read end and 1 its write end. The dup2 copies do not inherit O_CLOEXEC,
    // so they survive the exec. Standard error is left alone and goes where the test's own does.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        // S3RVER_ settings from the outer shell are dropped so that they cannot clash with the two
        // added below.
        if (!text.starts_with("S3RVER_") && !text.starts_with("NODE_OPTIONS=") &&
            !text.starts_with("LD_PRELOAD=")) {
            environment.emplace_back(text);
        }
    }
    environment.push_back("S3RVER_ACCESS_KEY_ID=" + accessKeyId);
    environment.push_back("S3RVER_SECRET_ACCESS_KEY=" + secretAccessKey);
    std::vector<char*> envp;
    // envp points into these strings, so `environment` must be complete here and stay unchanged
    // until the spawn: growing it could move them.
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    std::string program = "node";
    std::string script = (folder / "start.js").string();
    std::string bucketOption = "--bucket";
    std::string bucketName = bucket;
    char* argv[] = {program.data(), script.data(), bucketOption.data(), bucketName.data(), nullptr};
    const int spawned = posix_spawnp(&pid_, "node", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (spawned != 0) {
        // A failed spawn leaves the pid unspecified; -1 keeps the destructor from signalling some
        // other process.
        pid_ = -1;
        ::close(toChild[1]);
        ::close(fromChild[0]);
        failure_ = "node is on the PATH but cannot be started";
        return;
    }
    stdinFd_ = toChild[1];

    // Read the "PORT <n>" line.
    std::string line;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < giveUp) {
        pollfd descriptor{fromChild[0], POLLIN, 0};
        // The 100 ms limit lets the loop check its deadline again; a timeout and an interrupted
        // poll are both simply retried.
        if (::poll(&descriptor, 1, 100) <= 0) {
            continue;
        }
        char buffer[256];
        const ssize_t n = ::read(fromChild[0], buffer, sizeof(buffer));
        // Zero means the output has closed, as when the child dies early, so there is no need to
        // sit out the 20 seconds. It can only come because the parent closed its own copy of the
        // write end above.
        if (n <= 0) {
            break;
        }
        // The line may arrive in pieces, such as "PORT 45" and then "67", so the parts are joined
        // until the newline.
        line.append(buffer, static_cast<size_t>(n));
    }
    ::close(fromChild[0]);
    if (line.starts_with("PORT ")) {
        // Skips the five characters of "PORT "; atoi stops at the newline and gives 0 for text
        // that is no number, which the next check takes as a failure.
        port_ = std::atoi(line.c_str() + 5);
    }
    if (port_ <= 0) {
        failure_ = "the local S3 server did not start (see its messages above; it needs Node.js 20 or later)";
    }
}

LocalS3Server::~LocalS3Server() {
    if (stdinFd_ >= 0) {
        // The server stops when its input closes; the signal is for one that does not.
        ::close(stdinFd_);
    }
    // The guard matters: with -1, kill would signal every process it may and waitpid would take
    // any child. Waiting after the signal reaps the child, so it does not linger as a zombie.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

std::string LocalS3Server::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

}  // namespace testsupport
