// Whether two parsed profile texts agree in everything that reads and writes rely on: the text,
// the section and entry tables, and what every name in them finds.
#pragma once

#include "platform/posix/profile/engine/profile_text.h"

#include <algorithm>
#include <span>

namespace qaxutils {

// Compares text and section tables first, then walks the sections in step, comparing their entries
// and the results of looking up each section and key name in both objects. Differing tables end
// the check early, so one index is valid in both.
inline bool SameProfileLayout(const qaxutils::profile_engine::CProfileText& first,
                              const qaxutils::profile_engine::CProfileText& second) {
    using qaxutils::profile_engine::CProfileText;
    if (first.Text() != second.Text() || first.Sections() != second.Sections()) {
        return false;
    }
    // Each object has its own section table, so raw pointers would differ even for equal layouts;
    // the byte offset into the table is comparable, with -1 for a name not found.
    const auto offsetOf = [](const CProfileText& text, const auto* found) -> std::ptrdiff_t {
        return found == nullptr ? -1
                                : reinterpret_cast<const char*>(found) -
                                      reinterpret_cast<const char*>(text.Sections().data());
    };
    for (std::size_t i = 0; i < first.Sections().size(); ++i) {
        const auto& section = first.Sections()[i];
        const auto entries = first.Entries(section);
        const auto other = second.Entries(second.Sections()[i]);
        // The four-iterator form also rejects entry lists of unequal length.
        if (!std::equal(entries.begin(), entries.end(), other.begin(), other.end()) ||
            offsetOf(first, first.FindSection(first.NameOf(section))) !=
                offsetOf(second, second.FindSection(first.NameOf(section)))) {
            return false;
        }
        for (const auto& line : entries) {
            const auto name =
                qaxutils::profile_engine::SplitEntryLine(first.TrimmedLine(line)).m_name;
            const auto* mine = first.FindKey(section, name);
            const auto* theirs = second.FindKey(second.Sections()[i], name);
            // Both null counts as agreement; past the first test, a non-null mine means theirs is
            // non-null too, so both dereferences are valid.
            if ((mine == nullptr) != (theirs == nullptr) || (mine != nullptr && *mine != *theirs)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace qaxutils
