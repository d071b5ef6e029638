// Several private-profile writes to one file that land together, and reads that see one state of
// a file. On Windows both are thin: each write goes to the platform at once, as it always does.
#pragma once

#include "platform/win32.h"

#include <memory>

namespace qaxutils {

// While a transaction is alive on the calling thread, the private-profile writes of that thread
// to the path (WritePrivateProfileStringA, WritePrivateProfileStructA, deletions) go to a pending
// copy of the file, and the thread's reads of the path see that copy. Commit lands them all in one
// atomic replace on POSIX, under the writers' lock taken at the transaction's first access to the
// file and held to its end; a transaction that ends without Commit writes nothing.
//
// The path is matched as the calls spell it. A transaction begun while another one is alive on
// the same path and thread joins it: its writes land with the outer Commit, and if it ends
// uncommitted after writing, the outer Commit fails, so that nothing lands half-done.
class CProfileWriteTransaction {
public:
    // A check-only transaction checks what a write would (the right to replace the file, the
    // writers' lock, the writes themselves) and changes nothing: it creates no lock file, and its
    // Commit tells whether the writes could land, writing nothing. POSIX only: on Windows every
    // write goes to the platform at once.
    enum class EMode { kWrite, kCheckOnly };

    // Raises std::bad_alloc when memory is exhausted; nothing else.
    explicit CProfileWriteTransaction(const char* path, EMode mode = EMode::kWrite);
    CProfileWriteTransaction(const CProfileWriteTransaction&) = delete;
    CProfileWriteTransaction& operator=(const CProfileWriteTransaction&) = delete;
    ~CProfileWriteTransaction();

    // TRUE when everything written is in the file (or nothing was pending). FALSE with the last
    // error set when it could not be, and then the file is as it was.
    BOOL Commit();

    // Takes the lock and reads the file now rather than at the first access: TRUE, or FALSE with
    // the last error set when this transaction cannot write the file (then none of its writes
    // will land).
    BOOL Begin();

    // Whether writes wait for Commit (POSIX) or reach the file at once (Windows): only where they
    // reach it at once must a writer keep what it overwrites, to put it back when a later write
    // of the same transaction fails.
    static bool HoldsWritesBack();

    struct CState;

private:
    std::unique_ptr<CState> m_state;
};

// Held for the length of one profile operation: the thread's reads of the path see one state of
// the file, checked once at the first read, so that two reads of one entry never mix two writes.
// Within a transaction on the path it adds nothing.
class CProfileReadView {
public:
    // Raises std::bad_alloc when memory is exhausted; nothing else.
    explicit CProfileReadView(const char* path);
    CProfileReadView(const CProfileReadView&) = delete;
    CProfileReadView& operator=(const CProfileReadView&) = delete;
    ~CProfileReadView();

    struct CState;

private:
    std::unique_ptr<CState> m_state;
};

} // namespace qaxutils
