// The cipher holder beside Nettle's Twofish on the same buffers and keys: the holder adds argument
// checks, the engine indirection and the status boundary, which must stay small next to the
// cipher itself.
#include "cipher/cipher_holder.h"
#include "paired_run.h"

#include <cstdlib>
#include <nettle/twofish.h>
#include <vector>

#include <benchmark/benchmark.h>

namespace qaxutils {
namespace {

// Holds 64 hex digits, enough for the longest key timed here, 256 bits.
constexpr char kKeyText[] = "A4E19D7C35B0481d9E6F27C05B83D14A0F1E2D3C4B5A69788796A5B4C3D2E1F0";

// The bytes that kKeyText spells, for keying Nettle directly.
std::vector<BYTE> KeyBytesOf(LONG bitCount) {
    // Eight bits a byte and two digits a byte: 128 gives 16 bytes from the first 32 digits, 256
    // gives 32 bytes from all 64. A larger count would read past the text.
    std::vector<BYTE> bytes(static_cast<std::size_t>(bitCount) / 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The closing zero ends strtoul's scan after two digits, and base 16 accepts either case.
        const char pair[3] = {kKeyText[2 * i], kKeyText[2 * i + 1], 0};
        bytes[i] = static_cast<BYTE>(std::strtoul(pair, nullptr, 16));
    }
    return bytes;
}

using HolderOperation = HRESULT (CCipherHolder::*)(const BYTE*, DWORD, BYTE*);
using NettleOperation = void (*)(const twofish_ctx*, size_t, uint8_t*, const uint8_t*);

// The operations are template arguments, so one body serves both directions. The two signatures
// order their arguments differently: Nettle takes the length first, then the destination, then the
// source.
template <HolderOperation Own, NettleOperation Baseline>
void CipherBuffer(benchmark::State& state) {
    // Nettle's Twofish calls need a whole number of 16-byte blocks, so each size registered for
    // this benchmark must be a multiple of 16.
    const auto size = static_cast<std::size_t>(state.range(0));
    std::vector<BYTE> input(size);
    for (std::size_t i = 0; i < size; ++i) {
        input[i] = static_cast<BYTE>(i * 7 + 1);
    }
    std::vector<BYTE> output(size);
    CCipherHolder holder;
    twofish_ctx schedule;
    const std::vector<BYTE> key = KeyBytesOf(128);
    twofish_set_key(&schedule, key.size(), key.data());
    // Both sides are keyed before RunPaired starts, which keeps key set-up out of the cipher's
    // figures.
    if (holder.SetKeyFromText(kKeyText, 128) < 0) {
        state.SkipWithError("key set-up failed");
        return;
    }
    bench::RunPaired(
        state,
        [&] {
            const HRESULT status =
                (holder.*Own)(input.data(), static_cast<DWORD>(size), output.data());
            // Exposing the pointer and then clobbering memory makes the compiler treat the output
            // as read, so it cannot drop the writes.
            benchmark::DoNotOptimize(output.data());
            benchmark::ClobberMemory();
            return status >= 0;
        },
        [&] {
            Baseline(&schedule, size, output.data(), input.data());
            benchmark::DoNotOptimize(output.data());
            benchmark::ClobberMemory();
            return true;
        });
}

// A fresh holder each time: a key is set once per holder, as every profile does.
void SetKeyFromText(benchmark::State& state) {
    const auto bitCount = static_cast<LONG>(state.range(0));
    // Decoded ahead of the timing, so the baseline covers Nettle's key schedule alone, whereas the
    // holder is handed the text on every call.
    const std::vector<BYTE> key = KeyBytesOf(bitCount);
    twofish_ctx schedule;
    bench::RunPaired(
        state,
        [&] {
            CCipherHolder holder;
            const HRESULT status = holder.SetKeyFromText(kKeyText, bitCount);
            benchmark::DoNotOptimize(&holder);
            return status >= 0;
        },
        [&] {
            twofish_set_key(&schedule, key.size(), key.data());
            benchmark::DoNotOptimize(&schedule);
            benchmark::ClobberMemory();
            return true;
        });
}

// One block shows the cost per call; 4 KiB and 1 MiB spread it over more data. RunPaired reports
// its own times, hence UseManualTime.
void BufferSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(16)->Arg(4096)->Arg(1 << 20)->UseManualTime();
}

} // namespace

BENCHMARK(CipherBuffer<&CCipherHolder::EncryptBuffer, &twofish_encrypt>)
    ->Name("cipher/EncryptBuffer")
    ->Apply(BufferSizes);
BENCHMARK(CipherBuffer<&CCipherHolder::DecryptBuffer, &twofish_decrypt>)
    ->Name("cipher/DecryptBuffer")
    ->Apply(BufferSizes);
BENCHMARK(SetKeyFromText)->Name("cipher/SetKeyFromText")->Arg(128)->Arg(256)->UseManualTime();

} // namespace qaxutils

BENCHMARK_MAIN();
