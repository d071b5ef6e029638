#include "file_operand.h"

#include "tool_command_line.h"

namespace qaxutils {

CLI::Option* TakeFileNames(CLI::Option* option, bool allowStandardInput) {
    // Neither a description nor a name: the usage shows the option as before.
    return option->transform(CLI::Validator(
        [allowStandardInput](std::string& name) {
            return allowStandardInput && name == "-" ? std::string() : ResolveFileName(name);
        },
        ""));
}

CLI::Option* AddFileOperand(CLI::App& command, const std::string& name, std::string& value,
                            const std::string& description) {
    return TakeFileNames(AddOperand(command, name, value, description));
}

} // namespace qaxutils
