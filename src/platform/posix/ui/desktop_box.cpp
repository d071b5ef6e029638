// POSIX implementation of the desktop dialog: the display probed, then the dialog programs tried
// in turn.
#include "platform/posix/ui/desktop_box.h"

#include "platform/posix/ui/display_probe.h"

#include <chrono>
#include <cstring>

namespace qaxutils::posix {
namespace {
// Time for a dialog program to start and print its version on a loaded machine.
constexpr auto kVersionDeadline = std::chrono::seconds(10);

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
    const CDisplayProbe display = ProbeDisplay();
    if (!display.m_answers) {
        return {std::nullopt, display.m_reason};
    }
    CDesktopAnswer answer;
    for (const CCandidate& candidate : Candidates(program, answer.m_reason)) {
        CProgramStart asking = DialogProgramStart(candidate, VersionArguments(candidate.m_kind));
        asking.m_deadline = kVersionDeadline;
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
