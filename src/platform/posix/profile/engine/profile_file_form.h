// POSIX: the encodings a private-profile file may be stored in, and the conversion between the
// file's bytes and the narrow (UTF-8) text that the profile engine works on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qaxutils::profile_engine {

// Windows reads a profile that starts with a UTF-16 byte-order mark as Unicode text and keeps it
// Unicode when it writes; every other file is narrow text, used byte for byte.
enum class ProfileFileForm : std::uint8_t {
    Narrow,
    Utf16Le,
    Utf16Be,
    // UTF-16 that does not convert back unchanged (an unpaired surrogate, an odd last byte): it
    // reads as Windows shows it, but a write could not give the same file back and is refused.
    Utf16Damaged,
};

struct CDecodedProfile {
    std::string m_text;
    ProfileFileForm m_form = ProfileFileForm::Narrow;
};

CDecodedProfile DecodeProfileFile(std::string bytes);

// The file's bytes for the text in the given form. Gives 0, or EILSEQ when the form cannot hold
// the text unchanged (the file must then stay as it was).
int EncodeProfileFile(std::string_view text, ProfileFileForm form, std::string& bytes);

} // namespace qaxutils::profile_engine
