#include "profile/values/struct_block.h"
#include "status/com_error.h"

#include <cstring>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

TEST(StructBlockTest, BlockSizesRoundUpWithoutWrapping) {
    const struct {
        DWORD m_count;
        DWORD m_block;
    } kCases[] = {{1, 16},
                  {15, 16},
                  {16, 16},
                  {17, 32},
                  {2147483647u, 2147483648u},
                  {0xFFFFFFF0u, 0xFFFFFFF0u}};
    for (const auto& c : kCases) {
        EXPECT_EQ(BlockSizeFor(c.m_count), c.m_block) << c.m_count;
    }
    for (DWORD count : {0xFFFFFFF1u, 0xFFFFFFFFu}) {
        EXPECT_THROW(BlockSizeFor(count), _com_error) << count;
    }
}

TEST(StructBlockTest, IntegersLeastSignificantByteFirst) {
    BYTE block[kCipherBlockSize];
    StoreIntegerBlock(-2, block);
    const BYTE expected[kCipherBlockSize] = {0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(block, expected, sizeof block));
    StoreIntegerBlock(0x12345678, block);
    EXPECT_EQ(block[0], 0x78);
    EXPECT_EQ(block[3], 0x12);
    EXPECT_EQ(LoadIntegerBlock(block), 0x12345678);
}

} // namespace

} // namespace qaxutils
