// POSIX implementation of the desktop dialog: the display probed, then the dialog programs tried
// in turn.
#include "platform/posix/ui/desktop_box.h"

#include "platform/posix/ui/display_probe.h"

#include <chrono>
#include <cstring>
#include <string>

namespace qaxutils::posix {
namespace {
using Clock = std::chrono::steady_clock;
// One deadline for all that comes before the question is shown: the display's probe and each
// dialog program's version, so that a display that answers anything, or programs that hang,
// hold up the box no longer than this before it falls back to the terminal.
constexpr auto kQuestionDeadline = std::chrono::seconds(5);

struct CCandidate {
    EDialogKind m_kind;
    std::string m_path;
};

// The named program, or every one of the three found on PATH, in their order.
std::vector<CCandidate> Candidates(const std::string& program, std::string& reason) {
    std::vector<CCandidate> candidates;
    if (program.empty()) {
        for (const EDialogKind kind : kDialogKinds) {
            if (std::string path = FindInSearchPath(NameOfKind(kind)); !path.empty()) {
                candidates.push_back({kind, std::move(path)});
            }
        }
        reason = "no dialog program (zenity, yad or kdialog) is on PATH";
        return candidates;
    }
    const EDialogKind kind = *KindOfProgram(program);
    if (std::string path = FindProgram(program); !path.empty()) {
        candidates.push_back({kind, std::move(path)});
    }
    reason = program + " is not found";
    return candidates;
}

// Its answer read from its output, its error output (GTK's warnings) dropped.
CProgramStart DialogProgramStart(const CCandidate& candidate, std::vector<std::string> argv) {
    CProgramStart start;
    start.m_path = candidate.m_path;
    start.m_argv = std::move(argv);
    start.m_outputLimit = kMaxProgramOutput;
    start.m_quiet = true;
    return start;
}
} // namespace

CDesktopAnswer AskOnDesktop(const CBoxRequest& request, const std::string& program) {
    const Clock::time_point end = Clock::now() + kQuestionDeadline;
    const CDisplayProbe display = ProbeDisplay(end);
    if (!display.m_answers) {
        return {std::nullopt, display.m_reason};
    }
    CDesktopAnswer answer;
    for (const CCandidate& candidate : Candidates(program, answer.m_reason)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) {
            answer.m_reason = "no dialog program answered within " +
                              std::to_string(kQuestionDeadline.count()) + " s";
            break;
        }
        CProgramStart asking = DialogProgramStart(candidate, VersionArguments(candidate.m_kind));
        asking.m_deadline = left;
        const CProgramRun version = RunProgram(asking);
        const auto cannotStart = [&candidate](int error) {
            return candidate.m_path + " cannot be started: " + std::strerror(error);
        };
        // yad ends its --version with 252, and the exit is not known where the host has
        // SIGCHLD ignored: what counts is that it printed one.
        if (version.m_startError != 0 || version.m_timedOut || version.m_output.empty()) {
            answer.m_reason = version.m_startError != 0
                                  ? cannotStart(version.m_startError)
                                  : candidate.m_path + " cannot open the display";
            continue;
        }
        const CProgramRun dialog = RunProgram(DialogProgramStart(
            candidate, DialogArguments(candidate.m_kind, version.m_output, request)));
        if (dialog.m_startError != 0) {
            answer.m_reason = cannotStart(dialog.m_startError);
            continue;
        }
        answer.m_id = ChosenButton(candidate.m_kind, request.m_layout, dialog)
                          .value_or(request.m_layout.SafeId());
        return answer;
    }
    return answer;
}

} // namespace qaxutils::posix
