// The product-suite search that answers the Terminal Server question before NT 5: a
// case-sensitive match in the REG_MULTI_SZ list "ProductSuite", read from a real .reg view.
#include "platform_answers.h"

#include <cstdio>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
namespace control = qaxutils::control;
using namespace std::string_literals;

// A REGEDIT4 text with the product options key and one "ProductSuite" value of the given type,
// its data written byte by byte.
std::string ProductOptions(int type, std::string_view data) {
    std::string text =
        "REGEDIT4\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\ProductOptions]\r\n"
        "\"ProductSuite\"=hex(" +
        std::to_string(type) + "):";
    for (std::size_t index = 0; index < data.size(); ++index) {
        char byte[4];
        std::snprintf(byte, sizeof(byte), index == 0 ? "%02x" : ",%02x",
                      static_cast<unsigned char>(data[index]));
        text += byte;
    }
    return text + "\r\n";
}

struct SuiteCase {
    const char* m_name;
    std::string m_registry;
    bool m_expected;
};

TEST(ProductSuite, TerminalServerBeforeNT5ComesFromTheSuiteList) {
    const SuiteCase cases[] = {
        {"the only entry", ProductOptions(REG_MULTI_SZ, "Terminal Server\0\0"s), true},
        {"after others", ProductOptions(REG_MULTI_SZ, "Enterprise\0Terminal Server\0\0"s), true},
        {"in other case", ProductOptions(REG_MULTI_SZ, "terminal server\0\0"s), false},
        {"as a prefix of an entry", ProductOptions(REG_MULTI_SZ, "Terminal Server X\0\0"s), false},
        {"after the empty string that ends the list",
         ProductOptions(REG_MULTI_SZ, "Enterprise\0\0Terminal Server\0\0"s), false},
        {"as a REG_SZ value", ProductOptions(REG_SZ, "Terminal Server\0"s), false},
        {"as a REG_BINARY value", ProductOptions(REG_BINARY, "Terminal Server\0\0"s), false},
        {"in an empty list", ProductOptions(REG_MULTI_SZ, "\0\0"s), false},
        {"in a value of no bytes", ProductOptions(REG_MULTI_SZ, ""), false},
        // A list stored without its terminators still ends within the data read.
        {"stored without terminators", ProductOptions(REG_MULTI_SZ, "Terminal Server"), true},
        {"without the value",
         "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\"
         "Control\\ProductOptions]\r\n\"ProductType\"=\"WinNT\"\r\n",
         false},
        {"without the key", "REGEDIT4\r\n", false},
    };
    for (const SuiteCase& testCase : cases) {
        const PlatformAnswers answers = ObserveFirstInstance([&testCase] {
            control::SetSystemVersion({4, 0, 1381, VER_PLATFORM_WIN32_NT, "Service Pack 6", 0});
            if (!control::LoadRegistryText(testCase.m_registry)) {
                throw std::runtime_error("the registry text does not load");
            }
        });
        EXPECT_EQ(AnswerOf(answers, "IsTerminalServer"), testCase.m_expected ? 1 : 0)
            << testCase.m_name << ": " << Describe(answers);
        EXPECT_TRUE(answers.m_releasedEverything) << testCase.m_name;
    }
}
} // namespace

} // namespace qaxutils
