// Runs one row of the private-profile conformance table through the Win32 operations alone, so
// that the same rows check our POSIX layer and the system's own operations.
#pragma once

#include "platform/win32.h"
#include "profile_conformance_cases.h"
#include "support/file_text.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace qaxutils {

namespace profile_conformance {

constexpr char kCanary = '\xCC';
constexpr std::size_t kCanaryBytes = 16;

// Bytes as text, with everything but printable ASCII as \xNN.
inline std::string Printable(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            text.push_back(static_cast<char>(c));
        } else {
            static constexpr char kDigits[] = "0123456789ABCDEF";
            text += "\\x";
            text.push_back(kDigits[c >> 4]);
            text.push_back(kDigits[c & 0x0F]);
        }
    }
    return text;
}

inline DWORD RunCall(const ProfileCase& row, std::vector<char>& buffer, const char* file) {
    char* data = buffer.data();
    switch (row.m_call) {
    case ProfileCall::SectionNames:
        return GetPrivateProfileSectionNamesA(data, row.m_size, file);
    case ProfileCall::Section:
        return GetPrivateProfileSectionA(row.m_section, data, row.m_size, file);
    case ProfileCall::String:
        return GetPrivateProfileStringA(row.m_section, row.m_key, row.m_text, data, row.m_size,
                                        file);
    case ProfileCall::Int:
        return GetPrivateProfileIntA(row.m_section, row.m_key, row.m_default, file);
    case ProfileCall::Struct:
        return static_cast<DWORD>(
            GetPrivateProfileStructA(row.m_section, row.m_key, data, row.m_size, file));
    case ProfileCall::WriteString:
        return static_cast<DWORD>(
            WritePrivateProfileStringA(row.m_section, row.m_key, row.m_text, file));
    case ProfileCall::WriteStruct:
        return static_cast<DWORD>(WritePrivateProfileStructA(
            row.m_section, row.m_key, const_cast<char*>(row.m_bytes.data()), row.m_size, file));
    }
    return 0;
}

// What one row observed: the call's result, the whole canary-filled buffer, the file afterwards.
struct CProfileOutcome {
    DWORD m_result = 0;
    std::string m_buffer;
    std::optional<std::string> m_fileAfter;
};

// Lays out the row's file at the path (or none), makes the call and reads the file back.
inline CProfileOutcome RunRow(const ProfileCase& row, const std::string& file) {
    std::remove(file.c_str());
    if (row.m_fileText) {
        WriteFileText(file, *row.m_fileText);
    }
    std::vector<char> buffer(row.m_size + kCanaryBytes, kCanary);
    CProfileOutcome outcome;
    outcome.m_result = RunCall(row, buffer, file.c_str());
    outcome.m_buffer.assign(buffer.data(), buffer.size());
    outcome.m_fileAfter = ReadFileIfPresent(file);
    return outcome;
}

// Every way in which the outcome differs from the row, as text; empty when it matches.
inline std::string DescribeDifferences(const ProfileCase& row, const CProfileOutcome& outcome) {
    std::string differences;
    if (outcome.m_result != row.m_result) {
        differences += " result " + std::to_string(outcome.m_result) + " (table " +
                       std::to_string(row.m_result) + ")";
    }
    const std::string_view got(outcome.m_buffer);
    if (got.substr(0, row.m_buffer.size()) != row.m_buffer) {
        differences += " buffer \"" + Printable(got.substr(0, row.m_buffer.size())) +
                       "\" (table \"" + Printable(row.m_buffer) + "\")";
    }
    const std::size_t overrun = got.find_first_not_of(kCanary, row.m_buffer.size());
    if (overrun != std::string_view::npos) {
        differences += " byte " + std::to_string(overrun) + " written after the result";
    }
    const auto expected = row.m_fileAfter ? row.m_fileAfter : row.m_fileText;
    const auto& after = outcome.m_fileAfter;
    if (after.has_value() != expected.has_value() ||
        (after && std::string_view(*after) != *expected)) {
        differences += " file \"" + (after ? Printable(*after) : std::string("(none)")) +
                       "\" (table \"" + (expected ? Printable(*expected) : "(none)") + "\")";
    }
    return differences;
}

} // namespace profile_conformance

} // namespace qaxutils
