#include "profile/buffers/growing_buffer.h"

#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

TEST(GrowingBufferTest, FirstCallGets2048BytesThenTheSizeDoublesWhileTheAnswerIsCut) {
    std::vector<DWORD> sizes;
    const CGrownBuffer grown = ReadIntoGrowingBuffer(2, [&](LPSTR buffer, DWORD size) -> DWORD {
        sizes.push_back(size);
        buffer[0] = 'x';
        // Cut twice; then one byte more than a cut answer, which is a whole one.
        return sizes.size() < 3 ? size - 2 : size - 1;
    });
    EXPECT_EQ(sizes, (std::vector<DWORD>{2048, 4096, 8192}));
    EXPECT_EQ(grown.m_size, 8192u);
    EXPECT_EQ(grown.m_filled, 8191u);
    EXPECT_EQ(grown.m_bytes[0], 'x');
}

} // namespace

} // namespace qaxutils
