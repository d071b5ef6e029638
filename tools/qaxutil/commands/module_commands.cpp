// The module subcommands: classes, location, launch-registered, launch-msi, and uninstall (the
// profile-driven operations). They reach the library only through its entry points and
// interface slots.
#include "commands.h"
#include "entry_read_failure.h"
#include "module_command_line.h"
#include "platform/posix/kernel/utf_conversion.h"
#include "platform/posix/ui/message_box_settings.h"
#include "profile/buffers/profile_buffer.h"
#include "status_text.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <qaxutils/qaxutils.h>
#include <string>
#include <vector>

namespace qaxutils {

namespace {

std::string FormatClassId(const BYTE* id) {
    char text[40];
    std::snprintf(text, sizeof text,
                  "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", id[3],
                  id[2], id[1], id[0], id[5], id[4], id[7], id[6], id[8], id[9], id[10], id[11],
                  id[12], id[13], id[14], id[15]);
    return text;
}

std::string NarrowName(const BYTE* field) {
    std::u16string name = posix::Utf16FromBytes(
        {reinterpret_cast<const char*>(field), 2 * std::size_t{KELVO_CLASS_NAME_LENGTH}}, false);
    name.resize(std::min(name.find(u'\0'), name.size()));
    return posix::NarrowUtf16(name);
}

void ListClasses(const CModuleHost& host) {
    LONG size = 0;
    host.m_getClassIdArray(nullptr, &size);
    if (size <= 0) {
        return; // the module offers no classes
    }
    std::vector<BYTE> buffer(static_cast<std::size_t>(size));
    const LONG count = host.m_getClassIdArray(buffer.data(), &size);
    for (LONG i = 0; i < count; ++i) {
        const BYTE* record = KELVO_CLASS_LIST_RECORD(buffer.data(), i);
        WriteOutput(FormatClassId(record) + " " +
                    NarrowName(record + offsetof(KelvoClassRecord, name)) + "\n");
    }
}

void PrintLocation(const CModuleHost& host) {
    LONG length = 0;
    host.m_getLibraryLocation(nullptr, &length);
    std::vector<WCHAR> buffer;
    LONG got = 0;
    // A second round when the first length turned out too short for the path.
    for (int round = 0; round < 2 && got == 0; ++round) {
        buffer.assign(static_cast<std::size_t>(length), u'\0');
        got = host.m_getLibraryLocation(buffer.data(), &length);
    }
    if (got <= 0) {
        Fail("location: the module cannot tell where it lies");
    }
    WriteOutput(qaxutils::posix::NarrowUtf16(buffer.data()) + "\n");
}

// The texts of a launch: given on the command line, passed to the helper unchanged.
struct CLaunchTexts {
    std::string m_caption;
    std::string m_body;
    std::string m_failure;
    std::string m_name;                     // launch-registered: the registration
    std::optional<std::string> m_arguments; // launch-msi: the installer's arguments
};

// A question that no setting could answer is refused before anything is asked: the module
// would leave it unanswered and report that as done.
void CheckQuestionSettings() {
    const std::string fault = posix::FindMessageBoxSettingFault();
    if (!fault.empty()) {
        Fail(fault, EExitCode::Usage);
    }
}

// registered: the registered uninstaller, else msiexec.
void Launch(const CModuleHost& host, const char* command, bool registered,
            const CLaunchTexts& texts) {
    HRESULT status = S_OK;
    const auto helper =
        host.CreateObject<IUninstallHelper>(CLSID_CUninstallHelper, IID_IUninstallHelper, status);
    if (helper == nullptr) {
        CheckCommandStatus(command, status);
        return;
    }
    const char* caption = texts.m_caption.c_str();
    const char* body = texts.m_body.c_str();
    const char* failure = texts.m_failure.c_str();
    if (registered) {
        status = helper->LaunchRegisteredUninstall(caption, body, texts.m_name.c_str(), failure,
                                                   nullptr);
    } else {
        status = helper->LaunchMsiUninstall(
            caption, body, texts.m_arguments ? texts.m_arguments->c_str() : nullptr, failure,
            nullptr);
    }
    CheckCommandStatus(command, status);
}

struct CUninstallChoice {
    std::string m_profile;
    bool m_msi = false;
    bool m_registered = false;
};

// The module's operation reads its texts and its target from the profile's section Uninstall and
// goes on without any that it cannot read: read here first, a profile that does not hold them
// names its cause, and nothing is asked.
void CheckUninstallProfile(CEncryptedProfile& profile, const CUninstallChoice& choice) {
    constexpr char kSection[] = "Uninstall";
    const char* file = choice.m_profile.c_str();
    for (const char* key :
         {"Caption", "Body", "FailedLaunched", choice.m_registered ? "InstallShield" : "MSI"}) {
        BYTE* buffer = nullptr;
        DWORD count = 0;
        const BOOL read = CheckedProfileRead(
            [&] { return profile.ReadStruct(kSection, key, &buffer, file, &count); });
        const CByteArrayOwner owner(buffer);
        if (!read) {
            FailEntryNotRead(profile, choice.m_profile, kSection, key, false, 0, "; nothing asked");
        }
    }
}

// The module reads its key from its setting when it first needs one: given the key that the profile
// was checked under, it reads what was checked, and reads no key file or pipe a second time. The
// programs that it starts are given an environment without it.
void HandKeyToModule(const std::string& keyText) {
    if (::setenv("QAXUTILS_PROFILE_KEY", keyText.c_str(), 1) != 0 ||
        ::unsetenv("QAXUTILS_PROFILE_KEY_FILE") != 0) {
        Fail(std::string("cannot hand the key to the module (") + std::strerror(errno) + ")");
    }
}

void UninstallFromProfile(const CModuleHost& host, const CUninstallChoice& choice) {
    HRESULT status = S_OK;
    const auto helper =
        host.CreateObject<IUninstallHelper>(CLSID_CUninstallHelper, IID_IUninstallHelper, status);
    if (helper != nullptr) {
        const char* file = choice.m_profile.c_str();
        status = choice.m_registered ? helper->LaunchRegisteredUninstallFromProfile(file, nullptr)
                                     : helper->LaunchMsiUninstallFromProfile(file, nullptr);
    }
    CheckCommandStatus("uninstall", status);
}

// The command runs with the module loaded, or fails when it cannot be.
template <class Run>
CCommandAction WithModule(const std::string* modulePath, Run run) {
    return [modulePath, run] { run(*LoadModule(*modulePath)); };
}

void AddLaunchCommand(CLI::App& app, const std::string* modulePath, CCommandAction* chosen,
                      const char* name, bool registered, const char* description) {
    CLI::App* command = app.add_subcommand(name, description);
    auto texts = std::make_shared<CLaunchTexts>();
    command->add_option("--caption", texts->m_caption, "the question's caption")->required();
    command->add_option("--body", texts->m_body, "the question")->required();
    command->add_option("--failure", texts->m_failure, "the text shown when the start fails")
        ->required();
    if (registered) {
        command->add_option("--name", texts->m_name, "the product's registration name")->required();
    } else {
        command->add_option("--args", texts->m_arguments, "the installer's arguments");
    }
    const CCommandAction run =
        WithModule(modulePath, [name, registered, texts](const CModuleHost& host) {
            Launch(host, name, registered, *texts);
        });
    SetCommandAction(*command, chosen, [run] {
        CheckQuestionSettings();
        run();
    });
}
} // namespace

void AddModuleCommands(CLI::App& app, const std::string* modulePath,
                       const std::shared_ptr<CProfileGroupOptions>& options,
                       CCommandAction* chosen) {
    CLI::App* classes = app.add_subcommand("classes", "one line per class: {CLASS-ID} name");
    SetCommandAction(*classes, chosen, WithModule(modulePath, ListClasses));
    CLI::App* location = app.add_subcommand("location", "the library's full path");
    SetCommandAction(*location, chosen, WithModule(modulePath, PrintLocation));
    AddLaunchCommand(app, modulePath, chosen, "launch-registered", true,
                     "ask, then start the product's registered uninstaller");
    AddLaunchCommand(app, modulePath, chosen, "launch-msi", false,
                     "ask, then start msiexec.exe from the system directory");

    CLI::App* uninstall = app.add_subcommand(
        "uninstall", "ask and start the uninstaller as the profile's section Uninstall says");
    auto choice = std::make_shared<CUninstallChoice>();
    uninstall->add_option("--profile", choice->m_profile, "the encrypted profile")->required();
    CLI::Option* msi = uninstall->add_flag("--msi", choice->m_msi, "start msiexec.exe (MSI)");
    CLI::Option* registered = uninstall->add_flag(
        "--registered", choice->m_registered, "start the registered uninstaller (InstallShield)");
    msi->excludes(registered);
    registered->excludes(msi);
    options->m_keyCommands.push_back(uninstall);
    const CCommandAction run = WithModule(
        modulePath, [choice](const CModuleHost& host) { UninstallFromProfile(host, *choice); });
    SetCommandAction(*uninstall, chosen, [choice, options, run] {
        if (!choice->m_msi && !choice->m_registered) {
            FailUsage("one of --msi and --registered is needed");
        }
        CheckQuestionSettings();
        CEncryptedProfile profile;
        const std::string keyText = KeyProfile(profile, options->m_key);
        CheckUninstallProfile(profile, *choice);
        HandKeyToModule(keyText);
        run();
    });
}

} // namespace qaxutils
