#include "platform/posix/kernel/ascii_case.h"
#include "platform/posix/registry/registry_file.h"
#include "support/child_process.h"
#include "support/process_memory.h"

#include <string>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
using qaxutils::posix::CRegistryValue;
using qaxutils::posix::LowerAscii;
using qaxutils::posix::ParseRegistryFile;

const CRegistryValue* FindValue(const qaxutils::posix::CRegistryTree& tree, const std::string& key,
                                const std::string& name) {
    const auto* found = tree.Find(key);
    if (found == nullptr) {
        return nullptr;
    }
    const auto value = found->m_values.find(name);
    return value == found->m_values.end() ? nullptr : &value->second;
}

std::vector<BYTE> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The file as the version 5.00 editor writes it: UTF-16LE after a byte-order mark.
std::string AsUtf16File(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

TEST(RegistryFile, ReadsEveryValueKindOfARegedit4File) {
    const auto parsed = ParseRegistryFile("REGEDIT4\r\n"
                                          "\r\n"
                                          "; a comment\r\n"
                                          "[HKEY_LOCAL_MACHINE\\Software\\Demo]\r\n"
                                          "@=\"default\"\r\n"
                                          "\"Text\"=\"a \\\"quoted\\\" C:\\\\path\"\r\n"
                                          "\"Number\"=dword:0000010a\r\n"
                                          "\"Blob\"=hex:01,ff,\\\r\n"
                                          "  7e\r\n"
                                          "\"Expand\"=hex(2):25,50,00\r\n"
                                          "\"Multi\"=hex(7):61,00,62,00,00\r\n"
                                          "\"Empty\"=hex:\r\n");
    ASSERT_TRUE(parsed.m_tree) << parsed.m_error;
    const auto& tree = *parsed.m_tree;
    const std::string key = "hkey_local_machine\\software\\demo";
    EXPECT_NE(tree.Find("hkey_local_machine\\software"), nullptr) << "ancestors are keys too";

    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    const Case cases[] = {
        {"", REG_SZ, Bytes(std::string_view("default\0", 8))},
        {"text", REG_SZ, Bytes(std::string_view("a \"quoted\" C:\\path\0", 19))},
        {"number", REG_DWORD, {0x0a, 0x01, 0, 0}},
        {"blob", REG_BINARY, {0x01, 0xff, 0x7e}},
        {"expand", REG_EXPAND_SZ, {0x25, 0x50, 0x00}},
        {"multi", REG_MULTI_SZ, {'a', 0, 'b', 0, 0}},
        {"empty", REG_BINARY, {}},
    };
    for (const Case& c : cases) {
        const CRegistryValue* value = FindValue(tree, key, c.name);
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(value->m_type, c.type) << c.name;
        EXPECT_EQ(value->m_data, c.data) << c.name;
    }
}

TEST(RegistryFile, NarrowsTheUtf16TextOfAVersion5File) {
    const auto parsed = ParseRegistryFile(
        AsUtf16File("Windows Registry Editor Version 5.00\r\n\r\n"
                    "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\ProductOptions]\r\n"
                    "\"ProductSuite\"=hex(7):54,00,65,00,72,00,6d,00,00,00,e9,00,00,00,00,00\r\n"
                    "\"Path\"=hex(2):25,00,41,00,25,00,00,00\r\n"
                    "\"Name\"=\"caf\\\\e\"\r\n"));
    ASSERT_TRUE(parsed.m_tree) << parsed.m_error;
    const std::string key =
        "hkey_local_machine\\system\\currentcontrolset\\control\\productoptions";
    const CRegistryValue* suite = FindValue(*parsed.m_tree, key, "productsuite");
    ASSERT_NE(suite, nullptr);
    EXPECT_EQ(suite->m_type, REG_MULTI_SZ);
    EXPECT_EQ(suite->m_data, Bytes(std::string_view("Term\0\xC3\xA9\0\0", 9)));
    EXPECT_EQ(FindValue(*parsed.m_tree, key, "path")->m_data, Bytes(std::string_view("%A%\0", 4)));
    EXPECT_EQ(FindValue(*parsed.m_tree, key, "name")->m_data,
              Bytes(std::string_view("caf\\e\0", 6)));
}

TEST(RegistryFile, DeletionsRemoveKeysWithTheirSubkeysAndValues) {
    const auto parsed = ParseRegistryFile("REGEDIT4\n"
                                          "[HKLM\\A\\B\\C]\n"
                                          "[HKLM\\A\\Keep]\n"
                                          "\"Gone\"=\"x\"\n"
                                          "\"Stays\"=\"y\"\n"
                                          "\"gone\"=-\n"
                                          "[-HKEY_LOCAL_MACHINE\\a\\b]\n");
    ASSERT_TRUE(parsed.m_tree) << parsed.m_error;
    const auto& tree = *parsed.m_tree;
    EXPECT_EQ(tree.Find("hkey_local_machine\\a\\b"), nullptr);
    EXPECT_EQ(tree.Find("hkey_local_machine\\a\\b\\c"), nullptr);
    ASSERT_NE(tree.Find("hkey_local_machine\\a\\keep"), nullptr);
    const auto& values = tree.Find("hkey_local_machine\\a\\keep")->m_values;
    EXPECT_FALSE(values.contains("gone"));
    EXPECT_TRUE(values.contains("stays"));
}

TEST(RegistryFile, ADeletionTakesItsSubtreeAndKeepsItsParentAndItsNamesakes) {
    // "a!" sorts between a and its subkeys and "ab" right after them; neither is one of them.
    const auto parsed = ParseRegistryFile("REGEDIT4\n"
                                          "[HKLM\\A\\B\\C]\n"
                                          "[HKLM\\A!]\n"
                                          "[HKLM\\AB]\n"
                                          "[HKLM\\A\\B\\C\\D]\n"
                                          "[-HKLM\\A\\B]\n"
                                          "[-HKLM\\Nowhere\\Deep]\n");
    ASSERT_TRUE(parsed.m_tree) << parsed.m_error;
    const auto& tree = *parsed.m_tree;
    const struct {
        const char* m_path;
        bool m_exists;
    } kCases[] = {
        {"hkey_local_machine\\a", true}, // only its subkey named it, and it stays
        {"hkey_local_machine\\a\\b", false},
        {"hkey_local_machine\\a\\b\\c", false},
        {"hkey_local_machine\\a\\b\\c\\d", false},
        {"hkey_local_machine\\a!", true},
        {"hkey_local_machine\\ab", true},
        {"hkey_local_machine\\nowhere", false}, // deleting what is not there makes nothing
        {"hkey_local_machine", true},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(tree.Find(c.m_path) != nullptr, c.m_exists) << c.m_path;
    }
}

TEST(RegistryFile, AKeyOfThousandsOfPartsCostsAboutItsLength) {
    // Its 32,000 ancestors are keys; stored one path apiece they took about a gigabyte. In a
    // child under an address-space limit 64 MiB above what it holds, the parse must still work.
    std::string text = "REGEDIT4\n[HKLM";
    std::string half;
    for (int i = 0; i < 32000; ++i) {
        text += "\\k";
        if (i == 16000) {
            half = "hkey_local_machine" + text.substr(text.find('\\'));
        }
    }
    text += "]\n\"v\"=\"x\"\n";
    const bool parsedWithinLimit = RunInChildProcess<bool>([&] {
        const rlimit limit{AddressSpaceBytes() + (64u << 20), RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0) {
            return false;
        }
        const auto parsed = ParseRegistryFile(text);
        return parsed.m_tree && parsed.m_tree->Find(LowerAscii(half)) != nullptr;
    });
    EXPECT_TRUE(parsedWithinLimit);
}

TEST(RegistryFile, ReportsTheLineOfEachMalformedConstruct) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", "line 1: the file does not start with"},
        {"REGEDIT5\n[HKLM\\A]\n", "line 1: the file does not start with"},
        {"REGEDIT4\n\"v\"=\"x\"\n", "line 2: a value outside any key"},
        {"REGEDIT4\n[HKLM\\A]\n\"v\"=hex:1,02\n", "line 3: a hex byte is not two hex digits"},
        {"REGEDIT4\n[HKLM\\A]\n\"v\"=hex:01 02\n", "line 3: hex bytes must be separated"},
        {"REGEDIT4\n[HKLM\\A]\n\"v\"=hex:01,\n", "line 3: a hex list ends with a comma"},
        {"REGEDIT4\n[HKLM\\A]\n\"v\"=\"a\\q\"\n", "line 3: unknown escape \\q"},
        {"REGEDIT4\n[HKLM\\A]\n\"v\"=\"open\n", "line 3: a quoted text has no closing quote"},
        {"REGEDIT4\n[HKLM\\A]\n\"v\"=dword:123456789\n", "line 3: a dword needs"},
        {"REGEDIT4\n[HKLM\\A]\n\"v\"=\"x\" trailing\n", "line 3: unexpected text after"},
        {"REGEDIT4\n[HKLM\\A]\n\"v\"=hex(zz):00\n", "line 3: a typed hex value"},
        {"REGEDIT4\n[HKLM\\A]\n\"v\"=qword:1\n", "line 3: unknown value data"},
        {"REGEDIT4\n[HKLM\\A]\n\"v\"\n", "line 3: a value name must be followed by ="},
        {"REGEDIT4\n[HKEY_NOWHERE\\A]\n", "line 2: unknown root key"},
        {"REGEDIT4\n[HKLM\\\\A]\n", "line 2: the key name has an empty part"},
        {"REGEDIT4\n[HKLM\\A\n", "line 2: a key line must be [KEY]"},
        {"REGEDIT4\nstray words\n", "line 2: neither a key, a value nor a comment"},
        {"\xFF\xFEW", "line 1: the UTF-16 file has an odd number of bytes"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseRegistryFile(c.text);
        EXPECT_FALSE(parsed.m_tree) << c.text;
        EXPECT_NE(parsed.m_error.find(c.expected), std::string::npos)
            << "for " << c.text << " got: " << parsed.m_error;
    }
}

TEST(RegistryFile, OddUtf16TextDataIsMalformed) {
    const auto parsed = ParseRegistryFile(
        AsUtf16File("Windows Registry Editor Version 5.00\r\n[HKLM\\A]\r\n\"v\"=hex(7):61\r\n"));
    EXPECT_FALSE(parsed.m_tree);
    EXPECT_NE(parsed.m_error.find("line 3: UTF-16 text data has an odd number"), std::string::npos)
        << parsed.m_error;
}
} // namespace

} // namespace qaxutils
