// The cipher holder beside Nettle's Twofish on the same buffers and keys: the holder adds argument
// checks, the engine indirection and the status boundary, which must stay small next to the
// cipher itself.
#include "cipher/cipher_holder.h"

#include <cstring>
#include <nettle/twofish.h>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr char kKeyText[] = "A4E19D7C35B0481d9E6F27C05B83D14A0F1E2D3C4B5A69788796A5B4C3D2E1F0";

// The bytes that kKeyText spells, for keying Nettle directly.
std::vector<BYTE> KeyBytesOf(LONG bitCount) {
    std::vector<BYTE> bytes(static_cast<std::size_t>(bitCount) / 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char pair[3] = {kKeyText[2 * i], kKeyText[2 * i + 1], 0};
        bytes[i] = static_cast<BYTE>(std::strtoul(pair, nullptr, 16));
    }
    return bytes;
}

std::vector<BYTE> PatternBuffer(std::size_t size) {
    std::vector<BYTE> buffer(size);
    for (std::size_t i = 0; i < size; ++i) {
        buffer[i] = static_cast<BYTE>(i * 7 + 1);
    }
    return buffer;
}

template <typename Run>
void RunOverBuffer(benchmark::State& state, Run run) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::vector<BYTE> input = PatternBuffer(size);
    std::vector<BYTE> output(size);
    for (auto _ : state) {
        run(input.data(), size, output.data());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(size));
}

template <HRESULT (CCipherHolder::*Operation)(const BYTE*, DWORD, BYTE*)>
void HolderBuffer(benchmark::State& state) {
    CCipherHolder holder;
    if (holder.SetKeyFromText(kKeyText, 128) < 0) {
        state.SkipWithError("key set-up failed");
        return;
    }
    RunOverBuffer(state, [&](const BYTE* input, std::size_t size, BYTE* output) {
        if ((holder.*Operation)(input, static_cast<DWORD>(size), output) < 0) {
            state.SkipWithError("cipher call failed");
        }
    });
}

using NettleBlocks = void (*)(const twofish_ctx*, size_t, uint8_t*, const uint8_t*);

template <NettleBlocks Operation>
void NettleBuffer(benchmark::State& state) {
    twofish_ctx schedule;
    const std::vector<BYTE> key = KeyBytesOf(128);
    twofish_set_key(&schedule, key.size(), key.data());
    RunOverBuffer(state, [&](const BYTE* input, std::size_t size, BYTE* output) {
        Operation(&schedule, size, output, input);
    });
}

// A fresh holder each time: a key is set once per holder, as every profile does.
void HolderSetKeyFromText(benchmark::State& state) {
    const auto bitCount = static_cast<LONG>(state.range(0));
    for (auto _ : state) {
        CCipherHolder holder;
        if (holder.SetKeyFromText(kKeyText, bitCount) < 0) {
            state.SkipWithError("key set-up failed");
        }
        benchmark::DoNotOptimize(&holder);
    }
}

void NettleSetKey(benchmark::State& state) {
    const std::vector<BYTE> key = KeyBytesOf(static_cast<LONG>(state.range(0)));
    twofish_ctx schedule;
    for (auto _ : state) {
        twofish_set_key(&schedule, key.size(), key.data());
        benchmark::DoNotOptimize(&schedule);
        benchmark::ClobberMemory();
    }
}

void BufferSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(16)->Arg(4096)->Arg(1 << 20)->MinTime(0.2);
}

} // namespace

BENCHMARK(HolderBuffer<&CCipherHolder::EncryptBuffer>)
    ->Name("cipher/EncryptBuffer")
    ->Apply(BufferSizes);
BENCHMARK(NettleBuffer<&twofish_encrypt>)
    ->Name("cipher/EncryptBuffer:baseline")
    ->Apply(BufferSizes);
BENCHMARK(HolderBuffer<&CCipherHolder::DecryptBuffer>)
    ->Name("cipher/DecryptBuffer")
    ->Apply(BufferSizes);
BENCHMARK(NettleBuffer<&twofish_decrypt>)
    ->Name("cipher/DecryptBuffer:baseline")
    ->Apply(BufferSizes);
BENCHMARK(HolderSetKeyFromText)->Name("cipher/SetKeyFromText")->Arg(128)->Arg(256);
BENCHMARK(NettleSetKey)->Name("cipher/SetKeyFromText:baseline")->Arg(128)->Arg(256);

BENCHMARK_MAIN();
