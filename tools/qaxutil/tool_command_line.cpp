#include "tool_command_line.h"

#include "status/com_error.h"
#include "status_text.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace qaxutils {

namespace {

// The edit distance of a and b, a swap of two neighbours counting as one edit.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        for (std::size_t j = 0; j <= b.size(); ++j) {
            if (i == 0 || j == 0) {
                d[i][j] = i + j;
                continue;
            }
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// "; did you mean 'set'?" for the command of the group nearest to the word, when one is near.
std::string SuggestCommand(const CLI::App& group, const std::string& word) {
    // Words far longer than the names are not compared: the distance is at least their
    // difference, and the comparison's cost grows with the word.
    constexpr std::size_t kLongestName = 32;
    if (word.size() > kLongestName) {
        return {};
    }
    const std::size_t allowed = std::clamp<std::size_t>(word.size() / 3, 1, 2);
    const CLI::App* nearest = nullptr;
    std::size_t nearestDistance = allowed + 1;
    for (const CLI::App* command : group.get_subcommands([](const CLI::App*) { return true; })) {
        const std::size_t distance = EditDistance(word, command->get_name());
        if (distance < nearestDistance) {
            nearest = command;
            nearestDistance = distance;
        }
    }
    return nearest == nullptr ? "" : "; did you mean '" + nearest->get_name() + "'?";
}

// CLI11 reports a mistyped command word as a missing subcommand; the word itself says more, and
// the nearest command more still, without the usage after it.
std::string DescribeUsageError(const CLI::App& root, const CLI::Error& error) {
    const CLI::App* chosen = &root;
    while (!chosen->get_subcommands().empty()) {
        chosen = chosen->get_subcommands().back();
    }
    // Words that a group does not know fall through to the root.
    const std::vector<std::string> words = root.remaining(true);
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr &&
        chosen->get_require_subcommand_min() > 0 && !words.empty()) {
        const std::string suggestion = SuggestCommand(*chosen, words.front());
        return "no command '" + words.front() + "'" +
               (suggestion.empty() ? "\n" + root.help() : suggestion + "\n");
    }
    std::string described = error.what();
    // An operand that starts with '-' is taken for an option.
    for (const std::string& word : words) {
        if (word.size() > 1 && word[0] == '-' && word[1] != '-') {
            described +=
                " (a value that starts with '-' goes after '--': qaxutil ... -- " + word + ")";
            break;
        }
    }
    return described + "\n" + root.help();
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
        return "qaxutil: " + DescribeUsageError(*failed, error);
    });
    app->require_subcommand(1);
    // Options of the root are taken after any command word too.
    app->fallthrough();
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
