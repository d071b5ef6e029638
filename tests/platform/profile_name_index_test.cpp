// The case-folded name index of profile texts: ASCII case only, and no names that a file can
// choose to share one slot.
#include "platform/posix/profile/engine/profile_name_index.h"
#include "support/fnv_colliding_names.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

using qaxutils::profile_engine::CNameIndex;

struct CNameTable {
    std::vector<std::string> m_names;
    CNameIndex m_index;

    auto NameOf() const {
        return [this](std::uint32_t i) { return CNameIndex::CScopedName{0, m_names[i]}; };
    }

    explicit CNameTable(std::vector<std::string> names) : m_names(std::move(names)) {
        for (std::uint32_t i = 0; i < m_names.size(); ++i) {
            m_index.Insert({0, m_names[i]}, i, NameOf());
        }
    }
    std::optional<std::uint32_t> Find(const std::string& name) const {
        return m_index.Find({0, name}, NameOf());
    }
};

TEST(ProfileNameIndex, FoldsAsciiLettersOnly) {
    std::vector<std::string> names;
    for (int c = 1; c < 256; ++c) {
        names.emplace_back(11, static_cast<char>(c)); // a whole word and a tail
    }
    const CNameTable table(names);
    for (int c = 1; c < 256; ++c) {
        const bool lower = c >= 'a' && c <= 'z';
        const std::string upper(11, static_cast<char>(lower ? c - 'a' + 'A' : c));
        const auto found = table.Find(upper);
        ASSERT_TRUE(found) << c;
        // Upper-case letters were inserted first and keep their slot; every other byte is itself.
        EXPECT_EQ(table.m_names[*found], lower ? upper : names[static_cast<std::size_t>(c - 1)])
            << c;
    }
    EXPECT_FALSE(table.Find(std::string(10, 'a')));
    EXPECT_FALSE(table.Find(std::string(11, 'a') + "\xc1"));
}

// Names built to share one value of a fixed hash do not pile up on one slot: every search stays
// short (with a fixed hash, the longest one would cross all 4,096 names).
TEST(ProfileNameIndex, NamesCraftedToCollideUnderAFixedHashSpreadOut) {
    const std::vector<std::string> names = FnvCollidingNames(12);
    ASSERT_EQ(names.size(), 4096u);
    for (const std::string& name : names) {
        ASSERT_EQ(FnvFoldedNameHash(name), FnvFoldedNameHash(names[0]));
    }
    const CNameTable table(names);
    EXPECT_LT(table.m_index.LongestProbe(), 64u);
    for (std::uint32_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(table.Find(names[i]), i);
    }
}

} // namespace

} // namespace qaxutils
