#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace qaxutils {

TEST(Exports, TheLibraryExportsExactlyTheFourEntryPoints) {
    const std::string command =
        std::string("nm -D --defined-only --format=just-symbols '") + QAXUTILS_MODULE_PATH + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> listing(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(listing, nullptr);
    std::set<std::string> exported;
    char line[512];
    while (std::fgets(line, sizeof line, listing.get()) != nullptr) {
        std::string name(line);
        name.erase(name.find_last_not_of("\r\n") + 1);
        exported.insert(name);
    }
    EXPECT_EQ(exported, (std::set<std::string>{"KelvoGetClassObject", "KelvoModuleGetLockCount",
                                               "KelvoGetClassIDArray", "KelvoGetLibraryLocation"}));
}

} // namespace qaxutils
