// What a profile may be: a regular file (or a link to one), opened without blocking, so that a
// FIFO or a device named as the profile neither hangs a read nor a write; and a file in UTF-16,
// which is read as Windows reads it and stays UTF-16 when written, or is left alone.
#include "platform/win32.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// Every operation on such a file answers at once: reads as for an empty file, writes refused.
TEST(ProfileFileKinds, NonRegularFilesNeitherHangReadsNorWrites) {
    CTempDir folder;
    const std::string fifo = folder.File("fifo.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string linkToFifo = folder.File("link.ini");
    std::filesystem::create_symlink("fifo.ini", linkToFifo);
    for (const std::string& file : {fifo, linkToFifo, "/dev/zero"s}) {
        SCOPED_TRACE(file);
        struct Outcome {
            char m_value[8];
            UINT m_number;
            BOOL m_written;
            DWORD m_error;
        };
        CChildProcess<Outcome> child([&] {
            Outcome outcome{};
            GetPrivateProfileStringA("S", "k", "dflt", outcome.m_value, sizeof outcome.m_value,
                                     file.c_str());
            outcome.m_number = GetPrivateProfileIntA("S", "k", 7, file.c_str());
            outcome.m_written = WritePrivateProfileStringA("S", "k", "v", file.c_str());
            outcome.m_error = GetLastError();
            return outcome;
        });
        const std::optional<Outcome> outcome = child.CollectWithin(3s);
        ASSERT_TRUE(outcome) << "hung on " << file;
        EXPECT_STREQ(outcome->m_value, "dflt");
        EXPECT_EQ(outcome->m_number, 7u);
        EXPECT_FALSE(outcome->m_written);
        EXPECT_EQ(outcome->m_error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

std::string Utf16Le(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::string Utf16Be(const std::u16string& text) {
    std::string bytes = "\xFE\xFF";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit >> 8));
        bytes.push_back(static_cast<char>(unit & 0xFF));
    }
    return bytes;
}

class ProfileUtf16 : public testing::Test {
protected:
    void WriteFile(const std::string& bytes) { WriteFileText(m_file, bytes); }
    std::string Read(const char* section, const char* key) {
        char value[64] = {};
        GetPrivateProfileStringA(section, key, "", value, sizeof value, m_file.c_str());
        return value;
    }

    CTempDir m_folder;
    std::string m_file = m_folder.File("unicode.ini");
};

// The narrow text of the operations is UTF-8 here: non-ASCII text goes in and out as UTF-8 and
// stands in the file as UTF-16 of the same byte order.
TEST_F(ProfileUtf16, ReadAndWrittenInTheFilesOwnByteOrder) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const auto encode = bigEndian ? Utf16Be : Utf16Le;
        WriteFile(encode(u"; note\r\n[S]\r\nk=v\r\n[T\u00e9]\r\nx=\u00fcber\r\n"));
        EXPECT_EQ(Read("S", "k"), "v");
        EXPECT_EQ(Read("T\xc3\xa9", "x"), "\xc3\xbc"
                                          "ber");
        char names[32] = {};
        EXPECT_EQ(GetPrivateProfileSectionNamesA(names, sizeof names, m_file.c_str()), 6u);
        EXPECT_EQ(std::string(names, 6), "S\0T\xc3\xa9\0"s);

        ASSERT_TRUE(WritePrivateProfileStringA("S", "k2", "\xe2\x82\xac", m_file.c_str()));
        ASSERT_TRUE(WritePrivateProfileStringA("New", "n", "1", m_file.c_str()));
        EXPECT_EQ(ReadFileText(m_file),
                  encode(u"; note\r\n[S]\r\nk=v\r\nk2=\u20ac\r\n[T\u00e9]\r\nx=\u00fcber\r\n"
                         u"[New]\r\nn=1\r\n"));
        EXPECT_EQ(Read("S", "k2"), "\xe2\x82\xac");
    }
}

// A write that the file's encoding could not hold unchanged fails and leaves every byte.
TEST_F(ProfileUtf16, WritesThatCannotKeepTheEncodingLeaveTheFile) {
    struct Case {
        const char* m_name;
        std::string m_file;
        const char* m_value;
    };
    const std::string clean = Utf16Le(u"[S]\r\nk=v\r\n");
    std::u16string unpaired = u"[S]\r\nk=v\r\nbad=?\r\n";
    unpaired[15] = 0xD800;
    for (const Case& c : {Case{"text not in UTF-8", clean, "\xff\xfe"},
                          Case{"unpaired surrogate in the file", Utf16Le(unpaired), "w"},
                          Case{"odd last byte", clean + "x", "w"}}) {
        SCOPED_TRACE(c.m_name);
        WriteFile(c.m_file);
        EXPECT_EQ(Read("S", "k"), "v");
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringA("S", "k", c.m_value, m_file.c_str()));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
        EXPECT_EQ(ReadFileText(m_file), c.m_file);
    }
}

} // namespace
} // namespace qaxutils
