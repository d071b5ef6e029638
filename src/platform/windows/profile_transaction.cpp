// Windows: the profile transaction and read view are thin; the platform writes and reads at once.
#include "platform/profile_transaction.h"

namespace qaxutils {

struct CProfileWriteTransaction::CState {};
struct CProfileReadView::CState {};

CProfileWriteTransaction::CProfileWriteTransaction(const char*, EMode) {}
CProfileWriteTransaction::~CProfileWriteTransaction() = default;

BOOL CProfileWriteTransaction::Commit() {
    return TRUE;
}

BOOL CProfileWriteTransaction::Begin() {
    return TRUE;
}

bool CProfileWriteTransaction::HoldsWritesBack() {
    return false;
}

CProfileReadView::CProfileReadView(const char*) {}
CProfileReadView::~CProfileReadView() = default;

} // namespace qaxutils
