#include "profile_content_writing.h"

#include "profile/names/entry_names.h"
#include "profile_file_lines.h"
#include "text_escapes.h"

#include <map>
#include <tuple>

namespace qaxutils {

bool WriteProfileEntry(CEncryptedProfile& profile, const std::string& section,
                       const CProfileEntry& entry, const std::string& file) {
    const char* sectionName = section.c_str();
    const char* key = entry.m_key.c_str();
    switch (entry.m_kind) {
    case EEntryKind::Text:
        return profile.WriteString(sectionName, key, entry.m_bytes.c_str(), file.c_str()) != 0;
    case EEntryKind::Integer:
        return profile.WriteInt(sectionName, key, entry.m_integer, file.c_str()) != 0;
    case EEntryKind::Bytes:
        return profile.WriteStruct(sectionName, key,
                                   reinterpret_cast<const BYTE*>(entry.m_bytes.data()),
                                   static_cast<DWORD>(entry.m_bytes.size()), file.c_str()) != 0;
    }
    return false;
}

void WriteProfileContent(CEncryptedProfile& profile, const CProfileContent& content,
                         const std::string& file, const std::string& path) {
    for (const CProfileSection& section : content.m_sections) {
        for (const CProfileEntry& entry : section.m_entries) {
            if (!WriteProfileEntry(profile, section.m_name, entry, path)) {
                Fail(std::string("cannot write the ") + NameEntryKind(entry.m_kind) + " entry " +
                     QuoteText(entry.m_key) + " of section " + QuoteText(section.m_name) +
                     " into " + file);
            }
        }
    }
}

namespace {
using CEntryKey = std::tuple<std::string, std::string, bool>;

std::map<CEntryKey, const CProfileEntry*> IndexEntries(const CProfileContent& content) {
    std::map<CEntryKey, const CProfileEntry*> index;
    for (const CProfileSection& section : content.m_sections) {
        for (const CProfileEntry& entry : section.m_entries) {
            index.emplace(CEntryKey{section.m_name, entry.m_key, entry.IsStruct()}, &entry);
        }
    }
    return index;
}
} // namespace

void WriteContentChanges(CEncryptedProfile& profile, const CProfileContent& before,
                         const CProfileContent& after, const std::string& file,
                         const std::string& path) {
    const auto had = IndexEntries(before);
    const auto wanted = IndexEntries(after);
    for (const auto& [key, entry] : had) {
        const auto& [section, name, isStruct] = key;
        if (!wanted.contains(key) && !RemoveProfileEntry(profile, section, name, isStruct, path)) {
            Fail("cannot remove the entry " + QuoteText(name) + " of section " +
                 QuoteText(section) + " from " + file);
        }
    }
    CProfileContent changes;
    for (const CProfileSection& section : after.m_sections) {
        CProfileSection changed{section.m_name, {}};
        for (const CProfileEntry& entry : section.m_entries) {
            const auto old = had.find(CEntryKey{section.m_name, entry.m_key, entry.IsStruct()});
            if (old == had.end() || !(*old->second == entry)) {
                changed.m_entries.push_back(entry);
            }
        }
        changes.m_sections.push_back(std::move(changed));
    }
    WriteProfileContent(profile, changes, file, path);
}

bool RemoveProfileEntry(CEncryptedProfile& profile, const std::string& section,
                        const std::string& key, bool isStruct, const std::string& file) {
    CCipherHolder& holder = profile.m_cipherHolder;
    if (isStruct) {
        const CStructEntryNames names =
            EncodeStructEntryNames(holder, section.c_str(), key.c_str());
        return RemoveFileKeys(names.m_section.Text(),
                              {names.m_sizeKey.Text(), names.m_structKey.Text()}, file);
    }
    const CIntEntryNames names = EncodeIntEntryNames(holder, section.c_str(), key.c_str());
    return RemoveFileKeys(names.m_section.Text(), {names.m_intKey.Text()}, file);
}

} // namespace qaxutils
