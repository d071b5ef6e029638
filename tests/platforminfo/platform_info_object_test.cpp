// CPlatformInfo as an object: its interfaces, its reference count, and staying out of the module
// lock count. In a child process, so that this process never classifies its platform record
// (the other cases fork from it and need theirs unclassified).
#include "object/module_lock_count.h"
#include "platforminfo/platform_info.h"
#include "support/child_process.h"

#include <iterator>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
// Another interface of the module, which this class does not offer.
constexpr const IID& kOtherInterfaceId = IID_IUninstallHelper;

struct ObjectObservations {
    HRESULT m_created;
    LONG m_lockCountChange;
    HRESULT m_identityStatus;
    bool m_identityIsNotTheInterface;
    bool m_identityLeadsBackToTheInterface;
    HRESULT m_otherStatus;
    bool m_otherIsNull;
    ULONG m_addRef;
    ULONG m_lastRelease;
    LONG m_lockCountAfter;
};

TEST(PlatformInfoObject, AnswersItsInterfacesAndLeavesTheLockCountAlone) {
    const ObjectObservations seen = RunInChildProcess<ObjectObservations>([] {
        ObjectObservations result{};
        const LONG lockCount = ReadModuleLockCount();
        IPlatformInfo* platformInfo = nullptr;
        result.m_created = CreatePlatformInfo(&platformInfo);
        if (platformInfo == nullptr) {
            return result;
        }
        result.m_lockCountChange = ReadModuleLockCount() - lockCount;
        void* identity = nullptr;
        result.m_identityStatus = platformInfo->QueryInterface(IID_IKelvoUnknown, &identity);
        result.m_identityIsNotTheInterface = identity != static_cast<void*>(platformInfo);
        void* again = nullptr;
        static_cast<IKelvoUnknown*>(identity)->QueryInterface(IID_IPlatformInfo, &again);
        result.m_identityLeadsBackToTheInterface = again == static_cast<void*>(platformInfo);
        void* other = &again;
        result.m_otherStatus = platformInfo->QueryInterface(kOtherInterfaceId, &other);
        result.m_otherIsNull = other == nullptr;
        // One reference from the factory and two from the successful requests.
        result.m_addRef = platformInfo->AddRef();
        platformInfo->Release();
        static_cast<IKelvoUnknown*>(identity)->Release();
        static_cast<IPlatformInfo*>(again)->Release();
        result.m_lastRelease = platformInfo->Release();
        result.m_lockCountAfter = ReadModuleLockCount() - lockCount;
        return result;
    });
    EXPECT_EQ(seen.m_created, S_OK);
    EXPECT_EQ(seen.m_lockCountChange, 0);
    EXPECT_EQ(seen.m_identityStatus, S_OK);
    EXPECT_TRUE(seen.m_identityIsNotTheInterface);
    EXPECT_TRUE(seen.m_identityLeadsBackToTheInterface);
    EXPECT_EQ(seen.m_otherStatus, E_NOINTERFACE);
    EXPECT_TRUE(seen.m_otherIsNull);
    EXPECT_EQ(seen.m_addRef, 4u);
    EXPECT_EQ(seen.m_lastRelease, 0u);
    EXPECT_EQ(seen.m_lockCountAfter, 0);
}

// Every query given no place for its answer refuses with E_POINTER; one bit per query that did not.
TEST(PlatformInfoObject, EveryQueryRefusesANullAnswerPointer) {
    const unsigned notRefused = RunInChildProcess<unsigned>([] {
        using ByteQuery = HRESULT (KELVO_CALL IPlatformInfo::*)(BYTE*);
        static constexpr ByteQuery kQueries[] = {
            &IPlatformInfo::IsKnownPlatform,    &IPlatformInfo::IsPlatformCode2Or3,
            &IPlatformInfo::IsJapaneseKeyboard, &IPlatformInfo::IsDBCSEnabled,
            &IPlatformInfo::IsNTPlatform,       &IPlatformInfo::IsWindowsMe,
            &IPlatformInfo::IsWindowsXP,        &IPlatformInfo::IsTerminalServer,
            &IPlatformInfo::IsAdministrator,    &IPlatformInfo::IsConsoleSession};
        IPlatformInfo* platformInfo = nullptr;
        if (CreatePlatformInfo(&platformInfo) != S_OK) {
            return ~0u;
        }
        unsigned bits = platformInfo->GetPlatformCode(nullptr) == E_POINTER ? 0u : 1u;
        for (unsigned i = 0; i < std::size(kQueries); ++i) {
            if ((platformInfo->*kQueries[i])(nullptr) != E_POINTER) {
                bits |= 2u << i;
            }
        }
        platformInfo->Release();
        return bits;
    });
    EXPECT_EQ(notRefused, 0u);
}
} // namespace

} // namespace qaxutils
