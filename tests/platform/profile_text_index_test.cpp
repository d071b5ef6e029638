// The index of a parsed profile text is built on its first lookup: by one thread while others
// ask at once, counted in the memory bound before it exists, and taken over by a copy.
#include "platform/posix/profile/engine/profile_text.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

using qaxutils::profile_engine::CProfileText;

constexpr int kSections = 20;
constexpr int kKeysEach = 50;

std::string SectionName(int section) {
    return "S" + std::to_string(section);
}
std::string KeyName(int key) {
    return "k" + std::to_string(key);
}
std::string ValueOf(int section, int key) {
    return std::to_string(section * 1000 + key);
}

std::string ManySections() {
    std::string text;
    for (int section = 0; section < kSections; ++section) {
        text += "[" + SectionName(section) + "]\r\n";
        for (int key = 0; key < kKeysEach; ++key) {
            text += KeyName(key) + "=" + ValueOf(section, key) + "\r\n";
        }
    }
    return text;
}

// Every key of the text found with its value: the number that were not.
int MissedLookups(const CProfileText& text) {
    int missed = 0;
    for (int section = 0; section < kSections; ++section) {
        for (int key = 0; key < kKeysEach; ++key) {
            if (text.FindValue(SectionName(section), KeyName(key)) != ValueOf(section, key)) {
                ++missed;
            }
        }
    }
    return missed;
}

TEST(ProfileTextIndex, ThreadsLookingUpAtOnceInANewTextAllFindEveryKey) {
    const CProfileText text(ManySections());
    std::vector<int> missed(8, -1);
    std::vector<std::thread> threads;
    for (int& count : missed) {
        threads.emplace_back([&text, &count] { count = MissedLookups(text); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(missed, std::vector<int>(8, 0));
}

TEST(ProfileTextIndex, TheMemoryBoundCountsTheIndexBeforeItIsBuilt) {
    const CProfileText text(ManySections());
    const std::size_t before = text.MemoryBytes();
    ASSERT_NE(text.FindSection("S1"), nullptr);
    EXPECT_EQ(text.MemoryBytes(), before);
}

TEST(ProfileTextIndex, ACopyMadeBeforeOrAfterTheFirstLookupEditsAsTheOriginalWould) {
    for (const bool lookedUp : {false, true}) {
        const CProfileText original(ManySections());
        if (lookedUp) {
            ASSERT_EQ(MissedLookups(original), 0);
        }
        CProfileText copy(original);
        EXPECT_TRUE(copy.SetValue("S3", "k7", "changed")) << lookedUp;
        EXPECT_TRUE(copy.RemoveKey("s4", "K8")) << lookedUp;
        EXPECT_EQ(copy.FindValue("S3", "k7"), "changed") << lookedUp;
        EXPECT_EQ(copy.FindKey("S4", "k8"), nullptr) << lookedUp;
        EXPECT_EQ(copy.FindValue("S4", "k9"), ValueOf(4, 9)) << lookedUp;
        EXPECT_EQ(MissedLookups(original), 0) << lookedUp;
    }
}

} // namespace
} // namespace qaxutils
