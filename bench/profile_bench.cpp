// The encrypted profile's operations on profiles of 10 to 10,000 entries, each beside the platform
// call it rests on, made on a plain entry of a plain profile of the same shape. Every benchmark
// also reports how many times the platform parsed a file per call: reads of an unchanged file
// must be served from its cache.
#include "object/byte_array.h"
#include "platform/control/profile_control.h"
#include "platform/win32.h"
#include "profile/encrypted_profile.h"
#include "profile_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The entries that single reads and writes reach: in the middle of the section.
int TextEntryIndex(int entryCount) {
    return entryCount / 2 - (entryCount / 2) % 2;
}

int IntegerEntryIndex(int entryCount) {
    return TextEntryIndex(entryCount) + 1;
}

struct CKeyedProfile : CEncryptedProfile {
    explicit CKeyedProfile(benchmark::State& state) {
        if (m_cipherHolder.SetKeyFromText(kBenchKeyText, 128) < 0) {
            state.SkipWithError("cannot key the profile");
        }
    }
};

// Runs call once untimed (the file then sits in the cache), then times it; call returns false
// on failure.
template <typename Call>
void RunProfileCall(benchmark::State& state, Call call, std::int64_t itemsPerCall = 1) {
    if (!call()) {
        state.SkipWithError("the call failed");
        return;
    }
    const std::uint64_t parsesBefore = qaxutils::control::ProfileParseCount();
    for (auto _ : state) {
        if (!call()) {
            state.SkipWithError("the call failed");
            break;
        }
    }
    const double parses =
        static_cast<double>(qaxutils::control::ProfileParseCount() - parsesBefore);
    state.counters["parses_per_call"] =
        benchmark::Counter(parses / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * itemsPerCall);
}

