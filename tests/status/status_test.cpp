#include "status/hresult_check.h"
#include "status/operation_boundary.h"
#include "status/status_form.h"

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace qaxutils {

TEST(StatusForm, KeepsSuccessAndMapsErrorsToTheWin32Facility) {
    struct Case {
        LONG error;
        DWORD status;
    };
    for (const Case& c : {Case{0, 0}, Case{2, 0x80070002}, Case{234, 0x800700EA},
                          Case{1247, 0x800704DF}, Case{0x12345, 0x80072345}}) {
        EXPECT_EQ(static_cast<DWORD>(StatusFromWin32Error(c.error)), c.status) << c.error;
    }
}

TEST(HResultCheck, PassesZeroAndPositiveStatuses) {
    EXPECT_NO_THROW(RaiseIfFailed(S_OK));
    EXPECT_NO_THROW(RaiseIfFailed(S_FALSE));
    EXPECT_NO_THROW(RaiseIfFailed(0x7FFFFFFF));
}

TEST(HResultCheck, RaisesExactlyTheNegativeStatus) {
    for (const HRESULT status : {E_FAIL, static_cast<HRESULT>(0x80070002), static_cast<HRESULT>(-1),
                                 static_cast<HRESULT>(0x80000000)}) {
        try {
            RaiseIfFailed(status);
            ADD_FAILURE() << "no error raised for " << std::hex << status;
        } catch (const _com_error& error) {
            EXPECT_EQ(error.Error(), status);
        }
    }
}

TEST(OperationBoundary, ReturnsTheBodyStatusOrWhatEndedIt) {
    EXPECT_EQ(RunStatusOperation([] { return S_FALSE; }), S_FALSE);
    EXPECT_EQ(RunStatusOperation([] {
                  RaiseIfFailed(S_OK);
                  RaiseIfFailed(static_cast<HRESULT>(0x800700EA));
                  return S_OK;
              }),
              static_cast<HRESULT>(0x800700EA));
    EXPECT_EQ(RunStatusOperation([]() -> HRESULT { throw std::runtime_error("boom"); }),
              E_UNEXPECTED);
    EXPECT_EQ(RunStatusOperation([]() -> HRESULT { throw 42; }), E_UNEXPECTED);
}

TEST(OperationBoundary, ResultOperationsGiveTheirFailureValueForAnyException) {
    EXPECT_EQ(RunResultOperation(-1, [] { return 5; }), 5);
    EXPECT_EQ(RunResultOperation(-1, []() -> int { throw _com_error(E_FAIL); }), -1);
    EXPECT_EQ(RunResultOperation(0u, []() -> unsigned { throw std::bad_alloc(); }), 0u);
}

// Exhausted memory is told apart from the operation's other failures: a status of its own, and
// for result operations the last error, as a Win32 call sets it.
TEST(OperationBoundary, ExhaustedMemoryIsToldApartFromOtherFailures) {
    EXPECT_EQ(RunStatusOperation([]() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    for (const auto& raise : {std::function<void()>([] { throw std::bad_alloc(); }),
                              std::function<void()>([] { throw _com_error(E_OUTOFMEMORY); })}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(RunResultOperation(0,
                                     [&]() -> int {
                                         raise();
                                         return 1;
                                     }),
                  0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    }
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(RunResultOperation(0, []() -> int { throw _com_error(E_INVALIDARG); }), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

} // namespace qaxutils
