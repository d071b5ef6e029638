// The tool's writes of a profile, whole or entry by entry, that land in one replace of the file
// or not at all, on every platform.
#pragma once

#include "platform/profile_transaction.h"

#include <memory>
#include <string>

namespace qaxutils {

// On POSIX a CProfileWriteTransaction on the path: Path() is the path itself, and the platform
// holds the writes back. On Windows, where the system writes at once, Begin makes a private copy
// of the file beside it (or an empty one for a file not yet there), and keeps other writers out
// of the file until the end; the caller's reads and writes go to Path(), the copy, and Commit
// puts the copy in the file's place in one step, keeping the file's attributes and security. A
// transaction that ends without Commit, or a check-only one, deletes the copy and leaves the file
// as it was.
class CProfileReplaceTransaction {
public:
    using EMode = CProfileWriteTransaction::EMode;

    // Raises std::bad_alloc when memory is exhausted; nothing else (nor does Begin, which on
    // Windows holds the file's bytes once, for the copy).
    explicit CProfileReplaceTransaction(const std::string& path, EMode mode = EMode::kWrite);
    CProfileReplaceTransaction(const CProfileReplaceTransaction&) = delete;
    CProfileReplaceTransaction& operator=(const CProfileReplaceTransaction&) = delete;
    ~CProfileReplaceTransaction();

    // TRUE, or FALSE with the last error set when this transaction cannot write the file. Called
    // before Path() is used.
    BOOL Begin();

    // Where the reads and writes of this transaction go, once Begin has succeeded.
    const std::string& Path() const;

    // TRUE when everything written is in the file (for a check-only transaction: could be), or
    // FALSE with the last error set, and then the file is as it was.
    BOOL Commit();

    struct CState;

private:
    std::unique_ptr<CState> m_state;
};

} // namespace qaxutils
