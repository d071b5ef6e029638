// The encrypted profile's operations on profiles of 10 to 10,000 entries, each beside the platform
// call it rests on, made on a plain entry of a plain profile of the same shape. Every benchmark
// also reports how many times the platform parsed a file per call of the operation: reads of an
// unchanged file must be served from its cache.
#include "object/byte_array.h"
#include "paired_run.h"
#include "platform/control/profile_control.h"
#include "platform/win32.h"
#include "profile/encrypted_profile.h"
#include "profile_fixture.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace qaxutils {
namespace {

using bench::RunPaired;

// The entries that single reads and writes reach: in the middle of the section.
int TextEntryIndex(int entryCount) {
    return entryCount / 2 - (entryCount / 2) % 2;
}

int IntegerEntryIndex(int entryCount) {
    return TextEntryIndex(entryCount) + 1;
}

int EntryCount(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

// Counts the parses made during the operation's calls, all but the first: that one is untimed
// and may parse the file into the cache.
template <typename Call>
class CParseCountingCall {
public:
    explicit CParseCountingCall(Call call) : m_call(std::move(call)) {}

    bool operator()() {
        if (m_calls++ == 0) {
            return m_call();
        }
        const std::uint64_t before = qaxutils::control::ProfileParseCount();
        const bool done = m_call();
        m_parses += qaxutils::control::ProfileParseCount() - before;
        return done;
    }

    double ParsesPerCountedCall() const {
        return m_calls > 1 ? static_cast<double>(m_parses) / static_cast<double>(m_calls - 1) : 0;
    }

private:
    Call m_call;
    std::uint64_t m_parses = 0;
    std::uint64_t m_calls = 0;
};

template <typename Own, typename Baseline>
void RunProfilePair(benchmark::State& state, Own own, Baseline baseline) {
    CParseCountingCall counted(std::move(own));
    RunPaired(state, std::ref(counted), baseline);
    state.counters["parses_per_call"] = counted.ParsesPerCountedCall();
}

struct CKeyedProfile : CEncryptedProfile {
    CKeyedProfile() { m_cipherHolder.SetKeyFromText(kBenchKeyText, 128); }
};

void ReadStruct(benchmark::State& state) {
    CKeyedProfile profile;
    const std::string& file = SectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string& plainFile = SectionProfile(ProfileEncoding::Plain, EntryCount(state));
    const int index = TextEntryIndex(EntryCount(state));
    const std::string key = EntryKeyName(index);
    std::vector<char> plain(EntryText(index).size() + 2);
    RunProfilePair(
        state,
        [&] {
            BYTE* buffer = nullptr;
            DWORD byteCount = 0;
            const LONG read =
                profile.ReadStruct(kEntrySection, key.c_str(), &buffer, file.c_str(), &byteCount);
            FreeByteArray(buffer);
            return read == 1;
        },
        [&] {
            return GetPrivateProfileStructA(kEntrySection, key.c_str(), plain.data(),
                                            static_cast<UINT>(plain.size()),
                                            plainFile.c_str()) != FALSE;
        });
}

void ReadInt(benchmark::State& state) {
    CKeyedProfile profile;
    const std::string& file = SectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string& plainFile = SectionProfile(ProfileEncoding::Plain, EntryCount(state));
    const int index = IntegerEntryIndex(EntryCount(state));
    const std::string key = EntryKeyName(index);
    RunProfilePair(
        state,
        [&] { return profile.ReadInt(kEntrySection, key.c_str(), -1, file.c_str()) == index; },
        [&] {
            return GetPrivateProfileIntA(kEntrySection, key.c_str(), -1, plainFile.c_str()) ==
                   static_cast<UINT>(index);
        });
}

// Writes alternate between two values of one length, so that every call changes the file and
// its shape stays the same.
void WriteString(benchmark::State& state) {
    CKeyedProfile profile;
    const std::string file = WritableSectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string plainFile = WritableSectionProfile(ProfileEncoding::Plain, EntryCount(state));
    const std::string key = EntryKeyName(TextEntryIndex(EntryCount(state)));
    const std::string texts[] = {EntryText(1), EntryText(2)};
    int turn = 0;
    int plainTurn = 0;
    RunProfilePair(
        state,
        [&] {
            return profile.WriteString(kEntrySection, key.c_str(), texts[turn ^= 1].c_str(),
                                       file.c_str()) != 0;
        },
        [&] {
            return WritePrivateProfileStringA(kEntrySection, key.c_str(),
                                              texts[plainTurn ^= 1].c_str(),
                                              plainFile.c_str()) != FALSE;
        });
}

void WriteInt(benchmark::State& state) {
    CKeyedProfile profile;
    const std::string file = WritableSectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string plainFile = WritableSectionProfile(ProfileEncoding::Plain, EntryCount(state));
    const std::string key = EntryKeyName(IntegerEntryIndex(EntryCount(state)));
    LONG value = 0;
    LONG plainValue = 0;
    RunProfilePair(
        state,
        [&] { return profile.WriteInt(kEntrySection, key.c_str(), value ^= 1, file.c_str()) != 0; },
        [&] {
            plainValue ^= 1;
            return WritePrivateProfileStructA(kEntrySection, key.c_str(), &plainValue,
                                              sizeof plainValue, plainFile.c_str()) != FALSE;
        });
}

// The plain listings get a buffer that holds the whole list, as a caller who knows the file
// would size it.
std::vector<char> WholeListBuffer(const std::string& file) {
    return std::vector<char>(std::filesystem::file_size(file) + 2);
}

bool IsWholeList(DWORD length, const std::vector<char>& buffer) {
    return length > 0 && length + 2 < buffer.size();
}

void ReadSection(benchmark::State& state) {
    CKeyedProfile profile;
    const std::string& file = SectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string& plainFile = SectionProfile(ProfileEncoding::Plain, EntryCount(state));
    std::vector<char> plain = WholeListBuffer(plainFile);
    RunProfilePair(
        state,
        [&] {
            BYTE* list = nullptr;
            LONG count = 0;
            const LONG length = profile.ReadSection(kEntrySection, file.c_str(), &list, &count);
            FreeByteArray(list);
            return length > 0;
        },
        [&] {
            return IsWholeList(GetPrivateProfileSectionA(kEntrySection, plain.data(),
                                                         static_cast<DWORD>(plain.size()),
                                                         plainFile.c_str()),
                               plain);
        });
}

void ReadSectionNames(benchmark::State& state) {
    CKeyedProfile profile;
    const std::string& file = SectionNamesProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string& plainFile = SectionNamesProfile(ProfileEncoding::Plain, EntryCount(state));
    std::vector<char> plain = WholeListBuffer(plainFile);
    RunProfilePair(
        state,
        [&] {
            BYTE* list = nullptr;
            const LONG read = profile.ReadSectionNames(&list, file.c_str());
            FreeByteArray(list);
            return read == 1;
        },
        [&] {
            return IsWholeList(GetPrivateProfileSectionNamesA(plain.data(),
                                                              static_cast<DWORD>(plain.size()),
                                                              plainFile.c_str()),
                               plain);
        });
}

void EntryCounts(benchmark::internal::Benchmark* bench) {
    bench->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime();
}

} // namespace

BENCHMARK(ReadStruct)->Name("profile/ReadStruct")->Apply(EntryCounts);
BENCHMARK(ReadInt)->Name("profile/ReadInt")->Apply(EntryCounts);
BENCHMARK(WriteString)->Name("profile/WriteString")->Apply(EntryCounts);
BENCHMARK(WriteInt)->Name("profile/WriteInt")->Apply(EntryCounts);
BENCHMARK(ReadSection)->Name("profile/ReadSection")->Apply(EntryCounts);
BENCHMARK(ReadSectionNames)->Name("profile/ReadSectionNames")->Apply(EntryCounts);

} // namespace qaxutils
