// qaxutil platform: the eleven answers of a CPlatformInfo, one a line, in slot order.
#include "commands.h"
#include "platforminfo/platform_info.h"
#include "platforminfo/platform_queries.h"
#include "status_text.h"

#include <string>

namespace qaxutils {

namespace {
void PrintPlatformAnswers() {
    IPlatformInfo* platformInfo = nullptr;
    const HRESULT status = CreatePlatformInfo(&platformInfo);
    if (status < 0) {
        Fail("cannot create the platform information object: " + DescribeStatus(status));
    }
    LONG code = 0;
    platformInfo->GetPlatformCode(&code);
    std::string answers = "GetPlatformCode: " + std::to_string(code) + "\n";
    for (const CNamedPlatformQuery& query : kPlatformYesNoQueries) {
        BYTE answer = 0;
        (platformInfo->*query.m_query)(&answer);
        answers += std::string(query.m_name) + ": " + (answer != 0 ? "yes" : "no") + "\n";
    }
    platformInfo->Release();
    WriteOutput(answers);
}
} // namespace

void AddPlatformCommand(CLI::App& app, CCommandAction* chosen) {
    CLI::App* command = app.add_subcommand(
        "platform", "print the platform information answers, one a line, in slot order");
    SetCommandAction(*command, chosen, PrintPlatformAnswers);
}

} // namespace qaxutils
