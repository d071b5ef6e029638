#include "tool_command_line.h"

#include <iostream>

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
        app.parse(argc, argv);
        return chosen ? chosen() : 2;
    } catch (const CLI::Error& error) {
        // CLI11 gives each kind of usage error its own code; the tool has one.
        return app.exit(error, std::cout, std::cerr) == 0 ? 0 : 2;
    }
}

} // namespace qaxutils
