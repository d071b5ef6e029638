// Names that one fixed 32-bit FNV-1a hash over case-folded bytes (the name index's hash of old)
// maps to a single value: pairs of blocks that collide from one state, chained, so that k pairs
// give 2^k names. What a hostile file would hold to make an unkeyed index quadratic.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qaxutils {

inline std::uint32_t FnvFoldedStep(std::uint32_t hash, std::string_view block) {
    for (char c : block) {
        const char folded = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        hash = (hash ^ static_cast<unsigned char>(folded)) * 16777619u;
    }
    return hash;
}

// The old hash of a section name (scope 0).
inline std::uint32_t FnvFoldedNameHash(std::string_view name) {
    const std::uint32_t hash = FnvFoldedStep(2166136261u, name);
    return hash ^ (hash >> 15);
}

// 2^pairs distinct names of 6 * pairs lowercase letters, all of one old hash.
inline std::vector<std::string> FnvCollidingNames(unsigned pairs) {
    std::mt19937_64 random(pairs);
    const auto blockOf = [](std::uint64_t draw) {
        std::string block(6, 'a');
        for (char& c : block) {
            c = static_cast<char>('a' + draw % 26);
            draw /= 26;
        }
        return block;
    };
    std::uint32_t state = 2166136261u;
    std::vector<std::pair<std::string, std::string>> blocks;
    std::unordered_map<std::uint32_t, std::uint64_t> seen;
    while (blocks.size() < pairs) {
        seen.clear();
        seen.reserve(1 << 18);
        for (;;) {
            const std::uint64_t draw = random();
            const std::string block = blockOf(draw);
            const std::uint32_t next = FnvFoldedStep(state, block);
            const auto [found, added] = seen.emplace(next, draw);
            if (!added && blockOf(found->second) != block) {
                blocks.emplace_back(blockOf(found->second), block);
                state = next;
                break;
            }
        }
    }
    std::vector<std::string> names{""};
    for (const auto& [first, second] : blocks) {
        std::vector<std::string> longer;
        longer.reserve(names.size() * 2);
        for (const std::string& name : names) {
            longer.push_back(name + first);
            longer.push_back(name + second);
        }
        names = std::move(longer);
    }
    return names;
}

} // namespace qaxutils
