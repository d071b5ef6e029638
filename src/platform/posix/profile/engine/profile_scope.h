// POSIX: what the calling thread holds open on one private-profile file: the state of the file
// that its reads see, and for a write transaction the pending text that its writes go to.
#pragma once

#include "platform/posix/profile/engine/profile_text.h"
#include "platform/posix/profile/engine/profile_write_lock.h"
#include "platform/posix/win32_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qaxutils::profile_engine {

// Changes the text in place; false when it stays as it was.
using CProfileEdit = std::function<bool(CProfileText&)>;
// Gives the whole new text for the one it is shown, or nullopt when that one stays as it is.
using CProfileRewrite = std::function<std::optional<std::string>(const CProfileText&)>;

// Scopes register themselves with their thread while alive; the innermost one of a path is the
// one its reads and writes use.
class CProfileScope {
public:
    enum class Kind { kReadView, kTransaction };

    // A check-only transaction takes the lock as a write would, but creates no lock file, and its
    // Commit writes nothing.
    CProfileScope(const char* path, Kind kind, bool checkOnly = false);
    CProfileScope(const CProfileScope&) = delete;
    CProfileScope& operator=(const CProfileScope&) = delete;
    ~CProfileScope();

    // The innermost scope of this thread for the path (not null), or nullptr.
    static CProfileScope* Find(const char* path);

    Kind GetKind() const { return m_kind; }
    // The text that reads see, loaded at the first call: nullptr with errno in error when the
    // file cannot be read (or, for a transaction, locked); an empty text with ENOENT while the
    // file does not exist and no edit of this scope made it.
    std::shared_ptr<const CProfileText> Text(int& error);

    // Transactions only. Applies the edit to the pending text: TRUE, or FALSE with errno and the
    // last error set (and the pending text as it was).
    BOOL Apply(const CProfileEdit& edit);
    // The same for a new text made whole from the pending one, which is never copied for it; the
    // new text keeps the file's encoding.
    BOOL Apply(const CProfileRewrite& rewrite);
    // How many edits changed the pending text so far.
    std::uint64_t ChangeCount() const { return m_changes; }
    // Makes Commit fail: a part of the transaction did not complete.
    void MarkIncomplete() { m_incomplete = true; }
    // Replaces the file with the pending text when it changed and ends the transaction (the
    // scope then no longer serves reads or writes). TRUE, or FALSE with errno and the last error.
    BOOL Commit();

private:
    BOOL Begin();
    // Runs the change of the pending text: TRUE, or FALSE with errno and the last error set.
    template <class TChange>
    BOOL ChangePending(TChange&& change);
    // Records why the file could not be locked or read.
    void SetError(int error, DWORD win32Error);
    void Unregister();

    std::string m_path;
    Kind m_kind;
    bool m_checkOnly;
    bool m_registered = false;
    bool m_loaded = false;
    bool m_fileMissing = false;
    int m_error = 0;
    DWORD m_win32Error = ERROR_SUCCESS;
    std::shared_ptr<const CProfileText> m_text; // the generation read, or the pending text
    // Transactions: the writers' lock (which names the file written), and the text being edited
    // (m_text then points at it).
    std::optional<CProfileWriteLock> m_lock;
    std::shared_ptr<CProfileText> m_pending;
    std::uint64_t m_changes = 0;
    bool m_incomplete = false;
};

} // namespace qaxutils::profile_engine
