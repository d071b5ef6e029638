// Profiles of a given number of entries, written by the profile operations themselves, each in
// an enciphered form and in a plain form of the same shape for the baselines.
#pragma once

#include "platform/win32.h"
#include "profile/encrypted_profile.h"

#include <string>

namespace qaxutils {

inline constexpr char kBenchKeyText[] = "00112233445566778899aabbccddeeff";
inline constexpr char kEntrySection[] = "Entries";

enum class ProfileEncoding { Enciphered, Plain };

// A profile keyed with the benchmarks' key.
struct CKeyedProfile : CEncryptedProfile {
    CKeyedProfile() { m_cipherHolder.SetKeyFromText(kBenchKeyText, 128); }
};

// Entry i of a profile: even ones hold a text (a struct entry), odd ones an integer.
std::string EntryKeyName(int index);
std::string EntryText(int index);
bool IsIntegerEntry(int index);

// One section of entryCount entries. Made once per process and never written to afterwards.
const std::string& SectionProfile(ProfileEncoding encoding, int entryCount);

// entryCount sections of one integer entry each.
const std::string& SectionNamesProfile(ProfileEncoding encoding, int entryCount);

// A fresh copy of the one-section profile, for benchmarks that write.
std::string WritableSectionProfile(ProfileEncoding encoding, int entryCount);

} // namespace qaxutils
