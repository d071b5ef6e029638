#include "cipher/key_text_parser.h"
#include "cipher_test_support.h"

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

struct ParseCase {
    const char* text;
    LONG bitCount;
    const char* key; // the key bytes as hex, or null when parsing fails
};

const ParseCase kCases[] = {
    // Digit pairs give bytes in text order, high nibble first, in either case.
    {"0123456789abcdefFEDCBA9876543210", 128, "0123456789ABCDEFFEDCBA9876543210"},
    // Characters past the ones read are ignored.
    {"0123456789abcdefFEDCBA9876543210zz", 128, "0123456789ABCDEFFEDCBA9876543210"},
    // 129 and 130 bits read 33 digits, keep all four bits of the last and extend to 192 bits.
    {"0123456789abcdefFEDCBA9876543210F!", 129, "0123456789ABCDEFFEDCBA9876543210F000000000000000"},
    {"0123456789abcdefFEDCBA9876543210F!", 130, "0123456789ABCDEFFEDCBA9876543210F000000000000000"},
    {"0123456789abcdefFEDCBA98765432100011223344556677", 160,
     "0123456789ABCDEFFEDCBA98765432100011223300000000"},
    {"0123456789abcdefFEDCBA98765432100011223344556677", 192,
     "0123456789ABCDEFFEDCBA98765432100011223344556677"},
    {"0123456789abcdefFEDCBA98765432100011223344556677ab", 193,
     "0123456789ABCDEFFEDCBA98765432100011223344556677A000000000000000"},
    // An empty text is not parsed: the zero key of the size the bit count selects.
    {"", 128, "00000000000000000000000000000000"},
    {"", 256, "0000000000000000000000000000000000000000000000000000000000000000"},
    // One digit short, a non-digit among those read, a bit count out of range.
    {"0123456789abcdefFEDCBA987654321", 128, nullptr},
    {"0123456789abcdefFEDCBA9876543210", 129, nullptr},
    {"0123456789abcdegFEDCBA9876543210", 128, nullptr},
    {" 0123456789abcdefFEDCBA987654321", 128, nullptr},
    {"0123456789abcdefFEDCBA9876543210", 127, nullptr},
    {"0123456789abcdefFEDCBA9876543210", 257, nullptr},
};

TEST(KeyTextParser, ReadsDigitsByTheKeyTextRules) {
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" / " + std::to_string(c.bitCount));
        CKeyBytes key;
        key.m_bytes[0] = 0x5A;
        key.m_size = 7;
        const bool parsed = ParseKeyText(c.text, c.bitCount, key);
        ASSERT_EQ(parsed, c.key != nullptr);
        if (parsed) {
            EXPECT_EQ(ToHex(key.m_bytes, key.m_size), c.key);
        } else {
            EXPECT_EQ(key.m_bytes[0], 0x5A);
            EXPECT_EQ(key.m_size, 7u);
        }
    }
}

TEST(KeyTextParser, NullTextFails) {
    CKeyBytes key;
    EXPECT_FALSE(ParseKeyText(nullptr, 128, key));
}

} // namespace

} // namespace qaxutils
