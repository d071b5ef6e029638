// Runs the private-profile conformance table against the system's own profile operations: each row
// on a fresh file, a canary-filled buffer checked byte by byte, the last error, and the folder
// afterwards.
#include "host_check.h"
#include "scratch_folder.h"
#include "support/profile_conformance_run.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace qaxutils {

namespace profile_conformance {
namespace {

// Rows where Wine's profile operations are known to differ from the table, with the reason. A row
// listed here must still differ: a listed row that passes means the list is out of date.
struct SWineDifference {
    std::string_view m_name;
    const char* m_reason;
};
constexpr SWineDifference kWineDifferences[] = {
    {"NamesExactFit",
     "Windows returns size - 2 here and closes the list with two zeros; Wine writes only one"},
    {"NamesOneShort", "Wine leaves the second closing zero of a cut list unwritten; Windows "
                      "writes both"},
    {"NamesCutInFirstName", "as NamesOneShort"},
    {"NamesSizeTwo", "as NamesOneShort"},
    {"SectionExactFit",
     "Wine returns size - 2 as Windows does for section names; for a section it is not "
     "verified on Windows, and the documented count is kept"},
    {"IntNoDigitsIsZero",
     "Wine reads a 0x prefix as hexadecimal; the documented rule is decimal digits"},
    {"StructBadChecksum", "Wine decodes into the caller's buffer before it checks the value"},
    {"StructSizeTooSmall", "as StructBadChecksum"},
    {"StructNotHex", "as StructBadChecksum"},
    {"WriteTrimsNames", "Wine trims only leading blanks of the names it writes"},
    {"WriteAddsKeyAtEndOfSection",
     "Wine rewrites the whole file from its model and drops blank lines; Windows edits the text"},
    {"WriteKeepsOtherLineBreaks", "Wine rewrites every line end as CRLF"},
};

const SWineDifference* FindWineDifference(std::string_view name) {
    for (const SWineDifference& difference : kWineDifferences) {
        if (difference.m_name == name) {
            return &difference;
        }
    }
    return nullptr;
}

} // namespace
} // namespace profile_conformance

} // namespace qaxutils

int main() {
    using namespace qaxutils;
    using namespace profile_conformance;
    char folder[MAX_PATH];
    CHECK(MakeScratchFolder(folder), "cannot make a scratch folder");
    // A full path: the system looks for a bare file name in the Windows folder.
    const std::string file = std::string(folder) + "\\profile.ini";
    for (const ProfileCase& row : kProfileCases) {
        const std::string differences = DescribeDifferences(row, RunRow(row, folder, file));
        if (const SWineDifference* known = FindWineDifference(row.m_name)) {
            CHECK(!differences.empty(), "%s: listed as a Wine difference but passes", row.m_name);
            std::printf("%s: known Wine difference (%s):%s\n", row.m_name, known->m_reason,
                        differences.c_str());
            continue;
        }
        CHECK(differences.empty(), "%s:%s", row.m_name, differences.c_str());
    }
    return ReportChecks();
}
