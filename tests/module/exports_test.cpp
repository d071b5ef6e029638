#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
// The lines that nm prints for the built library with these options.
std::vector<std::string> ListSymbols(const std::string& options) {
    const std::string command = "nm " + options + " '" + QAXUTILS_MODULE_PATH + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> listing(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> lines;
    if (listing == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return lines;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, listing.get()) != nullptr) {
        std::string text(line);
        text.erase(text.find_last_not_of("\r\n") + 1);
        lines.push_back(text);
    }
    return lines;
}
} // namespace

TEST(Exports, TheLibraryExportsExactlyTheFourEntryPoints) {
    const std::vector<std::string> names = ListSymbols("-D --defined-only --format=just-symbols");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"KelvoGetClassObject", "KelvoModuleGetLockCount",
                                     "KelvoGetClassIDArray", "KelvoGetLibraryLocation"}));
}

// The test control is a library of its own that the shipped module never links: none of its
// entry points, nor the layer's setters behind them, is in the module, not even as a local symbol.
TEST(Exports, TheLibraryHoldsNoTestControl) {
    const std::vector<std::string> symbols = ListSymbols("-C --defined-only");
    // The local symbols are there to look at (the library is not stripped).
    ASSERT_TRUE(std::any_of(symbols.begin(), symbols.end(), [](const std::string& symbol) {
        return symbol.find("qaxutils::CUninstallHelper::") != std::string::npos;
    }));
    const char* const kControlNames[] = {
        "qaxutils::control::",
        "qaxutils::posix::InstallMessageBoxResponder",
        "qaxutils::posix::SetRecordedStartResult",
        "qaxutils::posix::RecordedStarts",
        "qaxutils::posix::SetSystemDirectoryOverride",
        "qaxutils::posix::LoadRegistryText",
        "qaxutils::posix::LoadRegistryFile",
        "qaxutils::posix::ClearRegistry",
        "qaxutils::posix::CountOpenRegistryKeys",
        "qaxutils::posix::RecordRegistryKeyCloses",
        "qaxutils::posix::TakeClosedRegistryKeys",
        "qaxutils::profile_engine::InstallProfileFaultHook",
    };
    for (const std::string& symbol : symbols) {
        for (const char* name : kControlNames) {
            EXPECT_EQ(symbol.find(name), std::string::npos) << symbol;
        }
    }
}

} // namespace qaxutils
