#include "tool_command_line.h"

#include "status/com_error.h"
#include "status_text.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>

namespace qaxutils {

namespace {

// CLI11 reports a mistyped command word as a missing subcommand; the word itself says more.
std::string DescribeUsageError(const CLI::App& root, const CLI::Error& error) {
    const CLI::App* chosen = &root;
    while (!chosen->get_subcommands().empty()) {
        chosen = chosen->get_subcommands().back();
    }
    // Words that a group does not know fall through to the root.
    const std::vector<std::string> words = root.remaining(true);
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr &&
        chosen->get_require_subcommand_min() > 0 && !words.empty()) {
        return "no command '" + words.front() + "'";
    }
    return error.what();
}

constexpr char kOutOfMemory[] = "memory ran out before the command was done; nothing written";

// The message and exit code of whatever the action raised.
CCommandFailure DescribeFailure(const std::exception_ptr& raised) {
    try {
        std::rethrow_exception(raised);
    } catch (const CCommandFailure& failure) {
        return failure;
    } catch (const std::bad_alloc&) {
        return CCommandFailure(kOutOfMemory);
    } catch (const nlohmann::json::exception& problem) {
        return CCommandFailure(std::string("json: ") + problem.what());
    } catch (const _com_error& problem) {
        return CCommandFailure(problem.Error() == E_OUTOFMEMORY
                                   ? kOutOfMemory
                                   : "failed with the status " + DescribeStatus(problem.Error()));
    } catch (const std::exception& problem) {
        return CCommandFailure(std::string("failed: ") + problem.what());
    } catch (...) {
        return CCommandFailure("failed for a reason it cannot name");
    }
}

// A reader that went away: ended as the default action of SIGPIPE ends a program, quietly.
[[noreturn]] void EndForClosedOutput() {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
#endif
    std::_Exit(static_cast<int>(EExitCode::Failed));
}

void CheckOutputWrite(bool written) {
    if (written) {
        return;
    }
    const int error = errno;
    if (error == EPIPE) {
        EndForClosedOutput();
    }
    Fail(std::string("cannot write to standard output") +
         (error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string()));
}

} // namespace

std::unique_ptr<CLI::App> MakeToolCommandLine(const std::string& description) {
    auto app = std::make_unique<CLI::App>(description, "qaxutil");
    // Subcommands take the formatter, the help flag and the failure message as they are made.
    app->get_formatter()->label("Usage", "usage");
    app->get_formatter()->column_width(36);
    app->set_version_flag("--version", std::string("qaxutil ") + QAXUTILS_VERSION,
                          "print the version and exit");
    app->failure_message([](const CLI::App* failed, const CLI::Error& error) {
        return "qaxutil: " + DescribeUsageError(*failed, error) + "\n" + failed->help();
    });
    app->require_subcommand(1);
    return app;
}

void WriteOutput(std::string_view text) {
    errno = 0;
    CheckOutputWrite(std::fwrite(text.data(), 1, text.size(), stdout) == text.size());
}

void SetCommandAction(CLI::App& command, CCommandAction* chosen, CCommandAction action) {
    command.callback([chosen, action = std::move(action)] { *chosen = action; });
}

CLI::Option* AddOperand(CLI::App& command, const std::string& name, std::string& value,
                        const std::string& description) {
    return command.add_option(name, value, description)->required()->type_name("");
}

void FailUsage(const std::string& problem) {
    throw CLI::ValidationError(problem);
}

int RunToolCommandLine(CLI::App& app, int argc, char** argv, const CCommandAction& chosen) {
    try {
        int code = static_cast<int>(EExitCode::Done);
        try {
            app.parse(argc, argv);
            if (!chosen) {
                FailUsage("no command");
            }
            chosen();
        } catch (const CLI::Error& error) {
            // Help and version are output like any other, checked.
            std::ostringstream output;
            std::ostringstream problem;
            // CLI11 gives each kind of usage error its own code; the tool has one.
            code = app.exit(error, output, problem) == 0 ? static_cast<int>(EExitCode::Done)
                                                         : static_cast<int>(EExitCode::Usage);
            std::fputs(problem.str().c_str(), stderr);
            WriteOutput(output.str());
        }
        errno = 0;
        CheckOutputWrite(std::fflush(stdout) == 0);
        return code;
    } catch (...) {
        const CCommandFailure failure = DescribeFailure(std::current_exception());
        std::fprintf(stderr, "qaxutil: %s\n", failure.what());
        return static_cast<int>(failure.Code());
    }
}

} // namespace qaxutils
