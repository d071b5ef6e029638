// CPlatformInfo as an object: its interfaces, its reference count, and staying out of the module
// lock count.
#include "object/module_lock_count.h"
#include "platforminfo/platform_info.h"

#include <gtest/gtest.h>

namespace {
constexpr GUID kOtherInterfaceId = {
    0x2A584953, 0x52E7, 0x4EAA, {0xA8, 0x1E, 0xFA, 0xC3, 0xA2, 0xBC, 0xF2, 0x37}};

TEST(PlatformInfoObject, AnswersItsInterfacesAndLeavesTheLockCountAlone) {
    const LONG lockCount = ReadModuleLockCount();
    IPlatformInfo* platformInfo = nullptr;
    ASSERT_EQ(CreatePlatformInfo(&platformInfo), S_OK);
    ASSERT_NE(platformInfo, nullptr);
    EXPECT_EQ(ReadModuleLockCount(), lockCount);

    void* identity = nullptr;
    ASSERT_EQ(platformInfo->QueryInterface(IKelvoUnknown::kInterfaceId, &identity), S_OK);
    EXPECT_NE(identity, static_cast<void*>(platformInfo));
    void* again = nullptr;
    ASSERT_EQ(
        static_cast<IKelvoUnknown*>(identity)->QueryInterface(IPlatformInfo::kInterfaceId, &again),
        S_OK);
    EXPECT_EQ(again, static_cast<void*>(platformInfo));
    void* other = &again;
    EXPECT_EQ(platformInfo->QueryInterface(kOtherInterfaceId, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    // One reference from the factory and two from the successful requests.
    EXPECT_EQ(platformInfo->AddRef(), 4u);
    EXPECT_EQ(platformInfo->Release(), 3u);
    static_cast<IKelvoUnknown*>(identity)->Release();
    static_cast<IPlatformInfo*>(again)->Release();
    EXPECT_EQ(platformInfo->Release(), 0u);
    EXPECT_EQ(ReadModuleLockCount(), lockCount);
}
} // namespace
