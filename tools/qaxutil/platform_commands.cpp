// qaxutil platform: the eleven answers of a CPlatformInfo, one a line, in slot order.
#include "commands.h"
#include "platforminfo/platform_info.h"
#include "platforminfo/platform_queries.h"
#include "status_text.h"

#include <cstdio>

namespace qaxutils {

namespace {
int PrintPlatformAnswers() {
    IPlatformInfo* platformInfo = nullptr;
    const HRESULT status = CreatePlatformInfo(&platformInfo);
    if (status < 0) {
        std::fprintf(stderr, "qaxutil: cannot create the platform information object: %s\n",
                     DescribeStatus(status).c_str());
        return 1;
    }
    LONG code = 0;
    platformInfo->GetPlatformCode(&code);
    std::printf("GetPlatformCode: %d\n", static_cast<int>(code));
    for (const CNamedPlatformQuery& query : kPlatformYesNoQueries) {
        BYTE answer = 0;
        (platformInfo->*query.m_query)(&answer);
        std::printf("%s: %s\n", query.m_name, answer != 0 ? "yes" : "no");
    }
    platformInfo->Release();
    return 0;
}
} // namespace

void AddPlatformCommand(CLI::App& app, CCommandAction* chosen) {
    CLI::App* command = app.add_subcommand(
        "platform", "print the platform information answers, one a line, in slot order");
    SetCommandAction(*command, chosen, PrintPlatformAnswers);
}

} // namespace qaxutils
