// POSIX: a whole write gathered in the engine's line batch and merged into the pending text in
// one edit.
#include "platform/profile_whole_write.h"

#include "platform/posix/kernel/win32_boundary.h"
#include "platform/posix/profile/engine/profile_line_batch.h"
#include "platform/posix/profile/engine/profile_update.h"

#include <cerrno>
#include <string>

namespace qaxutils {

using profile_engine::CProfileLineBatch;
using profile_engine::ELineMerge;

// Gathers sections and lines in a batch and keeps the first error instead of reporting it, so a
// caller can add everything and check only the result of Write(). After an error, further sections
// and lines are ignored. Write() then either fails with that error before the profile is touched,
// or hands the whole batch to UpdateProfile as one edit.
struct CProfileWholeWrite::CState {
    std::string m_path;
    ELineMerge m_how;
    CProfileLineBatch m_batch;
    // Removals are lines of the batch whose values go unused.
    void Add(bool removal, std::string_view name, std::string_view value) {
        if (m_error == 0) {
            // A removal fits only kRemove, and an added line only the other two: RemoveLine under
            // kReplace gives EINVAL and leaves the batch as it was.
            m_error =
                removal != (m_how == ELineMerge::kRemove) ? EINVAL : m_batch.AddLine(name, value);
        }
    }
    int m_error = 0; // of the first line refused
};

// path must not be null, since a std::string is built from it. A mode other than kReplace and
// kRemove merges.
CProfileWholeWrite::CProfileWholeWrite(const char* path, EMode mode)
    : m_state(new CState{path,
                         mode == EMode::kReplace  ? ELineMerge::kReplace
                         : mode == EMode::kRemove ? ELineMerge::kRemove
                                                  : ELineMerge::kMerge,
                         {}}) {}

CProfileWholeWrite::~CProfileWholeWrite() = default;

void CProfileWholeWrite::Reserve(std::size_t bytes) {
    m_state->m_batch.Reserve(bytes);
}

void CProfileWholeWrite::BeginSection(std::string_view name) {
    if (m_state->m_error == 0) {
        m_state->m_error = m_state->m_batch.BeginSection(name);
    }
}

void CProfileWholeWrite::AddLine(std::string_view name, std::string_view value) {
    m_state->Add(false, name, value);
}

void CProfileWholeWrite::RemoveLine(std::string_view name) {
    m_state->Add(true, name, {});
}

BOOL CProfileWholeWrite::Write() {
    CState& state = *m_state;
    return posix::RunWin32Operation(
        [&]() -> BOOL {
            if (state.m_error != 0) {
                return profile_engine::FailProfileWrite(state.m_error);
            }
            return profile_engine::UpdateProfile(
                state.m_path.c_str(), [&](const profile_engine::CProfileText& text) {
                    // The batch is moved out, so one object serves one write.
                    return MergeLineBatch(text, std::move(state.m_batch), state.m_how);
                });
        },
        [](int error) { return profile_engine::FailProfileWrite(error); });
}

} // namespace qaxutils
