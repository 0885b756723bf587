#pragma once

#include "tests/support/TestEnvironment.h"
#include "tools/services/StandIn.h"

namespace servicestest {

// The stand-in's settings for tests: every key of every service, and the fixtures beside the tests.
inline services::StandInConfig testConfig() {
    services::StandInConfig config;
    config.storeIdentifier = "1234567890";
    // ServiceFormsTest also writes this key out literally, so the two must change together.
    config.keys.quizSigningKey = "0123456789ABCDEF";
    // The body keys have eight characters, the length of a DES key.
    config.keys.quizBodyKey = "QUIZKEY1";
    config.keys.palmSigningKey = "FEDCBA9876543210";
    config.keys.palmBodyKey = "PALMKEYS";
    // A test searches for the first four characters of this key.
    config.keys.faceApiKey = "AbCdEfGhIjKlMnOpQrSt";
    config.keys.faceApiSecret = "SecretSecretSecret123456";
    config.keys.faceSecretKey = "RmNtILFcs0qwFLAoQMR5Qre1";
    config.keys.dataBodyKey = "DATAKEY1";
    config.keys.dataSigningKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    // A test replaces the first ten characters of this key in a finished query.
    config.keys.configurationAppKey = "abcdefghijklmnopqrstuvwxy";
    config.keys.configurationSigningKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";
    config.keys.configurationReplyKey = "ReplyKey1234567890abcd";
    config.fixtures = testsupport::testDataPath("services");
    return config;
}

}  // namespace servicestest
