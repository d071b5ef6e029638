// POSIX: the platform's own transaction holds the writes back; the path is the file's.
#include "platform/profile_replace_transaction.h"

namespace qaxutils {

struct CProfileReplaceTransaction::CState {
    std::string m_path;
    CProfileWriteTransaction m_transaction;
};

CProfileReplaceTransaction::CProfileReplaceTransaction(const std::string& path, EMode mode)
    : m_state(new CState{path, CProfileWriteTransaction(path.c_str(), mode)}) {}

CProfileReplaceTransaction::~CProfileReplaceTransaction() = default;

BOOL CProfileReplaceTransaction::Begin() {
    return m_state->m_transaction.Begin();
}

const std::string& CProfileReplaceTransaction::Path() const {
    return m_state->m_path;
}

BOOL CProfileReplaceTransaction::Commit() {
    return m_state->m_transaction.Commit();
}

} // namespace qaxutils
