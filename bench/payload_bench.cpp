// The inner loops alone, over one engine block of carrier that stays in the
// L2 cache: how fast the bits go in and out once the bytes are in memory,
// for the dispatched loop, its portable word-at-a-time form and the
// byte-at-a-time definition.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "codec/carrier_layout.h"
#include "codec/payload.h"

namespace {

constexpr std::size_t kCarrierBlockSize = 256 * 1024;
constexpr std::size_t kMessageBlockSize = kCarrierBlockSize / velmic::kCarrierBytesPerMessageByte;

using PayloadLoop = void (*)(const std::uint8_t*, std::size_t, std::uint8_t*);

std::vector<std::uint8_t> randomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(size);
    for (auto& value : bytes) value = static_cast<std::uint8_t>(byte(generator));
    return bytes;
}

// Bytes per second count carrier bytes, the unit the file-level figures use.
void setCarrierThroughput(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kCarrierBlockSize));
}

// The loops do the same work whether or not a carrier byte changes, so the
// carrier is reused from pass to pass.
void embed(benchmark::State& state, PayloadLoop loop) {
    const auto message = randomBytes(kMessageBlockSize, 1);
    auto carrier = randomBytes(kCarrierBlockSize, 2);
    for (auto _ : state) {
        loop(message.data(), message.size(), carrier.data());
        benchmark::ClobberMemory();
    }
    setCarrierThroughput(state);
}

void extract(benchmark::State& state, PayloadLoop loop) {
    const auto carrier = randomBytes(kCarrierBlockSize, 3);
    std::vector<std::uint8_t> message(kMessageBlockSize);
    for (auto _ : state) {
        loop(carrier.data(), message.size(), message.data());
        benchmark::ClobberMemory();
    }
    setCarrierThroughput(state);
}

}  // namespace

BENCHMARK_CAPTURE(embed, dispatched, velmic::embedMessage);
BENCHMARK_CAPTURE(embed, words, velmic::embedMessageWords);
BENCHMARK_CAPTURE(embed, reference, velmic::embedMessageReference);
BENCHMARK_CAPTURE(extract, dispatched, velmic::extractMessage);
BENCHMARK_CAPTURE(extract, words, velmic::extractMessageWords);
BENCHMARK_CAPTURE(extract, reference, velmic::extractMessageReference);

BENCHMARK_MAIN();
