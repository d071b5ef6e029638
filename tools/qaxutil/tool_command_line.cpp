#include "tool_command_line.h"

#include <iostream>

namespace qaxutils {

std::unique_ptr<CLI::App> MakeToolCommandLine(const std::string& description) {
    auto app = std::make_unique<CLI::App>(description, "qaxutil");
    // Subcommands take the formatter, the help flag and the failure message as they are made.
    app->get_formatter()->label("Usage", "usage");
    app->get_formatter()->column_width(36);
    app->set_version_flag("--version", std::string("qaxutil ") + QAXUTILS_VERSION,
                          "print the version and exit");
    app->failure_message([](const CLI::App* failed, const CLI::Error& error) {
        return "qaxutil: " + std::string(error.what()) + "\n" + failed->help();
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