int EntryCount(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

void ReadStruct(benchmark::State& state) {
    CKeyedProfile profile(state);
    const std::string& file = SectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string key = EntryKeyName(TextEntryIndex(EntryCount(state)));
    RunProfileCall(state, [&] {
        BYTE* buffer = nullptr;
        DWORD byteCount = 0;
        const LONG read =
            profile.ReadStruct(kEntrySection, key.c_str(), &buffer, file.c_str(), &byteCount);
        FreeByteArray(buffer);
        return read == 1;
    });
}

void ReadStructBaseline(benchmark::State& state) {
    const std::string& file = SectionProfile(ProfileEncoding::Plain, EntryCount(state));
    const int index = TextEntryIndex(EntryCount(state));
    const std::string key = EntryKeyName(index);
    std::vector<char> buffer(EntryText(index).size() + 2);
    RunProfileCall(state, [&] {
        return GetPrivateProfileStructA(kEntrySection, key.c_str(), buffer.data(),
                                        static_cast<UINT>(buffer.size()), file.c_str()) != FALSE;
    });
}

void ReadInt(benchmark::State& state) {
    CKeyedProfile profile(state);
    const std::string& file = SectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const int index = IntegerEntryIndex(EntryCount(state));
    const std::string key = EntryKeyName(index);
    RunProfileCall(state, [&] {
        return profile.ReadInt(kEntrySection, key.c_str(), -1, file.c_str()) == index;
    });
}

void ReadIntBaseline(benchmark::State& state) {
    const std::string& file = SectionProfile(ProfileEncoding::Plain, EntryCount(state));
    const int index = IntegerEntryIndex(EntryCount(state));
    const std::string key = EntryKeyName(index);
    RunProfileCall(state, [&] {
        return GetPrivateProfileIntA(kEntrySection, key.c_str(), -1, file.c_str()) ==
               static_cast<UINT>(index);
    });
}

// Writes alternate between two values of one length, so that every call changes the file and
// its shape stays the same.
void WriteString(benchmark::State& state) {
    CKeyedProfile profile(state);
    const std::string file = WritableSectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string key = EntryKeyName(TextEntryIndex(EntryCount(state)));
    const std::string texts[] = {EntryText(1), EntryText(2)};
    int turn = 0;
    RunProfileCall(state, [&] {
        return profile.WriteString(kEntrySection, key.c_str(), texts[turn ^= 1].c_str(),
                                   file.c_str()) != 0;
    });
}

void WriteStringBaseline(benchmark::State& state) {
    const std::string file = WritableSectionProfile(ProfileEncoding::Plain, EntryCount(state));
    const std::string key = EntryKeyName(TextEntryIndex(EntryCount(state)));
    const std::string texts[] = {EntryText(1), EntryText(2)};
    int turn = 0;
    RunProfileCall(state, [&] {
        return WritePrivateProfileStringA(kEntrySection, key.c_str(), texts[turn ^= 1].c_str(),
                                          file.c_str()) != FALSE;
    });
}

void WriteInt(benchmark::State& state) {
    CKeyedProfile profile(state);
    const std::string file = WritableSectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string key = EntryKeyName(IntegerEntryIndex(EntryCount(state)));
    LONG value = 0;
    RunProfileCall(state, [&] {
        return profile.WriteInt(kEntrySection, key.c_str(), value ^= 1, file.c_str()) != 0;
    });
}

void WriteIntBaseline(benchmark::State& state) {
    const std::string file = WritableSectionProfile(ProfileEncoding::Plain, EntryCount(state));
    const std::string key = EntryKeyName(IntegerEntryIndex(EntryCount(state)));
    LONG value = 0;
    RunProfileCall(state, [&] {
        value ^= 1;
        return WritePrivateProfileStructA(kEntrySection, key.c_str(), &value, sizeof value,
                                          file.c_str()) != FALSE;
    });
}

void ReadSection(benchmark::State& state) {
    CKeyedProfile profile(state);
    const std::string& file = SectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    RunProfileCall(
        state,
        [&] {
            BYTE* list = nullptr;
            LONG count = 0;
            const LONG length = profile.ReadSection(kEntrySection, file.c_str(), &list, &count);
            FreeByteArray(list);
            return length > 0;
        },
        EntryCount(state));
}

// A buffer that holds the whole list, as a caller who knows the file would size it.
template <typename List>
void RunPlainListing(benchmark::State& state, const std::string& file, List list) {
    std::vector<char> buffer(std::filesystem::file_size(file) + 2);
    RunProfileCall(
        state,
        [&] {
            const DWORD length = list(buffer.data(), static_cast<DWORD>(buffer.size()));
            return length > 0 && length + 2 < buffer.size();
        },
        EntryCount(state));
}

void ReadSectionBaseline(benchmark::State& state) {
    const std::string& file = SectionProfile(ProfileEncoding::Plain, EntryCount(state));
    RunPlainListing(state, file, [&](LPSTR buffer, DWORD size) {
        return GetPrivateProfileSectionA(kEntrySection, buffer, size, file.c_str());
    });
}

void ReadSectionNames(benchmark::State& state) {
    CKeyedProfile profile(state);
    const std::string& file = SectionNamesProfile(ProfileEncoding::Enciphered, EntryCount(state));
    RunProfileCall(
        state,
        [&] {
            BYTE* list = nullptr;
            const LONG read = profile.ReadSectionNames(&list, file.c_str());
            FreeByteArray(list);
            return read == 1;
        },
        EntryCount(state));
}

void ReadSectionNamesBaseline(benchmark::State& state) {
    const std::string& file = SectionNamesProfile(ProfileEncoding::Plain, EntryCount(state));
    RunPlainListing(state, file, [&](LPSTR buffer, DWORD size) {
        return GetPrivateProfileSectionNamesA(buffer, size, file.c_str());
    });
}

void EntryCounts(benchmark::internal::Benchmark* bench) {
    bench->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
}

} // namespace

#define PROFILE_BENCHMARK(operation)                                                               \
    BENCHMARK(operation)->Name("profile/" #operation)->Apply(EntryCounts);                         \
    BENCHMARK(operation##Baseline)->Name("profile/" #operation ":baseline")->Apply(EntryCounts)

PROFILE_BENCHMARK(ReadStruct);
PROFILE_BENCHMARK(ReadInt);
PROFILE_BENCHMARK(WriteString);
PROFILE_BENCHMARK(WriteInt);
PROFILE_BENCHMARK(ReadSection);
PROFILE_BENCHMARK(ReadSectionNames);
