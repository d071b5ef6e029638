#include "tool_command_line.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace qaxutils {

namespace {

// A problem found after parsing: its message says all; the usage would bury it.
class CUsageProblem : public CLI::ValidationError {
public:
    using CLI::ValidationError::ValidationError;
};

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
    // Words longer than the names are not compared: the distance is at least their difference.
    constexpr std::size_t kLongestName = 32;
    const std::size_t allowed = std::clamp<std::size_t>(word.size() / 3, 1, 2);
    const CLI::App* nearest = nullptr;
    std::size_t nearestDistance = allowed + 1;
    if (word.size() > kLongestName) {
        return {};
    }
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

} // namespace

std::unique_ptr<CLI::App> MakeToolCommandLine(const std::string& description) {
    auto app = std::make_unique<CLI::App>(description, "qaxutil");
    // Subcommands take the formatter, the help flag and the failure message as they are made.
    app->get_formatter()->label("Usage", "usage");
    app->get_formatter()->column_width(36);
    app->set_version_flag("--version", std::string("qaxutil ") + QAXUTILS_VERSION,
                          "print the version and exit");
    app->failure_message([](const CLI::App* failed, const CLI::Error& error) {
        if (dynamic_cast<const CUsageProblem*>(&error) != nullptr) {
            return "qaxutil: " + std::string(error.what()) + "\n";
        }
        return "qaxutil: " + DescribeUsageError(*failed, error);
    });
    app->require_subcommand(1);
    // Options of the root are taken after any command word too.
    app->fallthrough();
    return app;
}

void SetCommandAction(CLI::App& command, CCommandAction* chosen, CCommandAction action) {
    command.callback([chosen, action = std::move(action)] { *chosen = action; });
}

CLI::Option* AddOperand(CLI::App& command, const std::string& name, std::string& value,
                        const std::string& description) {
    return command.add_option(name, value, description)->required()->type_name("");
}

void FailUsage(const std::string& problem) {
    throw CUsageProblem(problem);
}

int RunToolCommandLine(CLI::App& app, int argc, char** argv, const CCommandAction& chosen) {
    try {
        app.parse(argc, argv);
        return chosen ? chosen() : 2;
    } catch (const CLI::Error& error) {
        // CLI11 gives each kind of usage error its own code; the tool has one.
        return app.exit(error, std::cout, std::cerr) == 0 ? 0 : 2;
    }
}

} // namespace qaxutils
