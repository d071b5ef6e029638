// The entry points over class tables of our own making: rows that are passed over, creators that
// fail or hand out an object without the interface asked for, long names.
#include "module/entry_routine.h"
#include "module/module_state.h"
#include "object/creatable.h"
#include "object/object_with_interface.h"
#include "support/test_thing_interface.h"

#include <cstring>
#include <qaxutils/qaxutils.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
constexpr CLSID kWalkClassId = {0x0A0B0C0D, 0x0E0F, 0x1011, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr CLSID kOtherClassId = {0x0D0C0B0A, 0x0E0F, 0x1011, {8, 7, 6, 5, 4, 3, 2, 1}};

class CWalkThing : public CObjectWithInterface<ITestThing, kTestThingId> {
public:
    int KELVO_CALL Answer() override { return 7; }

protected:
    ~CWalkThing() = default;
};

// Offers the identity interface only.
class CWalkBare : public CObjectRoot {
protected:
    ~CWalkBare() = default;
};

HRESULT g_creatorStatus = S_OK;
std::vector<GUID> g_creatorRequests;

// Builds nothing and answers g_creatorStatus, recording the interface it was asked for.
HRESULT KELVO_CALL CreateNothing(const IID* interfaceId, void** object) {
    g_creatorRequests.push_back(*interfaceId);
    (void)object;
    return g_creatorStatus;
}

class ClassTableWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr); }
    static void TearDownTestSuite() { DllMain(nullptr, DLL_PROCESS_DETACH, nullptr); }
    void SetUp() override {
        g_creatorStatus = S_OK;
        g_creatorRequests.clear();
        m_lockCountBefore = KelvoModuleGetLockCount();
    }
    void TearDown() override { g_moduleState.m_classTable = g_classTable; }

    void* m_object = &m_object;
    LONG m_lockCountBefore = 0;
};

TEST_F(ClassTableWalk, PassesOverRowsUntilOneHandsOutTheInterface) {
    const CClassTableRow table[] = {
        {&kOtherClassId, u"other", &CreateObject<CWalkThing>},
        {&kWalkClassId, u"no creator", nullptr},
        {&kWalkClassId, u"bare", &CreateObject<CWalkBare>},
        {&kWalkClassId, u"thing", &CreateObject<CWalkThing>},
        {nullptr, nullptr, nullptr},
    };
    g_moduleState.m_classTable = table;
    ASSERT_EQ(KelvoGetClassObject(&kWalkClassId, &kTestThingId, &m_object), S_OK);
    auto* thing = static_cast<ITestThing*>(m_object);
    EXPECT_EQ(thing->Answer(), 7);
    // The bare object went with its temporary reference; the thing holds only the caller's.
    EXPECT_EQ(KelvoModuleGetLockCount(), m_lockCountBefore + 1);
    EXPECT_EQ(thing->Release(), 0u);
    EXPECT_EQ(KelvoModuleGetLockCount(), m_lockCountBefore);
}

TEST_F(ClassTableWalk, CreatorStatusIsKeptWhenNoObjectIsHandedOut) {
    const CClassTableRow table[] = {
        {&kWalkClassId, u"nothing", &CreateNothing},
        {nullptr, nullptr, nullptr},
    };
    g_moduleState.m_classTable = table;
    // A failure comes back unchanged, a success code stays a success; only a plain 0 without an
    // object means the class is not available.
    for (const auto& [creatorStatus, expected] :
         {std::pair{E_OUTOFMEMORY, E_OUTOFMEMORY}, std::pair{S_FALSE, S_FALSE},
          std::pair{S_OK, CLASS_E_CLASSNOTAVAILABLE}}) {
        g_creatorStatus = creatorStatus;
        m_object = &m_object;
        EXPECT_EQ(KelvoGetClassObject(&kWalkClassId, &kTestThingId, &m_object), expected);
        EXPECT_EQ(m_object, nullptr);
    }
    // Creators are always asked for the identity interface.
    ASSERT_EQ(g_creatorRequests.size(), 3u);
    for (const GUID& request : g_creatorRequests) {
        EXPECT_TRUE(AreIdsEqual(request, IID_IKelvoUnknown));
    }
    EXPECT_EQ(KelvoModuleGetLockCount(), m_lockCountBefore);
}

TEST_F(ClassTableWalk, ClassListCountsEveryRowAndCutsLongNames) {
    const std::u16string longName(300, u'n');
    const CClassTableRow table[] = {
        {&kWalkClassId, longName.c_str(), nullptr},
        {&kOtherClassId, u"short", &CreateObject<CWalkThing>},
        {nullptr, nullptr, nullptr},
    };
    g_moduleState.m_classTable = table;
    LONG size = 0;
    EXPECT_EQ(KelvoGetClassIDArray(nullptr, &size), 0);
    ASSERT_EQ(size, 4 + 2 * 528);
    std::vector<BYTE> buffer(static_cast<std::size_t>(size) + 8, 0xCD);
    ASSERT_EQ(KelvoGetClassIDArray(buffer.data(), &size), 2);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(std::memcmp(buffer.data() + 4, &kWalkClassId, 16), 0);
    for (std::size_t c = 0; c < 256; ++c) {
        ASSERT_EQ(buffer[20 + 2 * c], 'n') << "character " << c;
        ASSERT_EQ(buffer[21 + 2 * c], 0) << "character " << c;
    }
    EXPECT_EQ(std::memcmp(buffer.data() + 4 + 528, &kOtherClassId, 16), 0);
    EXPECT_EQ(std::memcmp(buffer.data() + 4 + 528 + 16, u"short", 12), 0);
    for (auto i = static_cast<std::size_t>(size); i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], 0xCD) << "byte " << i << " written";
    }

    const CClassTableRow empty[] = {{nullptr, nullptr, nullptr}};
    g_moduleState.m_classTable = empty;
    size = 0;
    EXPECT_EQ(KelvoGetClassIDArray(nullptr, &size), 0);
    EXPECT_EQ(size, 0) << "an empty table touches nothing";
}
} // namespace

} // namespace qaxutils
