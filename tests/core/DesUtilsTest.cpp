#include "core/DesUtils.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/provider.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Operation = DesUtils::Operation;
using Padding = DesUtils::Padding;

Bytes fromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

DesUtils::Key keyFromHex(std::string_view hex) {
    return *DesUtils::keyFromFirstBytes(fromHex(hex));
}

// Published single-DES known answers: the worked example of the DES literature, the first entry of
// NIST SP 800-17's variable-plaintext test, and the ECB example of FIPS 81 (three blocks).
TEST(DesUtils, MatchesPublishedKnownAnswers) {
    struct Case {
        std::string_view key;
        Bytes plain;
        std::string_view cipher;
    };
    const Case cases[] = {
        {"133457799BBCDFF1", fromHex("0123456789ABCDEF"), "85E813540F0AB405"},
        {"0101010101010101", fromHex("8000000000000000"), "95F8A5E5DD31D900"},
        {"0123456789ABCDEF", bytesOf("Now is the time for all "),
         "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cipher));
        const auto key = keyFromHex(c.key);
        EXPECT_EQ(DesUtils::cryptECB(c.plain, key, Operation::Encrypt, Padding::None), fromHex(c.cipher));
        EXPECT_EQ(DesUtils::cryptECB(fromHex(c.cipher), key, Operation::Decrypt, Padding::None), c.plain);
    }
}

TEST(DesUtils, PadsAWholeBlockWithAFullPaddingBlock) {
    const Bytes key = fromHex("133457799BBCDFF1");
    const Bytes plain = fromHex("0123456789ABCDEF");

    const auto cipher = DesUtils::encodePadding5(plain, key);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 16u);
    EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + 8), fromHex("85E813540F0AB405"));

    Bytes padded = plain;
    padded.insert(padded.end(), 8, 0x08);
    EXPECT_EQ(DesUtils::cryptECB(*cipher, keyFromHex("133457799BBCDFF1"), Operation::Decrypt, Padding::None),
              padded);
}

TEST(DesUtils, PaddedFormUsesTheFirstEightKeyBytes) {
    // FIPS 81's example again, now through the padded form with a longer key.
    const Bytes key = fromHex("0123456789ABCDEF0011223344556677");
    const auto cipher = DesUtils::encodePadding5(bytesOf("Now is the time for all "), key);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 32u);
    EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + 24),
              fromHex("3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53"));
}

TEST(DesUtils, RoundTripsEveryTailLength) {
    struct Case {
        std::size_t plainSize, cipherSize;
    };
    const Case cases[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {9, 16}, {16, 24}, {1000, 1008}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plainSize);
        Bytes plain(c.plainSize);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            plain[i] = static_cast<std::uint8_t>(i * 31 + 7);
        }
        const auto cipher = DesUtils::encodePadding5(plain, "Kf83#lmQ");
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size(), c.cipherSize);
        EXPECT_EQ(DesUtils::decodePadding5(*cipher, "Kf83#lmQ"), plain);
    }
}

TEST(DesUtils, LongKeysAreCutToEightBytesAndBothKeyFormsAgree) {
    const Bytes plain = bytesOf("{\"uid\":\"1234\",\"ts\":1700000000}");
    const std::string_view keys[] = {"8Hd2kLq9ZxWv0PmN4tRyBc", "8Hd2kLq9ZxWv0PmN4t", "8Hd2kLq9"};
    const auto expected = DesUtils::encodePadding5(plain, std::string_view("8Hd2kLq9"));
    ASSERT_TRUE(expected);
    for (const auto key : keys) {
        EXPECT_EQ(DesUtils::encodePadding5(plain, key), expected) << key;
        EXPECT_EQ(DesUtils::encodePadding5(plain, bytesOf(key)), expected) << key;
        EXPECT_EQ(DesUtils::decodePadding5(*expected, key), plain) << key;
    }
}

