// Shared pieces of the profile suites: keyed profiles on real files, and the expected file text
// built from the cipher alone, independently of the profile's own encoding code.
#pragma once

#include "cipher/key_text_functions.h"
#include "object/byte_array.h"
#include "platform/win32.h"
#include "profile/encrypted_profile.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {

using Bytes = std::vector<BYTE>;

inline constexpr char kTestKeyText[] = "00112233445566778899aabbccddeeff";
inline constexpr char kOtherKeyText[] = "ffeeddccbbaa99887766554433221100";

inline Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The bytes followed by zero bytes up to whole blocks (nothing added when already whole).
inline Bytes PadToBlocks(Bytes bytes) {
    bytes.resize((bytes.size() + 15) / 16 * 16, 0);
    return bytes;
}

inline Bytes EncipherWithKeyText(const char* keyText, const Bytes& plain) {
    Bytes enciphered(plain.size());
    const HRESULT status = EncryptWithKeyText(
        keyText, plain.data(), static_cast<LONG>(plain.size() * 8), enciphered.data());
    EXPECT_EQ(status, S_OK);
    return enciphered;
}

inline std::string LowerHex(const Bytes& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (BYTE b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0xF];
    }
    return hex;
}

// A name as the file holds it: the text and at least two zero bytes, enciphered, in hex.
inline std::string ExpectedHexName(const std::string& name, const char* keyText = kTestKeyText) {
    Bytes plain = BytesOf(name);
    plain.resize((name.size() + 2 + 15) / 16 * 16, 0);
    return LowerHex(EncipherWithKeyText(keyText, plain));
}

// The platform's structure encoding: upper-case hex digits, then the bytes' sum in one byte.
inline std::string StructEncoding(const Bytes& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    unsigned sum = 0;
    for (BYTE b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
        sum += b;
    }
    text += kDigits[(sum >> 4) & 0xF];
    text += kDigits[sum & 0xF];
    return text;
}

inline std::vector<std::string> ReadFileLines(const std::string& path) {
    std::stringstream content(ReadFileText(path));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(content, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The texts of a list buffer (terminated texts up to an empty one).
inline std::vector<std::string> ListTexts(const BYTE* list) {
    std::vector<std::string> texts;
    for (const char* at = reinterpret_cast<const char*>(list); *at != '\0';
         at += std::strlen(at) + 1) {
        texts.emplace_back(at);
    }
    return texts;
}

// A profile keyed with the test key on a file in a fresh folder.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_profile.m_cipherHolder.SetKeyFromText(kTestKeyText, 128), S_OK);
    }

    // Reads a struct entry into a vector; empty when the read fails.
    Bytes ReadBytes(CEncryptedProfile& profile, const char* section, const char* key) {
        BYTE* buffer = nullptr;
        DWORD count = 0;
        if (profile.ReadStruct(section, key, &buffer, m_file.c_str(), &count) != 1) {
            EXPECT_EQ(buffer, nullptr);
            return {};
        }
        const CByteArrayOwner owner(buffer);
        return Bytes(buffer, buffer + count);
    }
    Bytes ReadBytes(const char* section, const char* key) {
        return ReadBytes(m_profile, section, key);
    }

    // Sets a key's raw value in the file, as an edit by hand would.
    void EditValue(const std::string& section, const std::string& key, const char* value) {
        ASSERT_TRUE(WritePrivateProfileStringA(
            ExpectedHexName(section).c_str(), ExpectedHexName(key).c_str(), value, m_file.c_str()));
    }

    CTempDir m_folder;
    std::string m_file = m_folder.File("profile.ini");
    CEncryptedProfile m_profile;
};

} // namespace qaxutils
