#include "platform/posix/kernel/win32_boundary.h"
#include "platform/win32.h"

#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
TEST(Win32Boundary, BodyResultPassesAndTheLastErrorStays) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(posix::RunWin32Operation([] { return 7; }, [](int) { return -1; }), 7);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

// A failure inside a Win32-named operation is reported as the system reports failures: the
// operation's failure result, with the last error set, never an exception.
TEST(Win32Boundary, ExceptionBecomesTheFailureWithItsLastError) {
    struct CCase {
        void (*m_throw)();
        int m_errno;
        DWORD m_lastError;
    };
    const CCase cases[] = {
        {[] { throw std::bad_alloc(); }, ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {[] { throw std::runtime_error("broken"); }, EIO, ERROR_WRITE_FAULT},
        {[] { throw 42; }, EIO, ERROR_WRITE_FAULT},
    };
    for (const CCase& c : cases) {
        SetLastError(ERROR_SUCCESS);
        int seen = 0;
        const int result = posix::RunWin32Operation(
            [&]() -> int {
                c.m_throw();
                return 7;
            },
            [&](int error) {
                seen = error;
                return -1;
            });
        EXPECT_EQ(result, -1);
        EXPECT_EQ(seen, c.m_errno);
        EXPECT_EQ(GetLastError(), c.m_lastError) << "errno " << c.m_errno;
    }
}
} // namespace

} // namespace qaxutils
