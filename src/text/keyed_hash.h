// SipHash-1-3 (one compression round a word, three at the end) under a key drawn once per
// process, for tables of names that a file chooses: such names cannot be made to fall on one
// slot, as they could with a fixed hash.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string_view>

namespace qaxutils {

class CSipHash {
public:
    CSipHash()
        : m_v0(Key()[0] ^ 0x736f6d6570736575ull), m_v1(Key()[1] ^ 0x646f72616e646f6dull),
          m_v2(Key()[0] ^ 0x6c7967656e657261ull), m_v3(Key()[1] ^ 0x7465646279746573ull) {}

    void Add(std::uint64_t word) {
        m_v3 ^= word;
        Round();
        m_v0 ^= word;
    }

    std::uint64_t Finish() {
        m_v2 ^= 0xff;
        Round();
        Round();
        Round();
        return m_v0 ^ m_v1 ^ m_v2 ^ m_v3;
    }

    // Up to eight bytes as one word, the first byte lowest.
    static std::uint64_t LoadWord(const char* bytes, std::size_t count) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, count);
        return word;
    }

private:
    static const std::array<std::uint64_t, 2>& Key() {
        static const std::array<std::uint64_t, 2> key = [] {
            std::random_device source;
            const auto draw = [&] {
                return (static_cast<std::uint64_t>(source()) << 32) ^ source();
            };
            return std::array<std::uint64_t, 2>{draw(), draw()};
        }();
        return key;
    }

    void Round() {
        m_v0 += m_v1;
        m_v1 = std::rotl(m_v1, 13);
        m_v1 ^= m_v0;
        m_v0 = std::rotl(m_v0, 32);
        m_v2 += m_v3;
        m_v3 = std::rotl(m_v3, 16);
        m_v3 ^= m_v2;
        m_v0 += m_v3;
        m_v3 = std::rotl(m_v3, 21);
        m_v3 ^= m_v0;
        m_v2 += m_v1;
        m_v1 = std::rotl(m_v1, 17);
        m_v1 ^= m_v2;
        m_v2 = std::rotl(m_v2, 32);
    }

    std::uint64_t m_v0;
    std::uint64_t m_v1;
    std::uint64_t m_v2;
    std::uint64_t m_v3;
};

// The keyed hash of the bytes, in a scope of their own (a section's number, an entry's kind),
// each word of eight bytes taken in the form that `form` gives it (a case fold, say).
template <typename WordForm = std::identity>
std::uint64_t HashKeyed(std::string_view bytes, std::uint64_t scope = 0, WordForm form = {}) {
    CSipHash hash;
    hash.Add(scope);
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        hash.Add(form(CSipHash::LoadWord(bytes.data() + at, 8)));
    }
    hash.Add(form(CSipHash::LoadWord(bytes.data() + at, bytes.size() - at)) ^
             (static_cast<std::uint64_t>(bytes.size()) << 56));
    return hash.Finish();
}

// For unordered containers of names read from a file.
struct CKeyedHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const {
        return static_cast<std::size_t>(HashKeyed(bytes));
    }
};

} // namespace qaxutils
