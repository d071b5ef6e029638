// qaxutil uninstall: the profile-driven operations, reached only through the loaded module's
// entry points and the helper's interface slots.
#include "commands.h"
#include "module_command_line.h"
#include "status_text.h"

#include <cstdio>
#include <optional>
#include <qaxutils/qaxutils.h>
#include <string>

namespace qaxutils {
namespace {
int PrintUninstallUsage() {
    std::fputs("usage: qaxutil [--module PATH] uninstall --profile FILE (--msi | --registered)\n",
               stderr);
    return 2;
}

struct CUninstallWords {
    std::string m_profile;
    bool m_registered = false;
};

// --profile FILE once and exactly one of --msi and --registered, in any order.
std::optional<CUninstallWords> ParseUninstallWords(const CommandArgs& words) {
    std::optional<std::string> profile;
    std::optional<bool> registered;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "--profile" && !profile && i + 1 < words.size()) {
            profile = std::string(words[++i]);
        } else if ((words[i] == "--msi" || words[i] == "--registered") && !registered) {
            registered = words[i] == "--registered";
        } else {
            return std::nullopt;
        }
    }
    if (!profile || !registered) {
        return std::nullopt;
    }
    return CUninstallWords{*profile, *registered};
}
} // namespace

int RunUninstallCommand(const CommandArgs& args) {
    const CModuleCommandLine commandLine = SplitModuleOption(args);
    const std::optional<CUninstallWords> words = ParseUninstallWords(commandLine.m_words);
    if (!words) {
        return PrintUninstallUsage();
    }
    const auto host = LoadModuleOrReport(commandLine);
    if (host == nullptr) {
        return 1;
    }
    HRESULT status = S_OK;
    const auto helper =
        host->CreateObject<IUninstallHelper>(CLSID_CUninstallHelper, IID_IUninstallHelper, status);
    if (helper != nullptr) {
        const char* file = words->m_profile.c_str();
        status = words->m_registered ? helper->LaunchRegisteredUninstallFromProfile(file, nullptr)
                                     : helper->LaunchMsiUninstallFromProfile(file, nullptr);
    }
    return ReportCommandStatus("uninstall", status);
}

} // namespace qaxutils
