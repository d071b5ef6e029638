/*
 * Checks the reference counting and creation rules of the object templates with two small classes,
 * one with an interface of its own and one with the identity interface only. Objects come from
 * CreateObject, which hands out one counted reference, or from CreateInstance, which leaves the
 * count at zero for the caller to raise. File-level variables steer the FinalConstruct hook and
 * count live objects, and the fixture resets the settings and the live count before each test. The
 * live count and the module's lock count together show whether an object is really gone.
 */
#include "object/creatable.h"
#include "object/object_with_interface.h"
#include "support/test_thing_interface.h"

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
constexpr GUID kOtherId = {0x99999999, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};

int g_liveThings = 0;
HRESULT g_finalConstructStatus = S_OK;
// When set, the hook takes a reference and gives it back, as a hook that hands itself to a
// helper does; it records the count that its AddRef returned.
bool g_finalConstructTakesReference = false;
ULONG g_countSeenByFinalConstruct = 0;

// The protected destructor keeps tests from deleting an object directly, so they end it through
// Release. Constructor and destructor keep g_liveThings at the number of objects alive.
class CTestThing : public CObjectWithInterface<ITestThing, kTestThingId> {
public:
    CTestThing() { ++g_liveThings; }
    int KELVO_CALL Answer() override { return 42; }
    HRESULT KELVO_CALL FinalConstruct() override {
        if (g_finalConstructTakesReference) {
            g_countSeenByFinalConstruct = AddRef();
            Release();
        }
        return g_finalConstructStatus;
    }

protected:
    ~CTestThing() { --g_liveThings; }
};

// A class of the root alone: only the identity interface.
class CBareThing : public CObjectRoot {
protected:
    ~CBareThing() = default;
};

class ObjectModel : public ::testing::Test {
protected:
    void SetUp() override {
        g_liveThings = 0;
        g_finalConstructStatus = S_OK;
        g_finalConstructTakesReference = false;
        // The lock count belongs to the whole module, so tests compare with its value at the start
        // rather than with zero.
        m_lockCountBefore = ReadModuleLockCount();
    }
    LONG m_lockCountBefore = 0;
};

TEST_F(ObjectModel, CreatorHandsOutOneReferenceAndReleaseDestroys) {
    void* out = nullptr;
    ASSERT_EQ(CreateObject<CTestThing>(&IID_IKelvoUnknown, &out), S_OK);
    auto* identity = static_cast<IKelvoUnknown*>(out);
    EXPECT_EQ(ReadModuleLockCount(), m_lockCountBefore + 1);
    EXPECT_EQ(identity->AddRef(), 2u);
    EXPECT_EQ(identity->Release(), 1u);
    EXPECT_EQ(g_liveThings, 1);
    EXPECT_EQ(identity->Release(), 0u);
    EXPECT_EQ(g_liveThings, 0);
    EXPECT_EQ(ReadModuleLockCount(), m_lockCountBefore);
}

TEST_F(ObjectModel, IdentityAndInterfacePointersDifferAndShareOneCount) {
    void* out = nullptr;
    ASSERT_EQ(CreateObject<CTestThing>(&kTestThingId, &out), S_OK);
    auto* thing = static_cast<ITestThing*>(out);
    EXPECT_EQ(thing->Answer(), 42);

    void* identity = nullptr;
    ASSERT_EQ(thing->QueryInterface(IID_IKelvoUnknown, &identity), S_OK);
    // The two interfaces sit at different addresses in the object, so a void* must be cast to the
    // interface that was asked for.
    EXPECT_NE(identity, static_cast<void*>(thing));
    // Count now 2: one through each pointer.
    auto* root = static_cast<IKelvoUnknown*>(identity);
    EXPECT_EQ(root->AddRef(), 3u);
    EXPECT_EQ(thing->Release(), 2u);

    // Both queries below add a reference, taking the count from 2 to 4, which the four releases
    // then bring to 0 through either pointer.
    void* again = nullptr;
    ASSERT_EQ(root->QueryInterface(IID_IKelvoUnknown, &again), S_OK);
    EXPECT_EQ(again, identity);
    void* viaRoot = nullptr;
    ASSERT_EQ(root->QueryInterface(kTestThingId, &viaRoot), S_OK);
    EXPECT_EQ(viaRoot, static_cast<void*>(thing));
    EXPECT_EQ(root->Release(), 3u);
    EXPECT_EQ(root->Release(), 2u);
    EXPECT_EQ(root->Release(), 1u);
    EXPECT_EQ(thing->Release(), 0u);
    EXPECT_EQ(g_liveThings, 0);
}

