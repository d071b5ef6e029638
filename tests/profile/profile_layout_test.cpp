// The file text that the writers produce, line for line, against lines built from the cipher
// and the structure encoding alone.
#include "profile_test_support.h"

#include <functional>

namespace qaxutils {
namespace {

using LayoutTest = ProfileTest;

TEST_F(LayoutTest, WorkedLayoutOfAStringValue) {
    ASSERT_NE(m_profile.WriteString("Uninstall", "Caption", "Remove now?", m_file.c_str()), 0);

    Bytes text = BytesOf("Remove now?");
    text.resize(16, 0); // the two zero bytes of a string value, then padding
    const std::vector<std::string> expected = {
        "[" + ExpectedHexName("Uninstall") + "]",
        ExpectedHexName("Caption_TFI_SIZE") + "=13",
        ExpectedHexName("Caption_TFI_STRUCT") + "=" +
            StructEncoding(EncipherWithKeyText(kTestKeyText, text)),
    };
    EXPECT_EQ(ReadFileLines(m_file), expected);
    EXPECT_EQ(ExpectedHexName("Uninstall").size(), 32u);
    EXPECT_EQ(ExpectedHexName("Caption_TFI_SIZE").size(), 64u);
    EXPECT_EQ(ExpectedHexName("Caption_TFI_STRUCT").size(), 64u);
}

TEST_F(LayoutTest, BlocksOfStructAndIntegerEntries) {
    Bytes sixteen(16);
    for (std::size_t i = 0; i < sixteen.size(); ++i) {
        sixteen[i] = static_cast<BYTE>(i + 1);
    }
    Bytes seventeen = sixteen;
    seventeen.push_back(0xEE);
    const Bytes minusOne = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes one = {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const auto structLines = [](const Bytes& data) {
        return std::vector<std::string>{
            ExpectedHexName("K_TFI_SIZE") + "=" + std::to_string(data.size()),
            ExpectedHexName("K_TFI_STRUCT") + "=" +
                StructEncoding(EncipherWithKeyText(kTestKeyText, PadToBlocks(data)))};
    };
    const auto intLine = [](const Bytes& block) {
        return std::vector<std::string>{ExpectedHexName("K_TFI_INT") + "=" +
                                        StructEncoding(EncipherWithKeyText(kTestKeyText, block))};
    };
    const struct {
        const char* m_name;
        std::function<LONG(CEncryptedProfile&, const char*)> m_write;
        std::vector<std::string> m_entryLines;
        std::size_t m_blockDigits;
    } kCases[] = {
        {"16-byte struct: one block, no padding block",
         [&](CEncryptedProfile& p, const char* f) {
             return p.WriteStruct("S", "K", sixteen.data(), 16, f);
         },
         structLines(sixteen), 32},
        {"17-byte struct: the last byte and 15 zero bytes in a second block",
         [&](CEncryptedProfile& p, const char* f) {
             return p.WriteStruct("S", "K", seventeen.data(), 17, f);
         },
         structLines(seventeen), 64},
        {"empty text: size 2, one block of zero bytes",
         [](CEncryptedProfile& p, const char* f) { return p.WriteString("S", "K", "", f); },
         structLines(Bytes(2, 0)), 32},
        {"integer -1",
         [](CEncryptedProfile& p, const char* f) { return p.WriteInt("S", "K", -1, f); },
         intLine(minusOne), 32},
        {"integer 1",
         [](CEncryptedProfile& p, const char* f) { return p.WriteInt("S", "K", 1, f); },
         intLine(one), 32},
    };
    for (const auto& c : kCases) {
        const std::string file =
            m_folder.File(std::string("layout-") + std::to_string(&c - kCases));
        ASSERT_NE(c.m_write(m_profile, file.c_str()), 0) << c.m_name;
        std::vector<std::string> expected = {"[" + ExpectedHexName("S") + "]"};
        expected.insert(expected.end(), c.m_entryLines.begin(), c.m_entryLines.end());
        EXPECT_EQ(ReadFileLines(file), expected) << c.m_name;
        const std::string& blockLine = expected.back();
        EXPECT_EQ(blockLine.size() - blockLine.find('=') - 1, c.m_blockDigits + 2) << c.m_name;
    }
}

TEST_F(LayoutTest, OnlyTheByteCountIsPlainText) {
    ASSERT_NE(m_profile.WriteString("Uninstall", "Caption", "Remove now?", m_file.c_str()), 0);
    ASSERT_NE(m_profile.WriteInt("Uninstall", "Count", 42, m_file.c_str()), 0);
    const std::string text = ReadFileText(m_file);
    for (const char* plain : {"Uninstall", "Caption", "Remove", "Count", "_TFI_"}) {
        EXPECT_EQ(text.find(plain), std::string::npos) << plain;
    }
    EXPECT_EQ(text.find_first_not_of("0123456789abcdefABCDEF[]=\r\n"), std::string::npos) << text;
}

} // namespace

} // namespace qaxutils
