#include "resources/string_table.h"

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
TEST(StringTable, HoldsTheFourTextsAndNothingElse) {
    EXPECT_STREQ(LoadModuleString(1), "QAXUTILS");
    EXPECT_STREQ(LoadModuleString(2), "Do you want to uninstall this product?");
    EXPECT_STREQ(LoadModuleString(3), "Uninstall");
    EXPECT_STREQ(LoadModuleString(4), "Failed to launch uninstaller");
    EXPECT_EQ(LoadModuleString(0), nullptr);
    EXPECT_EQ(LoadModuleString(5), nullptr);
}
} // namespace

} // namespace qaxutils
