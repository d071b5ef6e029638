// What every operation of a holder reports in each of its states, and that argument tests come
// before the state tests and leave the caller's memory alone.
#include "cipher/cipher_engine.h"
#include "cipher/cipher_holder.h"
#include "cipher/cipher_limits.h"
#include "cipher_test_support.h"

#include <functional>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

constexpr HRESULT kNoEngine = static_cast<HRESULT>(0x80070002);

enum class State { NoEngine, NotKeyed, Keyed };

void Prepare(CCipherHolder& holder, State state) {
    if (state == State::NotKeyed) {
        ASSERT_EQ(holder.SetKeyFromText("not a key", 128), E_FAIL);
    } else if (state == State::Keyed) {
        ASSERT_EQ(holder.SetKeyFromText(kZeroKey128.c_str(), 128), S_OK);
    }
}

std::string Name(State state) {
    return state == State::NoEngine   ? "no engine"
           : state == State::NotKeyed ? "not keyed"
                                      : "keyed";
}

struct Call {
    const char* what;
    std::function<HRESULT(CCipherHolder&, const BYTE* input, BYTE* output, BYTE** buffer)> run;
    bool zeroesOutput = false; // a cipher-step failure leaves 16 zero bytes in the output
};

BYTE* const kSentinel = reinterpret_cast<BYTE*>(0x1234);

void ExpectStatusForEveryCall(const std::vector<Call>& calls, State state, HRESULT expected) {
    for (const Call& call : calls) {
        SCOPED_TRACE(Name(state) + ": " + call.what);
        CCipherHolder holder;
        Prepare(holder, state);
        const Bytes input(32, 0x11);
        Bytes output = Canary(32);
        BYTE* buffer = kSentinel;
        EXPECT_EQ(call.run(holder, input.data(), output.data(), &buffer), expected);
        EXPECT_EQ(buffer, kSentinel);
        if (call.zeroesOutput) {
            EXPECT_EQ(ToHex(output), ToHex(Bytes(16)) + ToHex(Canary(16)));
        } else {
            EXPECT_TRUE(IsAllCanary(output)) << ToHex(output);
        }
    }
}

// Good arguments: the state alone decides.
const std::vector<Call> kGoodCalls = {
    {"EncryptBlocks 16",
     [](auto& h, auto in, auto out, auto) { return h.EncryptBlocks(in, 16, out); }},
    {"DecryptBlocks 16",
     [](auto& h, auto in, auto out, auto) { return h.DecryptBlocks(in, 16, out); }},
    {"EncryptBlocks 0",
     [](auto& h, auto in, auto out, auto) { return h.EncryptBlocks(in, 0, out); }},
    // Largest count a call accepts; the state test comes before any byte is touched.
    {"EncryptBlocks max",
     [](auto& h, auto in, auto out, auto) {
         return h.EncryptBlocks(in, static_cast<LONG>(kMaxBytesPerCall), out);
     }},
    {"EncryptBuffer 16",
     [](auto& h, auto in, auto out, auto) { return h.EncryptBuffer(in, 16, out); }, true},
    {"DecryptBuffer 16",
     [](auto& h, auto in, auto out, auto) { return h.DecryptBuffer(in, 16, out); }, true},
    {"EncryptBuffer 0",
     [](auto& h, auto in, auto out, auto) { return h.EncryptBuffer(in, 0, out); }},
    {"EncryptString",
     [](auto& h, auto, auto, auto buffer) {
         DWORD length = 0;
         const HRESULT status = h.EncryptString("abc", buffer, &length);
         EXPECT_EQ(length, 16u);
         return status;
     }},
    {"EncryptToNewBuffer 20",
     [](auto& h, auto in, auto, auto buffer) { return h.EncryptToNewBuffer(in, 20, buffer); }},
    {"EncryptToNewBuffer 0",
     [](auto& h, auto in, auto, auto buffer) { return h.EncryptToNewBuffer(in, 0, buffer); }},
    {"DecryptToNewBuffer 16",
     [](auto& h, auto in, auto, auto buffer) { return h.DecryptToNewBuffer(in, 16, buffer); }},
    {"DecryptToNewBuffer 0",
     [](auto& h, auto in, auto, auto buffer) { return h.DecryptToNewBuffer(in, 0, buffer); }},
};

TEST(CipherHolderStates, HolderWithoutEngineRefusesEveryOperation) {
    ExpectStatusForEveryCall(kGoodCalls, State::NoEngine, kNoEngine);
}

TEST(CipherHolderStates, EngineWhoseKeySetUpFailedRefusesEveryOperation) {
    ExpectStatusForEveryCall(kGoodCalls, State::NotKeyed, kCipherNotKeyedStatus);
}

