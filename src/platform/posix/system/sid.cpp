// POSIX implementation of the advapi32 SID operations AllocateAndInitializeSid, EqualSid and
// FreeSid, and of the SID text form the control seam takes.
#include "platform/posix/kernel/resource_counters.h"
#include "platform/posix/system/sid_layout.h"
#include "platform/posix/system/system_facts.h"

#include <charconv>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace qaxutils::posix {
namespace {
// Builds, compares and frees binary SIDs. SID text and the numeric arguments of
// AllocateAndInitializeSid go through the same header and sub-authority writers, so one identifier
// gives the same bytes either way and EqualSid can compare raw memory. The text path returns
// vectors and throws on malformed input. The other path returns heap blocks that must go back
// through FreeSid, and the live SID counter follows only those blocks.
constexpr ULONGLONG kMaxAuthority = 0xFFFFFFFFFFFFull;

ULONGLONG ParseSidNumber(std::string_view field, ULONGLONG limit, std::string_view text) {
    ULONGLONG value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character that is not a digit, so end must reach the end of
    // the field: "32x" is refused. Overflow arrives through error.
    if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
        value > limit) {
        throw std::invalid_argument("not a SID: " + std::string(text));
    }
    return value;
}

void WriteSidHeader(BYTE* sid, BYTE subAuthorityCount, const BYTE authority[6]) {
    sid[0] = kSidRevision;
    sid[1] = subAuthorityCount;
    std::memcpy(sid + 2, authority, 6);
}

void WriteSubAuthority(BYTE* sid, int index, DWORD value) {
    // Sub-authorities keep the machine's byte order, unlike the authority. Index 1 lands at byte 8
    // + 4 * 1 = 12.
    std::memcpy(sid + kSidHeaderSize + 4 * index, &value, sizeof(value));
}
} // namespace

std::vector<BYTE> ParseSidText(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t dash = text.find('-', start);
        // Empty fields are kept, so "S-1--5" fails later as a number. For the last field dash is
        // npos, and substr clips the oversized length to the rest of the text.
        fields.push_back(text.substr(start, dash - start));
        if (dash == std::string_view::npos) {
            break;
        }
        start = dash + 1;
    }
    // "S", the revision and the authority take three fields, so "S-1-5-32-544" has 5 - 3 = 2
    // sub-authorities. The size test comes first to keep the subtraction from wrapping and the
    // indexing in range.
    if (fields.size() < 3 || fields.size() - 3 > kMaxSubAuthorities || fields[0] != "S" ||
        ParseSidNumber(fields[1], kSidRevision, text) != kSidRevision) {
        throw std::invalid_argument("not a SID: " + std::string(text));
    }
    const ULONGLONG authorityValue = ParseSidNumber(fields[2], kMaxAuthority, text);
    BYTE authority[6];
    for (int index = 0; index < 6; ++index) {
        // The most significant byte goes first: authority 5 becomes 0 0 0 0 0 5.
        authority[index] = static_cast<BYTE>(authorityValue >> (8 * (5 - index)));
    }
    const auto count = static_cast<BYTE>(fields.size() - 3);
    std::vector<BYTE> sid(SidSize(count));
    WriteSidHeader(sid.data(), count, authority);
    for (BYTE index = 0; index < count; ++index) {
        WriteSubAuthority(sid.data(), index,
                          static_cast<DWORD>(ParseSidNumber(fields[3 + index], 0xFFFFFFFF, text)));
    }
    return sid;
}

std::vector<CSidAndAttributes> ParseTokenGroups(const std::vector<CTokenGroup>& groups) {
    std::vector<CSidAndAttributes> parsed;
    parsed.reserve(groups.size());
    for (const CTokenGroup& group : groups) {
        parsed.push_back({ParseSidText(group.m_sid), group.m_attributes});
    }
    return parsed;
}

} // namespace qaxutils::posix

BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE subAuthorityCount,
                              DWORD subAuthority0, DWORD subAuthority1, DWORD subAuthority2,
                              DWORD subAuthority3, DWORD subAuthority4, DWORD subAuthority5,
                              DWORD subAuthority6, DWORD subAuthority7, PSID* sid) {
    using namespace qaxutils::posix;
    // This operation takes at most eight sub-authorities.
    if (subAuthorityCount > 8 || sid == nullptr) {
        return FALSE;
    }
    BYTE* bytes = new (std::nothrow) BYTE[SidSize(subAuthorityCount)];
    if (bytes == nullptr) {
        return FALSE;
    }
    const DWORD subAuthorities[8] = {subAuthority0, subAuthority1, subAuthority2, subAuthority3,
                                     subAuthority4, subAuthority5, subAuthority6, subAuthority7};
    WriteSidHeader(bytes, subAuthorityCount, authority->Value);
    // Arguments beyond the count are ignored.
    for (BYTE index = 0; index < subAuthorityCount; ++index) {
        WriteSubAuthority(bytes, index, subAuthorities[index]);
    }
    ++Counters().m_liveSids;
    *sid = bytes;
    return TRUE;
}

BOOL EqualSid(PSID first, PSID second) {
    const auto* left = static_cast<const BYTE*>(first);
    const auto* right = static_cast<const BYTE*>(second);
    // The counts must match before memcmp, because the length comes from the left SID and the
    // right one could be shorter.
    if (left[0] != qaxutils::posix::kSidRevision || right[0] != qaxutils::posix::kSidRevision ||
        left[1] != right[1]) {
        return FALSE;
    }
    return std::memcmp(left, right, qaxutils::posix::SidSize(left[1])) == 0 ? TRUE : FALSE;
}

PSID FreeSid(PSID sid) {
    if (sid != nullptr) {
        delete[] static_cast<BYTE*>(sid);
        --qaxutils::posix::Counters().m_liveSids;
    }
    return nullptr;
}
