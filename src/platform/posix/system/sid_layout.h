// POSIX: the binary layout of a security identifier (revision, sub-authority count, 48-bit
// big-endian authority, then 32-bit sub-authorities) and its text form "S-1-5-32-544".
#pragma once

#include "platform/posix/system/system_facts.h"
#include "platform/win32.h"

#include <string_view>
#include <vector>

namespace qaxutils::posix {

constexpr BYTE kSidRevision = 1;
constexpr BYTE kMaxSubAuthorities = 15;
constexpr std::size_t kSidHeaderSize = 8;

inline std::size_t SidSize(BYTE subAuthorityCount) noexcept {
    return kSidHeaderSize + 4 * std::size_t{subAuthorityCount};
}

// The bytes of the SID that the text names. Throws std::invalid_argument when it names none.
std::vector<BYTE> ParseSidText(std::string_view text);

// The groups with their SIDs parsed; throws as ParseSidText does.
std::vector<CSidAndAttributes> ParseTokenGroups(const std::vector<CTokenGroup>& groups);

} // namespace qaxutils::posix