TEST(DesUtils, KeysShorterThanEightBytesGiveNone) {
    const Bytes plain = bytesOf("hello");
    const auto cipher = DesUtils::encodePadding5(plain, "12345678");
    ASSERT_TRUE(cipher);
    for (const std::string_view key : {"", "1", "1234567"}) {
        EXPECT_EQ(DesUtils::encodePadding5(plain, key), std::nullopt) << key;
        EXPECT_EQ(DesUtils::encodePadding5(plain, bytesOf(key)), std::nullopt) << key;
        EXPECT_EQ(DesUtils::decodePadding5(*cipher, key), std::nullopt) << key;
    }
}

TEST(DesUtils, CiphertextThatIsNotWholeBlocksGivesNone) {
    const auto key = keyFromHex("133457799BBCDFF1");
    for (const std::size_t size : {0u, 1u, 7u, 9u, 15u, 17u}) {
        SCOPED_TRACE(size);
        const Bytes data(size, 0x5A);
        EXPECT_EQ(DesUtils::decodePadding5(data, "12345678"), std::nullopt);
        EXPECT_EQ(DesUtils::cryptECB(data, key, Operation::Decrypt, Padding::PKCS7), std::nullopt);
        if (size % 8 != 0) {
            EXPECT_EQ(DesUtils::cryptECB(data, key, Operation::Decrypt, Padding::None), std::nullopt);
            EXPECT_EQ(DesUtils::cryptECB(data, key, Operation::Encrypt, Padding::None), std::nullopt);
        }
    }
    EXPECT_EQ(DesUtils::cryptECB({}, key, Operation::Encrypt, Padding::None), Bytes{});
    EXPECT_EQ(DesUtils::cryptECB({}, key, Operation::Decrypt, Padding::None), Bytes{});
}

TEST(DesUtils, BadPaddingGivesNone) {
    const auto key = keyFromHex("133457799BBCDFF1");
    // Blocks whose last bytes are no PKCS#7 padding once deciphered.
    for (const std::string_view plainHex :
         {"0123456789ABCD00", "0123456789ABCD09", "0123456789AB0203", "FFFFFFFFFFFFFFFF"}) {
        const auto cipher = DesUtils::cryptECB(fromHex(plainHex), key, Operation::Encrypt, Padding::None);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(DesUtils::cryptECB(*cipher, key, Operation::Decrypt, Padding::PKCS7), std::nullopt)
            << plainHex;
    }
}

TEST(DesUtils, WrongKeyGivesNoneOrOtherBytesAndLeavesNoOpenSslError) {
    const Bytes plain = bytesOf("{\"result\":\"ok\",\"score\":87}");
    const auto cipher = DesUtils::encodePadding5(plain, "rightKey");
    ASSERT_TRUE(cipher);
    ERR_clear_error();
    for (const std::string_view key :
         {"wrongKey", "rightKez", "RIGHTKEY", "00000000", "\xff\xff\xff\xff\xff\xff\xff\xff"}) {
        const auto result = DesUtils::decodePadding5(*cipher, key);
        if (result) {
            EXPECT_NE(*result, plain) << key;
        }
    }
    // A failed decryption must not leave errors behind for the next TLS call on this thread.
    EXPECT_EQ(ERR_peek_error(), 0u);
}

TEST(DesUtils, LeavesTheDefaultLibraryContextAsItWas) {
    const int legacyBefore = OSSL_PROVIDER_available(nullptr, "legacy");
    ASSERT_TRUE(DesUtils::encodePadding5(bytesOf("x"), "12345678"));
    EXPECT_EQ(OSSL_PROVIDER_available(nullptr, "legacy"), legacyBefore);
}

TEST(DesUtils, IsUsableFromManyThreadsAtOnce) {
    constexpr int kThreads = 8;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 50; ++i) {
                const Bytes plain(static_cast<std::size_t>(t * 10 + i), static_cast<std::uint8_t>(t));
                const auto cipher = DesUtils::encodePadding5(plain, "threadKy");
                if (!cipher || DesUtils::decodePadding5(*cipher, "threadKy") != plain) {
                    ++failures[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

}  // namespace
