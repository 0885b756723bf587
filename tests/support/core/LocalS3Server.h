#pragma once

#include <sys/types.h>

#include <string>

#include <gtest/gtest.h>

namespace testsupport {

// The local S3-compatible store (tools/s3rver, which checks Signature Version 4) as a child process,
// for the upload tests: it serves one bucket on 127.0.0.1 and a free port, accepts exactly the given
// key pair, and keeps its objects in a temporary folder that goes with it.
//
// The constructor starts it and waits (real time, at most 20 s) for the line that gives its port;
// the destructor stops it. Node.js and the store's packages come from scripts/bootstrap. When no
// "node" is on the PATH at all, nodeMissing() is true and the tests skip; any other reason the store
// does not start (packages not installed, an old Node.js, a crash) leaves isRunning() false with
// failureReason() saying what to do, and the tests fail. The credentials reach the child through its
// environment, never its command line.
class LocalS3Server {
public:
    LocalS3Server(const std::string& bucket,
                  const std::string& accessKeyId,
                  const std::string& secretAccessKey);
    ~LocalS3Server();
    LocalS3Server(const LocalS3Server&) = delete;
    LocalS3Server& operator=(const LocalS3Server&) = delete;

    [[nodiscard]] bool isRunning() const { return port_ > 0; }
    [[nodiscard]] bool nodeMissing() const { return nodeMissing_; }
    [[nodiscard]] const std::string& failureReason() const { return failure_; }
    [[nodiscard]] int port() const { return port_; }
    // "http://127.0.0.1:<port>": the endpoint; objects are at "<endpoint>/<bucket>/<key>".
    [[nodiscard]] std::string endpoint() const;

private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int port_ = -1;
    bool nodeMissing_ = false;
    std::string failure_;
};

// Skips the test when Node.js is absent, fails it when the store could not start for another reason.
#define ZENTROVA_REQUIRE_S3_SERVER(server)                             \
    do {                                                               \
        if ((server).nodeMissing()) {                                  \
            GTEST_SKIP() << (server).failureReason();                  \
        }                                                              \
        ASSERT_TRUE((server).isRunning()) << (server).failureReason(); \
    } while (false)

}  // namespace testsupport
