// The cipher and signature work of one signed request: enciphering a 1 KiB JSON body and
// encoding it for the query, and signing the request text.
#include <benchmark/benchmark.h>

#include <string>

#include "core/Base64Utils.h"
#include "core/DesUtils.h"
#include "core/HMacUtils.h"

namespace {

// Builds JSON text of exactly the given size: whole items first, then a run of x as padding. The
// size must be above 50 so that at least one item is written, because its trailing comma is what
// becomes the closing bracket.
std::string jsonBody(std::size_t size) {
    std::string body = "{\"items\":[";
    // The 40 spare bytes leave room for one more item and the closing text. For 1024 the loop
    // stops after id 36 at 989 bytes; the pad key brings that to 997, 25 x characters to 1022 and
    // the last two characters to 1024.
    for (int i = 0; body.size() + 40 < size; ++i) {
        body += "{\"id\":" + std::to_string(i) + ",\"name\":\"item-" + std::to_string(i) + "\"},";
    }
    body.back() = ']';
    body += ",\"pad\":\"";
    body.append(size - body.size() - 2, 'x');
    body += "\"}";
    return body;
}

void BM_DesThenWebSafeBase64Of1KiBJson(benchmark::State& state) {
    const std::string body = jsonBody(1024);
    const Bytes bytes(body.begin(), body.end());
    for (auto _ : state) {
        const auto cipher = DesUtils::encodePadding5(bytes, "8Hd2kLq9ZxWv0PmN4tRyBc");
        std::string text = Base64Utils::encodeWithWebSafe(*cipher);
        benchmark::DoNotOptimize(text);
    }
    // Throughput counts the 1024 plain bytes of each pass, not the longer encoded text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DesThenWebSafeBase64Of1KiBJson);

void BM_WebSafeBase64DecodeThenDesOf1KiBJson(benchmark::State& state) {
    const std::string body = jsonBody(1024);
    const Bytes bytes(body.begin(), body.end());
    // Prepared once, outside the loop, so only the way back is timed; both directions must use the
    // same key.
    const std::string text = Base64Utils::encodeWithWebSafe(*DesUtils::encodePadding5(bytes, "8Hd2kLq9"));
    for (auto _ : state) {
        // The steps are undone in reverse order: Base64 first, then the cipher.
        auto plain = DesUtils::decodePadding5(*Base64Utils::decodeWithWebSafe(text), "8Hd2kLq9");
        benchmark::DoNotOptimize(plain);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_WebSafeBase64DecodeThenDesOf1KiBJson);

void BM_HmacSha256OfSignedText(benchmark::State& state) {
    const std::string text =
        "GET&/api/v2/result&appId=zentrova&country=US&deviceId=6F9619FF-8B86-D011-B42D-00CF4FC964FF"
        "&lang=en&nonce=83920174&timestamp=1700000000&version=3.4.1";
    for (auto _ : state) {
        Bytes mac = HMacUtils::hmacSHA256Encrypt(text, "8Hd2kLq9ZxWv0PmN4tRyBc");
        benchmark::DoNotOptimize(mac);
    }
}
BENCHMARK(BM_HmacSha256OfSignedText);

}  // namespace
