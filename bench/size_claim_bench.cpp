// Listing a section whose size keys claim far more than their blocks hold (a hand edit), beside
// listing the same section as written: a claim must cost what the file holds, not what it says.
#include "bench_folder.h"
#include "object/byte_array.h"
#include "paired_run.h"
#include "profile/encrypted_profile.h"
#include "profile_fixture.h"
#include "support/file_text.h"

#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

namespace qaxutils {
namespace {

// The largest count the writers accept, far beyond the one-block texts beside it.
constexpr char kClaimedCount[] = "268435440";
constexpr int kClaimEntries = 60;

struct CClaimFiles {
    std::string m_written;
    std::string m_overclaimed;
};

const CClaimFiles& ClaimFiles() {
    static const CClaimFiles files = [] {
        CClaimFiles made{BenchFolder().File("claims-written.ini"),
                         BenchFolder().File("claims-overclaimed.ini")};
        CKeyedProfile profile;
        for (int i = 0; i < kClaimEntries; ++i) {
            const std::string key = "Entry" + std::to_string(i);
            if (profile.WriteString(kEntrySection, key.c_str(), "a short text",
                                    made.m_written.c_str()) == 0) {
                throw std::runtime_error("cannot write " + made.m_written);
            }
        }
        // Size keys are the only lines whose value is a plain number.
        const std::regex sizeValue("=[0-9]+\r\n");
        std::ofstream(made.m_overclaimed, std::ios::binary) << std::regex_replace(
            ReadFileText(made.m_written), sizeValue, std::string("=") + kClaimedCount + "\r\n");
        return made;
    }();
    return files;
}

bool ListSection(CEncryptedProfile& profile, const std::string& file) {
    BYTE* list = nullptr;
    const LONG length = profile.ReadSection(kEntrySection, file.c_str(), &list, nullptr);
    FreeByteArray(list);
    return length >= 0;
}

void ReadSectionOverclaimed(benchmark::State& state) {
    const CClaimFiles& files = ClaimFiles();
    CKeyedProfile profile;
    bench::RunPaired(
        state, [&] { return ListSection(profile, files.m_overclaimed); },
        [&] { return ListSection(profile, files.m_written); });
}

BENCHMARK(ReadSectionOverclaimed)
    ->Name("profile/ReadSectionOverclaimed")
    ->Arg(kClaimEntries)
    ->UseManualTime();

} // namespace
} // namespace qaxutils
