// Arbitrary profile files read as encrypted profiles under a fixed key: hex names decode or are
// refused, the lists handed out are well formed and owned by the caller, and an entry written
// into any file reads back through ReadStruct, ReadSection and ReadSectionNames.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_profile_key.h"
#include "object/byte_array.h"
#include "profile/encrypted_profile.h"
#include "profile/names/hex_enciphered_name.h"
#include "scratch_file.h"
#include "status/com_error.h"

#include <cstring>
#include <string>
#include <vector>

namespace qaxutils {
namespace {

// The texts of a list handed out: each terminated, then one more zero. Reading it walks the
// buffer, so a list without its end shows up as an overrun.
std::vector<std::string> ListedTexts(const BYTE* list) {
    std::vector<std::string> texts;
    for (auto at = reinterpret_cast<const char*>(list); *at != '\0';
         at += texts.back().size() + 1) {
        texts.emplace_back(at);
    }
    return texts;
}

// Digits that decode give a name that encodes back into digits that decode to it again.
void CheckNameDecoding(CCipherHolder& holder, const std::string& digits) {
    try {
        const CDecodedName name = DecodeHexName(holder, digits.c_str(), digits.size());
        FUZZ_CHECK(name.m_length > 0 && name.m_length == std::strlen(name.Text()));
        const CHexName encoded = EncodeHexName(holder, name.Text());
        const CDecodedName again =
            DecodeHexName(holder, encoded.Text(), std::strlen(encoded.Text()));
        FUZZ_CHECK(std::strcmp(again.Text(), name.Text()) == 0);
    } catch (const _com_error& error) {
        FUZZ_CHECK(error.Error() == E_INVALIDARG);
    }
}

struct CSectionNames {
    LONG m_result;
    std::vector<std::string> m_names;
};

CSectionNames ReadNames(CEncryptedProfile& profile, const std::string& path) {
    BYTE* list = nullptr;
    CSectionNames names{profile.ReadSectionNames(&list, path.c_str()), {}};
    const CByteArrayOwner owner(list);
    FUZZ_CHECK(names.m_result == 0 || names.m_result == 1);
    FUZZ_CHECK(names.m_result == 0 || list != nullptr);
    if (list != nullptr) {
        names.m_names = ListedTexts(list);
    }
    return names;
}

struct CSectionList {
    LONG m_result;
    std::vector<std::string> m_pairs;
};

CSectionList ReadPairs(CEncryptedProfile& profile, const std::string& section,
                       const std::string& path) {
    BYTE* list = nullptr;
    LONG count = -2;
    CSectionList pairs{profile.ReadSection(section.c_str(), path.c_str(), &list, &count), {}};
    const CByteArrayOwner owner(list);
    FUZZ_CHECK(pairs.m_result >= -1);
    if (pairs.m_result >= 0) {
        FUZZ_CHECK(list != nullptr && count == pairs.m_result);
        FUZZ_CHECK(list[pairs.m_result] == 0);
    }
    if (list != nullptr) {
        pairs.m_pairs = ListedTexts(list);
        for (const std::string& pair : pairs.m_pairs) {
            FUZZ_CHECK(pair.find('=') != std::string::npos);
        }
    }
    return pairs;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& candidate : texts) {
        if (candidate == text) {
            return true;
        }
    }
    return false;
}

void CheckEntryReads(CEncryptedProfile& profile, const std::string& section, const std::string& key,
                     const std::string& path) {
    profile.ReadInt(section.c_str(), key.c_str(), -7, path.c_str());
    BYTE* bytes = nullptr;
    DWORD byteCount = 0;
    const LONG found =
        profile.ReadStruct(section.c_str(), key.c_str(), &bytes, path.c_str(), &byteCount);
    const CByteArrayOwner owner(bytes);
    FUZZ_CHECK(found == 0 || found == 1);
    FUZZ_CHECK((found == 1) == (bytes != nullptr));
    BYTE fixed[8];
    std::memset(fixed, 0x5A, sizeof fixed);
    if (!profile.ReadStructOfSize(section.c_str(), key.c_str(), fixed, sizeof fixed,
                                  path.c_str())) {
        for (BYTE byte : fixed) {
            FUZZ_CHECK(byte == 0x5A);
        }
    }
}

// Written into whatever the file held, a text entry reads back through every read; the lists
// may still fail on other damage in the file, but never list the entry wrongly.
void CheckWrittenEntry(CEncryptedProfile& profile, const std::string& section,
                       const std::string& key, const std::string& value, const std::string& path) {
    const LONG written =
        profile.WriteString(section.c_str(), key.c_str(), value.c_str(), path.c_str());
    if (!written) {
        return;
    }
    BYTE* bytes = nullptr;
    DWORD byteCount = 0;
    FUZZ_CHECK(profile.ReadStruct(section.c_str(), key.c_str(), &bytes, path.c_str(), &byteCount) ==
               1);
    const CByteArrayOwner owner(bytes);
    FUZZ_CHECK(byteCount == value.size() + 2);
    FUZZ_CHECK(std::memcmp(bytes, value.c_str(), value.size() + 1) == 0);

    const bool holdsZero = ReadFileText(path).find('\0') != std::string::npos;
    const CSectionNames names = ReadNames(profile, path);
    FUZZ_CHECK(names.m_result == 0 || Contains(names.m_names, section) || holdsZero);
    const CSectionList pairs = ReadPairs(profile, section, path);
    // A key whose suffixed name holds the suffix mark before the suffix (also across the two,
    // as "x_TFI" does) is listed cut there, long values fail the listing, and a zero byte in the
    // file ends the platform's list of the section early.
    if (pairs.m_result >= 0 && value.size() <= 259 && (key + "_TFI_").find("_TFI_") == key.size() &&
        !holdsZero) {
        FUZZ_CHECK(Contains(pairs.m_pairs, key + "=" + value));
    }
}

} // namespace

} // namespace qaxutils

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qaxutils;
    // Fields: the operation byte (bit 0: write an entry), section, key and value texts, then the
    // file's bytes. The section text is also decoded as hex digits.
    const auto [operation, section, key, value, file] = CProfileFuzzInput::Take(data, size);

    static const std::string path = ScratchFolder().File("fuzz.ini");
    WriteFileText(path, file);

    CEncryptedProfile profile;
    FUZZ_CHECK(KeyForFuzzing(profile.m_cipherHolder));
    CheckNameDecoding(profile.m_cipherHolder, section);
    ReadNames(profile, path);
    ReadPairs(profile, section, path);
    CheckEntryReads(profile, section, key, path);
    if (operation & 1) {
        CheckWrittenEntry(profile, section, key, value, path);
    }
    return 0;
}
