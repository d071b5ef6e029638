/*
 * Builds the profiles that the benchmarks read and write, in an enciphered form and a plain twin
 * with the same keys and values. A request forms a file name from shape, encoding and count, and
 * the file is made on first use and remembered by that name. Making it means keying a profile,
 * choosing an entry writer for the encoding and running it for each index inside one transaction.
 * Failures to key or write throw, so no benchmark runs on a half-made file.
 */
#include "profile_fixture.h"

#include "bench_folder.h"
#include "platform/profile_transaction.h"
#include "profile/encrypted_profile.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>

namespace qaxutils {
namespace {

// The format must take exactly one int. Text beyond 63 characters would be cut by snprintf.
std::string Formatted(const char* format, int index) {
    char text[64];
    std::snprintf(text, sizeof text, format, index);
    return text;
}

void Require(bool written, const std::string& file) {
    if (!written) {
        throw std::runtime_error("cannot write the profile " + file);
    }
}

using EntryWriter = std::function<void(int index, const std::string& file)>;

// The enciphered writer holds a reference to the profile, which must therefore outlive it.
EntryWriter SectionEntryWriter(ProfileEncoding encoding, CEncryptedProfile& profile) {
    if (encoding == ProfileEncoding::Enciphered) {
        return [&profile](int index, const std::string& file) {
            const std::string key = EntryKeyName(index);
            Require(IsIntegerEntry(index)
                        ? profile.WriteInt(kEntrySection, key.c_str(), index, file.c_str()) != 0
                        : profile.WriteString(kEntrySection, key.c_str(), EntryText(index).c_str(),
                                              file.c_str()) != 0,
                    file);
        };
    }
    return [](int index, const std::string& file) {
        const std::string key = EntryKeyName(index);
        if (IsIntegerEntry(index)) {
            // Stored as decimal text, the form that GetPrivateProfileIntA reads back.
            Require(WritePrivateProfileStringA(kEntrySection, key.c_str(),
                                               std::to_string(index).c_str(), file.c_str()),
                    file);
        } else {
            std::string text = EntryText(index);
            // The struct is two zero bytes longer than the text: 23 characters make 25 bytes.
            // GetPrivateProfileStructA needs the same size when reading, so the ReadStruct
            // benchmark sizes its buffer as text plus 2.
            text.append(2, '\0');
            Require(WritePrivateProfileStructA(kEntrySection, key.c_str(), text.data(),
                                               static_cast<UINT>(text.size()), file.c_str()),
                    file);
        }
    };
}

// Each index gets a section of its own with a single "Value" key, so index 7 writes 7 into
// Section00007.
EntryWriter NamesEntryWriter(ProfileEncoding encoding, CEncryptedProfile& profile) {
    return [encoding, &profile](int index, const std::string& file) {
        const std::string section = Formatted("Section%05d", index);
        Require(encoding == ProfileEncoding::Enciphered
                    ? profile.WriteInt(section.c_str(), "Value", index, file.c_str()) != 0
                    : WritePrivateProfileStringA(section.c_str(), "Value",
                                                 std::to_string(index).c_str(), file.c_str()),
                file);
    };
}

// Writes every entry in one transaction: one replace of the file, however many entries.
std::string MakeProfile(const std::string& name, int entryCount,
                        const std::function<EntryWriter(CEncryptedProfile&)>& makeWriter) {
    CEncryptedProfile profile;
    if (profile.m_cipherHolder.SetKeyFromText(kBenchKeyText, 128) < 0) {
        throw std::runtime_error("cannot key the profile");
    }
    const EntryWriter write = makeWriter(profile);
    const std::string file = BenchFolder().File(name);
    // Opened before the first write and committed after the last. The commit must also come before
    // the time stamp is changed, because it is what puts the new file in place.
    qaxutils::CProfileWriteTransaction transaction(file.c_str());
    for (int index = 0; index < entryCount; ++index) {
        write(index, file);
    }
    Require(transaction.Commit() != FALSE, file);
    // Aged by a few seconds, so that the layer's cache trusts its time stamp from the start.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) -
                                               std::chrono::seconds(5));
    return file;
}

const char* EncodingName(ProfileEncoding encoding) {
    return encoding == ProfileEncoding::Enciphered ? "enciphered" : "plain";
}

// Callers keep the returned reference: map nodes do not move when others are added, and the static
// map lasts as long as the process. If make throws, nothing is stored and the next request tries
// again.
const std::string& Memoised(const std::string& name, const std::function<std::string()>& make) {
    static std::map<std::string, std::string> made;
    auto found = made.find(name);
    if (found == made.end()) {
        found = made.emplace(name, make()).first;
    }
    return found->second;
}

} // namespace

// Five digits is a minimum width: index 7 gives Key00007, but 100000 gives Key100000, so keys grow
// by a character from there on.
std::string EntryKeyName(int index) {
    return Formatted("Key%05d", index);
}

// Texts for indices up to 99999 have equal length. The WriteString benchmark relies on this when
// it alternates texts 1 and 2 without changing the file's shape.
std::string EntryText(int index) {
    return Formatted("Value text number %05d", index);
}

// The benchmarks' choice of index depends on this parity: for 10 entries they read text entry 4
// and integer entry 5.
bool IsIntegerEntry(int index) {
    return index % 2 == 1;
}

const std::string& SectionProfile(ProfileEncoding encoding, int entryCount) {
    // The name serves as both file name and memo key, so it must carry everything that alters the
    // content, as in section-plain-1000.ini.
    const std::string name = std::string("section-") + EncodingName(encoding) + "-" +
                             std::to_string(entryCount) + ".ini";
    return Memoised(name, [&] {
        return MakeProfile(name, entryCount, [encoding](CEncryptedProfile& profile) {
            return SectionEntryWriter(encoding, profile);
        });
    });
}

const std::string& SectionNamesProfile(ProfileEncoding encoding, int entryCount) {
    const std::string name =
        std::string("names-") + EncodingName(encoding) + "-" + std::to_string(entryCount) + ".ini";
    return Memoised(name, [&] {
        return MakeProfile(name, entryCount, [encoding](CEncryptedProfile& profile) {
            return NamesEntryWriter(encoding, profile);
        });
    });
}

std::string WritableSectionProfile(ProfileEncoding encoding, int entryCount) {
    const std::string& source = SectionProfile(encoding, entryCount);
    // The path is the same on every call for one encoding and count, so a later call resets the
    // copy that an earlier caller holds.
    const std::string copy = source + ".writable";
    // Without overwrite_existing, copy_file would throw once a copy is there.
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

} // namespace qaxutils
