#include "support/awaited_file.h"
#include "support/file_text.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
struct CToolRun {
    int m_exitCode;
    std::string m_out;
    std::string m_err;
};

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

class ModuleCommands : public ::testing::Test {
protected:
    // Runs the tool in a session of its own, so it has no terminal to ask on.
    CToolRun Run(const std::vector<std::string>& words, const std::string& environment = "") {
        std::string command = environment + " setsid -w " + Quoted(QAXUTIL_PATH);
        for (const std::string& word : words) {
            command += " " + Quoted(word);
        }
        const std::string out = m_folder.File("out");
        const std::string err = m_folder.File("err");
        const int status =
            std::system((command + " >" + out + " 2>" + err + " </dev/null").c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileText(out), ReadFileText(err)};
    }

    // Appends its arguments to the log, then leaves the marker.
    void WriteRecordingScript(const std::string& path) const {
        std::ofstream(path) << "#!/bin/sh\necho \"$@\" >> " << Quoted(m_log) << " && touch "
                            << Quoted(m_marker) << "\n";
        chmod(path.c_str(), 0755);
    }

    // A registry whose "Demo" registration starts the recording script.
    std::string WriteRegistry() {
        const std::string script = m_folder.File("uninstall.sh");
        WriteRecordingScript(script);
        const std::string registry = m_folder.File("registry.reg");
        std::ofstream(registry) << "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\"
                                   "CurrentVersion\\Uninstall\\Demo]\n\"UninstallString\"=\""
                                << script << " --all\"\n";
        return registry;
    }

    CTempDir m_folder;
    std::string m_log = m_folder.File("started.log");
    std::string m_marker = m_folder.File("started");
};

const std::vector<std::string> kTexts = {"--caption", "C", "--body", "B", "--failure", "F"};

std::vector<std::string> Words(std::vector<std::string> head, std::vector<std::string> tail = {}) {
    head.insert(head.end(), kTexts.begin(), kTexts.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(ModuleCommands, ListsTheClassesAndTheLocation) {
    const CToolRun classes = Run({"classes"});
    EXPECT_EQ(classes.m_exitCode, 0) << classes.m_err;
    EXPECT_EQ(classes.m_out,
              "{48474E83-70ED-4108-8256-46362ECC34F2} QAXTREN.CLSID_CUninstallHelper.1\n");
    char expected[PATH_MAX];
    ASSERT_NE(realpath(QAXUTILS_MODULE_PATH, expected), nullptr);
    const CToolRun location = Run({"--module", QAXUTILS_MODULE_PATH, "location"});
    EXPECT_EQ(location.m_exitCode, 0) << location.m_err;
    EXPECT_EQ(location.m_out, std::string(expected) + "\n");
}

TEST_F(ModuleCommands, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"classes", "extra"},
        {"location", "--caption"},
        Words({"launch-registered"}),             // no --name
        Words({"launch-registered"}, {"--name"}), // --name without its value
        Words({"launch-registered"}, {"--name", "N", "--name", "M"}),
        Words({"launch-msi"}, {"--name", "N"}), // --name belongs to the other
        {"launch-msi", "--caption", "C"},
        {"--module"},
    };
    for (const auto& words : cases) {
        const CToolRun run = Run(words);
        EXPECT_EQ(run.m_exitCode, 2) << words[0] << " " << (words.size() > 1 ? words[1] : "");
        EXPECT_NE(run.m_err.find("usage:"), std::string::npos) << run.m_err;
    }
}

TEST_F(ModuleCommands, FailuresGiveTheStatusWithItsName) {
    const CToolRun missing = Run(Words({"launch-registered"}, {"--name", "Nothing"}),
                                 "QAXUTILS_REGISTRY=" + Quoted(WriteRegistry()));
    EXPECT_EQ(missing.m_exitCode, 1);
    EXPECT_EQ(missing.m_err, "qaxutil: launch-registered: 0x80070002 (ERROR_FILE_NOT_FOUND)\n");

    const std::string broken = m_folder.File("broken.reg");
    std::ofstream(broken) << "REGEDIT4\n[HKLM\\Software]\n\"v\"=dword:xyz\n";
    const CToolRun malformed = Run(Words({"launch-registered"}, {"--name", "Demo"}),
                                   "QAXUTILS_REGISTRY=" + Quoted(broken));
    EXPECT_EQ(malformed.m_exitCode, 1);
    EXPECT_NE(malformed.m_err.find("broken.reg is malformed (line 3: a dword needs"),
              std::string::npos)
        << malformed.m_err;
    EXPECT_NE(malformed.m_err.find("0x800703F1 (ERROR_BADDB)"), std::string::npos)
        << malformed.m_err;

    const CToolRun noModule = Run({"--module", m_folder.File("none.so"), "classes"});
    EXPECT_EQ(noModule.m_exitCode, 1);
    EXPECT_NE(noModule.m_err.find("cannot load the module"), std::string::npos) << noModule.m_err;
}

TEST_F(ModuleCommands, WithoutATerminalNothingIsStarted) {
    const std::string registry = "QAXUTILS_REGISTRY=" + Quoted(WriteRegistry());
    const CToolRun unanswered = Run(Words({"launch-registered"}, {"--name", "Demo"}), registry);
    EXPECT_EQ(unanswered.m_exitCode, 0) << unanswered.m_err;
    // A run answered by the setting starts the uninstaller; the log then holds its start alone.
    const CToolRun answered = Run(Words({"launch-registered"}, {"--name", "Demo"}),
                                  registry + " QAXUTILS_MESSAGEBOX_ANSWER=yes");
    EXPECT_EQ(answered.m_exitCode, 0) << answered.m_err;
    ASSERT_TRUE(AwaitFile(m_marker));
    EXPECT_EQ(ReadFileText(m_log), "--all\n");
}

TEST_F(ModuleCommands, LaunchRegisteredAsksOnTheTerminal) {
    const std::string registry = WriteRegistry();
    for (const char* answer : {"n\n", "y\n"}) {
        const CTerminalRun run = RunOnPseudoTerminal(
            [&] {
                setenv("QAXUTILS_REGISTRY", registry.c_str(), 1);
                unsetenv("QAXUTILS_MESSAGEBOX_ANSWER");
                execl(QAXUTIL_PATH, "qaxutil", "launch-registered", "--caption", "Demo caption",
                      "--body", "Remove the demo?", "--failure", "Could not start.", "--name",
                      "demo", nullptr);
                return 127;
            },
            answer);
        EXPECT_EQ(run.m_exitCode, 0) << run.m_output;
        EXPECT_NE(run.m_output.find("Remove the demo?"), std::string::npos) << run.m_output;
    }
    // "n" came first: had it started anything, the log would hold two starts.
    ASSERT_TRUE(AwaitFile(m_marker));
    EXPECT_EQ(ReadFileText(m_log), "--all\n");
}

TEST_F(ModuleCommands, LaunchMsiStartsTheSystemInstallerWithTheArguments) {
    const CTempDir system;
    WriteRecordingScript(system.File("msiexec.exe"));
    const CToolRun run =
        Run(Words({"launch-msi"}, {"--args", "/x {GUID} /qn"}),
            "QAXUTILS_MESSAGEBOX_ANSWER=yes QAXUTILS_SYSTEM_DIR=" + Quoted(system.Path().string()));
    EXPECT_EQ(run.m_exitCode, 0) << run.m_err;
    ASSERT_TRUE(AwaitFile(m_marker));
    EXPECT_EQ(ReadFileText(m_log), "/x {GUID} /qn\n");
}
} // namespace

} // namespace qaxutils
