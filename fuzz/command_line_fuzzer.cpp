// Command lines for WinExec: any text splits without fault, each longer reading of the program
// takes in the one before it, and a program with arguments quoted by the usual Windows quoting
// splits back into exactly that program and those arguments.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "platform/posix/process/command_line.h"

#include <string>
#include <vector>

namespace qaxutils {

using qaxutils::posix::CCommandLine;
using qaxutils::posix::SplitCommandLine;

namespace {

// The quoting that the Windows C runtime's splitting undoes: plain when nothing needs quoting,
// else in quotes with each run of backslashes before a quote (or the closing quote) doubled.
std::string QuotedArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
        return argument;
    }
    std::string quoted = "\"";
    for (auto at = argument.begin();; ++at) {
        std::size_t backslashes = 0;
        while (at != argument.end() && *at == '\\') {
            ++at, ++backslashes;
        }
        if (at == argument.end()) {
            quoted.append(2 * backslashes, '\\');
            break;
        }
        quoted.append(*at == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted.push_back(*at);
    }
    return quoted + "\"";
}

// Programs are taken up to the next quote, so a program with a quote cannot be written.
std::string JoinedCommandLine(const CCommandLine& parts) {
    std::string line = "\"" + parts.m_program + "\"";
    for (const std::string& argument : parts.m_arguments) {
        line += " " + QuotedArgument(argument);
    }
    return line;
}

bool SameParts(const CCommandLine& first, const CCommandLine& second) {
    return first.m_program == second.m_program && first.m_arguments == second.m_arguments;
}

} // namespace

} // namespace qaxutils

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qaxutils;
    // The whole input as one command line; its parts joined again must split the same way.
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    const CCommandLine split = SplitCommandLine(whole);
    if (split.m_program.find('"') == std::string::npos) {
        FUZZ_CHECK(SameParts(SplitCommandLine(JoinedCommandLine(split)), split));
    }

    // Each reading of the program starts where the first does and ends further on, in the line.
    qaxutils::posix::CProgramReadings readings(whole);
    const std::string_view first = readings.Program();
    for (std::string_view shorter = first; readings.Next(); shorter = readings.Program()) {
        const std::string_view longer = readings.Program();
        FUZZ_CHECK(longer.data() == first.data() && longer.size() > shorter.size());
        FUZZ_CHECK(longer.data() + longer.size() <= whole.data() + whole.size());
    }

    // The input's zero-separated texts as a program and its arguments.
    CFuzzInput input(data, size);
    CCommandLine parts;
    parts.m_program = input.TakeText();
    while (!input.AtEnd()) {
        parts.m_arguments.push_back(input.TakeText());
    }
    if (parts.m_program.find('"') == std::string::npos) {
        FUZZ_CHECK(SameParts(SplitCommandLine(JoinedCommandLine(parts)), parts));
    }
    return 0;
}
