#include "tool_command_line.h"

#include "status/com_error.h"
#include "status_text.h"
#include "text_escapes.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace qaxutils {

namespace {

// A word that the parser takes for an option, where a value may have been meant; a negative
// number is a value.
bool LooksLikeOption(std::string_view word) {
    if (word.size() < 2 || word[0] != '-') {
        return false;
    }
    const std::string_view number = word.substr(1);
    const std::size_t point = number.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return point == std::string_view::npos
               ? !digits(number)
               : !(digits(number.substr(0, point)) && digits(number.substr(point + 1)));
}

std::string DescribeValueHint(const std::string& word) {
    return " (a value that starts with '-' goes after '--': qaxutil ... -- " + word + ")";
}

// "qaxutil profile set": the command's words.
std::string DescribeCommand(const CLI::App& command) {
    return command.get_parent() == nullptr
               ? command.get_name()
               : DescribeCommand(*command.get_parent()) + " " + command.get_name();
}

std::string DescribeUnknownOption(const std::string& word, const CLI::App& command) {
    return "'" + word + "' is taken for an option, which '" + DescribeCommand(command) +
           "' has not" + DescribeValueHint(word);
}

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

// The commands that the parse chose, from the root to the one it ended in.
std::vector<const CLI::App*> ListChosenCommands(const CLI::App& root) {
    std::vector<const CLI::App*> chosen{&root};
    while (!chosen.back()->get_subcommands().empty()) {
        chosen.push_back(chosen.back()->get_subcommands().back());
    }
    return chosen;
}

const CLI::App& FindChosenCommand(const CLI::App& root) {
    return *ListChosenCommands(root).back();
}

// CLI11 reports a mistyped command word as a missing subcommand; the word itself says more, and
// the nearest command more still, without the usage after it.
std::string DescribeUsageError(const CLI::App& root, const CLI::Error& error) {
    const CLI::App* chosen = &FindChosenCommand(root);
    // Words that a group does not know fall through to the root.
    const std::vector<std::string> words = root.remaining(true);
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr &&
        chosen->get_require_subcommand_min() > 0 && !words.empty()) {
        const std::string suggestion = SuggestCommand(*chosen, words.front());
        return "no command '" + words.front() + "'" +
               (suggestion.empty() ? "\n" + root.help() : suggestion + "\n");
    }
    return error.what() + ("\n" + root.help());
}

bool IsHelpWord(std::string_view word) {
    return word == "-h" || word == "--help";
}

// Whether the request for help or the version is the one word after the command's name ("qaxutil
// profile set -h"; "qaxutil --version"), where no value can stand.
bool RequestStandsAlone(const CLI::App& root, int argc, char** argv, bool version) {
    const std::string_view last = argc >= 2 ? argv[argc - 1] : "";
    if (version) {
        return argc == 2 && last == "--version";
    }
    const CLI::App& chosen = FindChosenCommand(root);
    if (!IsHelpWord(last) || !chosen.remaining().empty() ||
        (&chosen == &root ? argc != 2 : argv[argc - 2] != chosen.get_name())) {
        return false;
    }
    const std::vector<const CLI::Option*> given =
        chosen.get_options([&chosen](const CLI::Option* option) {
            return option != chosen.get_help_ptr() && option->count() != 0;
        });
    return given.empty();
}

// The word before any "--" that asked for help or the version.
std::string FindRequestWord(int argc, char** argv, bool version) {
    for (int at = 1; at < argc && std::string_view(argv[at]) != "--"; ++at) {
        const std::string_view word = argv[at];
        if (version ? word == "--version"
                    : word == "--help" || (word.starts_with("-h") && !word.starts_with("--"))) {
            return std::string(word);
        }
    }
    return version ? "--version" : "-h";
}

// Whether a request for help or the version was among the words parsed.
bool WasRequested(const CLI::App& root, bool version) {
    if (version) {
        const CLI::Option* option = root.get_option_no_throw("--version");
        return option != nullptr && option->count() != 0;
    }
    const std::vector<const CLI::App*> chosen = ListChosenCommands(root);
    return std::any_of(chosen.begin(), chosen.end(), [](const CLI::App* command) {
        return command->get_help_ptr() != nullptr && command->get_help_ptr()->count() != 0;
    });
}

// A word that looks like an option, where the command takes values, explains the parse's outcome
// best: a request for help or the version that does not stand alone is refused as a value would
// be (doing nothing else with exit 0 would hide a value that was meant), and so is an option that
// the command has not, whatever else the parse found missing.
void RefuseOptionLookingWords(const CLI::App& root, int argc, char** argv,
                              const CLI::Error& error) {
    const bool success = dynamic_cast<const CLI::Success*>(&error) != nullptr;
    for (const bool version : {false, true}) {
        if (!WasRequested(root, version) ||
            (success && RequestStandsAlone(root, argc, argv, version))) {
            continue;
        }
        const std::string word = FindRequestWord(argc, argv, version);
        FailUsage("'" + word + "' is taken for " +
                  (version ? "the request for the version, which stands alone: 'qaxutil --version'"
                           : "a request for help, which stands alone after the command's name "
                             "('" +
                                 DescribeCommand(FindChosenCommand(root)) + " --help')") +
                  DescribeValueHint(word));
    }
    const std::vector<std::string> words = root.remaining(true);
    const auto word = std::find_if(words.begin(), words.end(), LooksLikeOption);
    // A word where a command belongs is the fault ("no command 'uninstall'"), not its options.
    const CLI::App& chosen = FindChosenCommand(root);
    const bool commandMissing = chosen.get_require_subcommand_min() > 0 && word != words.begin();
    if (!success && !commandMissing && word != words.end()) {
        FailUsage(DescribeUnknownOption(*word, FindChosenCommand(root)));
    }
}

// A word such as "-5x" before any "--" is taken for an operand (no option starts with a digit),
// while "-x" is refused: refused alike. The operands given after "--" are values, whatever they
// look like.
void RefuseOptionLookingOperands(const CLI::App& root, int argc, char** argv) {
    std::map<std::string_view, int> afterMark;
    bool marked = false;
    for (int at = 1; at < argc; ++at) {
        if (marked) {
            ++afterMark[argv[at]];
        }
        marked = marked || std::string_view(argv[at]) == "--";
    }
    for (const CLI::App* command : ListChosenCommands(root)) {
        for (const CLI::Option* option : command->get_options()) {
            if (!option->get_positional()) {
                continue;
            }
            for (const std::string& value : option->results()) {
                if (LooksLikeOption(value) && --afterMark[value] < 0) {
                    FailUsage(DescribeUnknownOption(value, FindChosenCommand(root)));
                }
            }
        }
    }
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
    // Options are spelt alike everywhere, and a value such as an installer's "/qn" is no option
    // on Windows either. Subcommands take this as they are made.
    app->allow_windows_style_options(false);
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
            try {
                app.parse(argc, argv);
            } catch (const CLI::Error& error) {
                RefuseOptionLookingWords(app, argc, argv, error);
                throw;
            }
            RefuseOptionLookingOperands(app, argc, argv);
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
            std::fputs(ShowMessage(problem.str()).c_str(), stderr);
            WriteOutput(output.str());
        }
        errno = 0;
        CheckOutputWrite(std::fflush(stdout) == 0);
        return code;
    } catch (...) {
        const CCommandFailure failure = DescribeFailure(std::current_exception());
        std::fprintf(stderr, "qaxutil: %s\n", ShowMessage(failure.what()).c_str());
        return static_cast<int>(failure.Code());
    }
}

} // namespace qaxutils
