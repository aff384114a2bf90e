/*
 * Times Base64 encoding and decoding of one MiB, by util's codec and by OpenSSL's block functions.
 * All four benchmarks rest on one pseudo-random payload, made on first use and then shared. Both
 * decoders read the text that util::base64_encode makes from it, so their figures depend on that
 * encoder being right. Rates count the binary bytes in both directions, which lets encoding and
 * decoding be compared.
 */
#include "text/Base64.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

namespace {

// 1,048,576 is 3 × 349,525 + 1, so the last group holds a single byte and the padding case is
// covered.
constexpr std::size_t kMiB = 1 << 20;

const std::vector<unsigned char>& payload() {
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(kMiB);
        // The fixed seed gives the same bytes in every run. The cast below keeps the low 8 bits of
        // each number.
        std::mt19937 generator(64);
        for (unsigned char& byte : b) {
            byte = static_cast<unsigned char>(generator());
        }
        return b;
    }();
    return bytes;
}

const std::string& payloadText() {
    static const std::string text =
        util::base64_encode(payload().data(), static_cast<unsigned int>(payload().size()));
    return text;
}

void Base64Encode1MiB(benchmark::State& state) {
    const auto& bytes = payload();
    for (auto _ : state) {
        std::string text =
            util::base64_encode(bytes.data(), static_cast<unsigned int>(bytes.size()));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(Base64Encode1MiB);

// OpenSSL writes into a buffer the caller owns; allocating it in the loop, as our codec
// allocates its std::string, keeps the comparison fair.
void OpensslEncodeBlock1MiB(benchmark::State& state) {
    const auto& bytes = payload();
    for (auto _ : state) {
        // Four characters for each three bytes begun, plus one for the NUL that EVP_EncodeBlock
        // adds: 4 × 349,526 + 1 = 1,398,105.
        std::vector<unsigned char> text(4 * ((bytes.size() + 2) / 3) + 1);
        const int written =
            EVP_EncodeBlock(text.data(), bytes.data(), static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(written);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(OpensslEncodeBlock1MiB);

void Base64Decode1MiB(benchmark::State& state) {
    // Fetched before the loop, so the one-time encoding is not timed.
    const std::string& text = payloadText();
    for (auto _ : state) {
        std::string bytes = util::base64_decode(text);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload().size()));
}
BENCHMARK(Base64Decode1MiB);

void OpensslDecodeBlock1MiB(benchmark::State& state) {
    const std::string& text = payloadText();
    for (auto _ : state) {
        // EVP_DecodeBlock writes three bytes for every four characters, padding included. For
        // 1,398,104 characters that is 1,048,578, two more than the payload.
        std::vector<unsigned char> bytes(text.size() / 4 * 3);
        const int written =
            EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
        benchmark::DoNotOptimize(written);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload().size()));
}
BENCHMARK(OpensslDecodeBlock1MiB);

}  // namespace

BENCHMARK_MAIN();
