/*
 * Encrypts a small model, checks the length and repeatability of the result, then writes the
 * intact file and several damaged copies to disk to see that decryptModel returns the model for
 * the right key and empty bytes otherwise.
 */
#include "core/EncryptionModel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TestEnvironment.h"

namespace {

// Opening truncates, so each case replaces the file that the case before it left. The stream
// closes on return, before decryptModel reads the path.
void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(EncryptionModel, RoundTripsAndRefusesAnythingElse) {
    const Bytes model = foundation::bytesFromString("TFL3 and some weights, standing in for a model");
    const auto file = EncryptionModel::encryptModel(model, "org.example.key");
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->size(), 4 + 12 + model.size() + 16);
    EXPECT_EQ(EncryptionModel::encryptModel(model, "org.example.key"), file) << "reproducible";

    Bytes wrongMagic = *file;
    wrongMagic[3] = '2';
    Bytes flipped = *file;
    // With 4 + 12 bytes in front, index 20 is the fifth byte of the ciphertext.
    flipped[20] ^= 1;
    // 31 is one byte less than 4 + 12 + 16, the size of a file that holds an empty model.
    const Bytes tooShort(file->begin(), file->begin() + 31);

    struct Case {
        const char* name;
        Bytes file;
        std::string key;
        Bytes expected;
    };
    const Case cases[] = {
        {"right key", *file, "org.example.key", model},
        {"wrong key", *file, "org.example.kez", {}},
        {"wrong magic", wrongMagic, "org.example.key", {}},
        {"changed ciphertext", flipped, "org.example.key", {}},
        {"shorter than header and tag", tooShort, "org.example.key", {}},
        {"empty file", {}, "org.example.key", {}},
    };
    testsupport::TempHome home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = home.path() / "model";
        writeFile(path, c.file);
        EXPECT_EQ(EncryptionModel::decryptModel(path, c.key), c.expected);
    }
    EXPECT_TRUE(EncryptionModel::decryptModel(home.path() / "missing", "org.example.key").empty());
}

}  // namespace