TEST(CipherHolderStates, ReleasedEngineRefusesAgain) {
    CCipherHolder holder;
    ASSERT_EQ(holder.SetKeyFromText(kZeroKey128.c_str(), 128), S_OK);
    holder.ReleaseEngine();
    Bytes block(16);
    EXPECT_EQ(holder.EncryptBlocks(block.data(), 16, block.data()), kNoEngine);
}

constexpr DWORD kOverLimit = kMaxBytesPerCall + 16;

const std::vector<Call> kBadCalls = {
    {"EncryptBlocks null input",
     [](auto& h, auto, auto out, auto) { return h.EncryptBlocks(nullptr, 16, out); }},
    {"DecryptBlocks null output",
     [](auto& h, auto in, auto, auto) { return h.DecryptBlocks(in, 16, nullptr); }},
    {"EncryptBlocks 20",
     [](auto& h, auto in, auto out, auto) { return h.EncryptBlocks(in, 20, out); }},
    {"DecryptBlocks -16",
     [](auto& h, auto in, auto out, auto) { return h.DecryptBlocks(in, -16, out); }},
    {"EncryptBlocks over limit",
     [](auto& h, auto in, auto out, auto) {
         return h.EncryptBlocks(in, static_cast<LONG>(kOverLimit), out);
     }},
    {"EncryptBuffer null input",
     [](auto& h, auto, auto out, auto) { return h.EncryptBuffer(nullptr, 16, out); }},
    {"DecryptBuffer null output",
     [](auto& h, auto in, auto, auto) { return h.DecryptBuffer(in, 16, nullptr); }},
    {"EncryptBuffer 20",
     [](auto& h, auto in, auto out, auto) { return h.EncryptBuffer(in, 20, out); }},
    {"DecryptBuffer 17",
     [](auto& h, auto in, auto out, auto) { return h.DecryptBuffer(in, 17, out); }},
    {"EncryptBuffer over limit",
     [](auto& h, auto in, auto out, auto) { return h.EncryptBuffer(in, kOverLimit, out); }},
    {"DecryptBuffer 0xFFFFFFF0",
     [](auto& h, auto in, auto out, auto) { return h.DecryptBuffer(in, 0xFFFFFFF0u, out); }},
    {"EncryptString null text",
     [](auto& h, auto, auto, auto buffer) {
         DWORD length = 7;
         return h.EncryptString(nullptr, buffer, &length);
     }},
    {"EncryptString null buffer",
     [](auto& h, auto, auto, auto) {
         DWORD length = 7;
         return h.EncryptString("abc", nullptr, &length);
     }},
    {"EncryptString null length",
     [](auto& h, auto, auto, auto buffer) { return h.EncryptString("abc", buffer, nullptr); }},
    {"EncryptString empty text",
     [](auto& h, auto, auto, auto buffer) {
         DWORD length = 7;
         const HRESULT status = h.EncryptString("", buffer, &length);
         EXPECT_EQ(length, 0u);
         return status;
     }},
    {"EncryptToNewBuffer null input",
     [](auto& h, auto, auto, auto buffer) { return h.EncryptToNewBuffer(nullptr, 16, buffer); }},
    {"EncryptToNewBuffer null buffer",
     [](auto& h, auto in, auto, auto) { return h.EncryptToNewBuffer(in, 16, nullptr); }},
    // Rounds up past the limit; 0xFFFFFFFF would wrap to 0 in 32 bits.
    {"EncryptToNewBuffer max + 1",
     [](auto& h, auto in, auto, auto buffer) {
         return h.EncryptToNewBuffer(in, kMaxBytesPerCall + 1, buffer);
     }},
    {"EncryptToNewBuffer 0xFFFFFFFF",
     [](auto& h, auto in, auto, auto buffer) {
         return h.EncryptToNewBuffer(in, 0xFFFFFFFFu, buffer);
     }},
    {"DecryptToNewBuffer null input",
     [](auto& h, auto, auto, auto buffer) { return h.DecryptToNewBuffer(nullptr, 16, buffer); }},
    {"DecryptToNewBuffer null buffer",
     [](auto& h, auto in, auto, auto) { return h.DecryptToNewBuffer(in, 16, nullptr); }},
    {"DecryptToNewBuffer 17",
     [](auto& h, auto in, auto, auto buffer) { return h.DecryptToNewBuffer(in, 17, buffer); }},
    {"DecryptToNewBuffer over limit",
     [](auto& h, auto in, auto, auto buffer) {
         return h.DecryptToNewBuffer(in, kOverLimit, buffer);
     }},
};

TEST(CipherHolderStates, BadArgumentsAreRefusedInEveryStateWithoutTouchingMemory) {
    for (State state : {State::NoEngine, State::NotKeyed, State::Keyed}) {
        ExpectStatusForEveryCall(kBadCalls, state, E_INVALIDARG);
    }
}

} // namespace

} // namespace qaxutils
