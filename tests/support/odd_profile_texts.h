// Profile texts of every odd shape the engine parses (no section, line ends of each kind, blanks
// around names, a repeated key or section, nameless sections, trailing zero bytes), for tests that
// hold an edit of a text to what another way of writing gives.
#pragma once

#include <string_view>

namespace qaxutils {

namespace odd_profile_texts {
using namespace std::string_view_literals;

inline constexpr std::string_view kTexts[] = {
    "",
    "no section\r\n",
    "[A]",
    "[A]\r\nk=1",
    "[A]\r\nk=1\r\n;note",
    "preamble\n[A]\nk=1\n\n  \n[B]\r\nx=2\r\n\r\n",
    "[A]\r\nk=1\r\nline without equals\r\n; comment\r\n\r\n[a]\r\nk=dup section\r\n",
    "[A]\r\nK=1\r\nk=2\r\nk=3\r\n[B]\r\nk=4\r\n",
    "[A]\rk=1\r[B]\rk=2\r",
    "  [ A ]  \r\n  k  =  1  \r\n[B]\r\n[C]\r\nz=9",
    "[A]\r\nk=1\r\n[]\r\nkept=1\r\n[B]\r\nx=2   ",
    "[]\r\nonly=1\r\n",
    // Ended with zero bytes, as a file written with its string's terminator.
    "[A]\r\nk=1\r\n[B]\r\nx=2\r\n\0"sv,
    "[A]\r\nk=1\0\0"sv,
    "\0"sv,
};
} // namespace odd_profile_texts

inline constexpr const auto& kOddProfileTexts = odd_profile_texts::kTexts;

} // namespace qaxutils
