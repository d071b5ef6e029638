// Runs one row of the private-profile conformance table through the Win32 operations alone, so
// that the same rows check our POSIX layer and the system's own operations.
#pragma once

#include "platform/win32.h"
#include "profile_conformance_cases.h"
#include "support/file_text.h"
#include "support/profile_leftovers.h"
#include "support/working_folder.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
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

inline DWORD RunCall(const ProfileCase& row, std::vector<char>& buffer, const char* profile) {
    char* data = row.m_nullBuffer ? nullptr : buffer.data();
    const char* file = row.m_fileName != nullptr ? row.m_fileName : profile;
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

// What one row observed: the call's result and last error, the whole canary-filled buffer, the
// file afterwards, and the names that appeared beside it.
struct CProfileOutcome {
    DWORD m_result = 0;
    DWORD m_lastError = 0;
    std::string m_buffer;
    std::optional<std::string> m_fileAfter;
    std::vector<std::string> m_namesAdded;
};

// Lays out the row's file at the path (or none) in the folder, makes the call there (the working
// folder, where a relative name resolves) and reads the file and the folder back.
inline CProfileOutcome RunRow(const ProfileCase& row, const std::string& folder,
                              const std::string& file) {
    std::remove(file.c_str());
    if (row.m_fileText) {
        WriteFileText(file, *row.m_fileText);
    }
    const std::set<std::string> namesBefore = NamesIn(folder);
    std::vector<char> buffer(row.m_size + kCanaryBytes, kCanary);
    CProfileOutcome outcome;
    {
        const CWorkingFolder inFolder(folder);
        SetLastError(kLastErrorBefore);
        outcome.m_result = RunCall(row, buffer, file.c_str());
        outcome.m_lastError = GetLastError();
    }
    outcome.m_buffer.assign(buffer.data(), buffer.size());
    outcome.m_fileAfter = ReadFileIfPresent(file);
    const std::string profileName = std::filesystem::path(file).filename().string();
    for (const std::string& name : NamesIn(folder)) {
        if (name != profileName && !namesBefore.contains(name)) {
            outcome.m_namesAdded.push_back(name);
        }
    }
    return outcome;
}

// Every way in which the outcome differs from the row, as text; empty when it matches.
inline std::string DescribeDifferences(const ProfileCase& row, const CProfileOutcome& outcome) {
    std::string differences;
    if (outcome.m_result != row.m_result) {
        differences += " result " + std::to_string(outcome.m_result) + " (table " +
                       std::to_string(row.m_result) + ")";
    }
    if (row.m_lastError && outcome.m_lastError != *row.m_lastError) {
        differences += " last error " + std::to_string(outcome.m_lastError) + " (table " +
                       std::to_string(*row.m_lastError) + ")";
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
    // A call that fails or changes nothing leaves nothing behind either; a write may leave what
    // it needs beside the file it made or changed.
    if (!row.m_fileAfter) {
        for (const std::string& name : outcome.m_namesAdded) {
            differences += " left \"" + Printable(name) + "\"";
        }
    }
    return differences;
}

} // namespace profile_conformance

} // namespace qaxutils