TEST_F(ObjectModel, UnknownInterfaceGivesNoInterfaceAndNull) {
    void* out = nullptr;
    ASSERT_EQ(CreateObject<CTestThing>(&kTestThingId, &out), S_OK);
    auto* thing = static_cast<ITestThing*>(out);
    void* other = &out;
    EXPECT_EQ(thing->QueryInterface(kOtherId, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // An answer of 2 means the count was 1 before; the two releases below then return this
    // reference and the creator's.
    EXPECT_EQ(thing->AddRef(), 2u) << "the failed request changed the count";
    thing->Release();
    thing->Release();
}

TEST_F(ObjectModel, RootAnswersOnlyTheIdentityAndLeavesTheOutPointerOtherwise) {
    CBareThing* bare = nullptr;
    ASSERT_EQ(CreateInstance(&bare), S_OK);
    void* out = &bare;
    EXPECT_EQ(bare->QueryInterface(kTestThingId, &out), E_NOINTERFACE);
    // The root alone leaves the out-pointer as it was, unlike CTestThing, which sets it to null in
    // the test above.
    EXPECT_EQ(out, static_cast<void*>(&bare));
    ASSERT_EQ(bare->QueryInterface(IID_IKelvoUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IKelvoUnknown*>(bare));
    // CreateInstance left the count at 0, so the query's reference is the only one and this
    // release ends the object.
    EXPECT_EQ(bare->Release(), 0u);
}

TEST_F(ObjectModel, CreatorForAnUnofferedInterfaceLeavesNothingBehind) {
    void* out = nullptr;
    EXPECT_EQ(CreateObject<CTestThing>(&kOtherId, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(g_liveThings, 0);
    EXPECT_EQ(ReadModuleLockCount(), m_lockCountBefore);
}

TEST_F(ObjectModel, FailingFinalConstructDestroysTheObject) {
    // Any status other than 0 stops creation, success codes included.
    for (const HRESULT status : {E_OUTOFMEMORY, S_FALSE}) {
        g_finalConstructStatus = status;
        void* out = &out;
        EXPECT_EQ(CreateObject<CTestThing>(&IID_IKelvoUnknown, &out), status);
        EXPECT_EQ(out, &out) << "the out-pointer must be left alone";
        EXPECT_EQ(g_liveThings, 0);
        EXPECT_EQ(ReadModuleLockCount(), m_lockCountBefore);
    }
}

TEST_F(ObjectModel, CreateInstanceLeavesACountOfZero) {
    // The hook runs under a reference of its own, so a reference it takes and gives back does
    // not destroy the object; that reference is dropped again without a Release.
    g_finalConstructTakesReference = true;
    CTestThing* thing = nullptr;
    ASSERT_EQ(CreateInstance(&thing), S_OK);
    // The count seen is 2: one held around the hook and one from the hook's own AddRef.
    EXPECT_EQ(g_countSeenByFinalConstruct, 2u);
    EXPECT_EQ(g_liveThings, 1);
    // Reaching 1 shows that creation ended with the count at 0.
    EXPECT_EQ(thing->AddRef(), 1u);
    EXPECT_EQ(thing->Release(), 0u);
    EXPECT_EQ(g_liveThings, 0);
}
} // namespace

} // namespace qaxutils
