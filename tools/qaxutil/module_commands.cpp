// The module subcommands: classes, location, launch-registered, launch-msi. They reach the
// library only through its entry points and interface slots.
#include "commands.h"
#include "module_command_line.h"
#include "platform/posix/kernel/utf_conversion.h"
#include "status_text.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <qaxutils/qaxutils.h>
#include <string>
#include <vector>

namespace qaxutils {
namespace {
constexpr LONG kHeaderSize = KELVO_CLASS_LIST_HEADER_SIZE;
constexpr LONG kRecordSize = KELVO_CLASS_RECORD_SIZE;
constexpr std::size_t kNameCharacters = KELVO_CLASS_NAME_LENGTH;

int PrintModuleUsage() {
    std::fputs(
        "usage: qaxutil [--module PATH] classes\n"
        "       qaxutil [--module PATH] location\n"
        "       qaxutil [--module PATH] launch-registered --caption TEXT --body TEXT "
        "--failure TEXT --name NAME\n"
        "       qaxutil [--module PATH] launch-msi --caption TEXT --body TEXT --failure TEXT "
        "[--args TEXT]\n",
        stderr);
    return 2;
}

// "--name value" pairs, each name at most once and from `allowed`; nothing on a usage error.
std::optional<std::map<std::string, std::string>>
ParseOptions(const CommandArgs& words, std::initializer_list<std::string_view> allowed) {
    std::map<std::string, std::string> options;
    for (std::size_t i = 1; i < words.size(); i += 2) {
        const std::string name(words[i]);
        if (i + 1 >= words.size() ||
            std::find(allowed.begin(), allowed.end(), name) == allowed.end() ||
            !options.emplace(name, std::string(words[i + 1])).second) {
            return std::nullopt;
        }
    }
    return options;
}

std::string FormatClassId(const BYTE* id) {
    char text[40];
    std::snprintf(text, sizeof text,
                  "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", id[3],
                  id[2], id[1], id[0], id[5], id[4], id[7], id[6], id[8], id[9], id[10], id[11],
                  id[12], id[13], id[14], id[15]);
    return text;
}

std::string NarrowName(const BYTE* field) {
    std::u16string name;
    for (std::size_t c = 0; c < kNameCharacters; ++c) {
        const auto unit = static_cast<char16_t>(field[2 * c] | (field[2 * c + 1] << 8));
        if (unit == u'\0') {
            break;
        }
        name.push_back(unit);
    }
    return qaxutils::posix::NarrowUtf16(name);
}

int ListClasses(const CModuleHost& host) {
    LONG size = 0;
    host.m_getClassIdArray(nullptr, &size);
    if (size <= 0) {
        return 0; // the module offers no classes
    }
    std::vector<BYTE> buffer(static_cast<std::size_t>(size));
    const LONG count = host.m_getClassIdArray(buffer.data(), &size);
    for (LONG i = 0; i < count; ++i) {
        const BYTE* record = buffer.data() + kHeaderSize + kRecordSize * i;
        std::printf("%s %s\n", FormatClassId(record).c_str(), NarrowName(record + 16).c_str());
    }
    return 0;
}

int PrintLocation(const CModuleHost& host) {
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
        std::fputs("qaxutil: location: the module cannot tell where it lies\n", stderr);
        return 1;
    }
    std::printf("%s\n", qaxutils::posix::NarrowUtf16(buffer.data()).c_str());
    return 0;
}

int Launch(const CModuleHost& host, const CommandArgs& words) {
    const bool registered = words[0] == "launch-registered";
    const auto options = registered
                             ? ParseOptions(words, {"--caption", "--body", "--failure", "--name"})
                             : ParseOptions(words, {"--caption", "--body", "--failure", "--args"});
    if (!options || !options->contains("--caption") || !options->contains("--body") ||
        !options->contains("--failure") || (registered && !options->contains("--name"))) {
        return PrintModuleUsage();
    }
    HRESULT status = S_OK;
    const auto helper =
        host.CreateObject<IUninstallHelper>(CLSID_CUninstallHelper, IID_IUninstallHelper, status);
    if (helper == nullptr) {
        return ReportCommandStatus(words[0], status);
    }
    const char* caption = options->at("--caption").c_str();
    const char* body = options->at("--body").c_str();
    const char* failure = options->at("--failure").c_str();
    if (registered) {
        status = helper->LaunchRegisteredUninstall(caption, body, options->at("--name").c_str(),
                                                   failure, nullptr);
    } else {
        const auto arguments = options->find("--args");
        status = helper->LaunchMsiUninstall(
            caption, body, arguments != options->end() ? arguments->second.c_str() : nullptr,
            failure, nullptr);
    }
    return ReportCommandStatus(words[0], status);
}
} // namespace

int RunModuleCommand(const CommandArgs& args) {
    const CModuleCommandLine commandLine = SplitModuleOption(args);
    const CommandArgs& words = commandLine.m_words;
    if (words.empty()) {
        return PrintModuleUsage();
    }
    const bool isList = words[0] == "classes" || words[0] == "location";
    if (isList && words.size() != 1) {
        return PrintModuleUsage();
    }
    if (!isList && words[0] != "launch-registered" && words[0] != "launch-msi") {
        return PrintModuleUsage();
    }
    const auto host = LoadModuleOrReport(commandLine);
    if (host == nullptr) {
        return 1;
    }
    if (words[0] == "classes") {
        return ListClasses(*host);
    }
    if (words[0] == "location") {
        return PrintLocation(*host);
    }
    return Launch(*host, words);
}

} // namespace qaxutils
