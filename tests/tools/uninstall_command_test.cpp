#include "profile/encrypted_profile.h"
#include "profile/key/profile_key_setting.h"
#include "support/awaited_file.h"
#include "support/file_text.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
class UninstallCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The profile, written under the configured key text, registers "Demo" and passes "/x {A}".
        CEncryptedProfile profile;
        const LPCSTR keyText = GetProfileKeyText();
        ASSERT_EQ(profile.m_cipherHolder.SetKeyFromText(keyText, GetKeyTextBitCount(keyText)),
                  S_OK);
        for (const auto& [key, text] :
             {std::pair{"Caption", "Demo caption"}, std::pair{"Body", "Remove the demo?"},
              std::pair{"FailedLaunched", "Could not start."}, std::pair{"MSI", "/x {A}"},
              std::pair{"InstallShield", "Demo"}}) {
            ASSERT_EQ(profile.WriteString("Uninstall", key, text, m_profile.c_str()), 1);
        }
        WriteRecordingScript(m_folder.File("uninstall.sh"));
        WriteRecordingScript(m_folder.File("msiexec.exe"));
        std::ofstream(m_registry) << "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\"
                                     "CurrentVersion\\Uninstall\\Demo]\n\"UninstallString\"=\""
                                  << m_folder.File("uninstall.sh") << " --all\"\n";
    }

    // Appends its arguments to the log, then leaves the marker.
    void WriteRecordingScript(const std::string& path) const {
        std::ofstream(path) << "#!/bin/sh\necho \"$@\" >> '" << m_log << "' && touch '" << m_marker
                            << "'\n";
        chmod(path.c_str(), 0755);
    }

    // qaxutil uninstall with these words, on a terminal of its own where `typed` is typed.
    CTerminalRun Run(std::vector<std::string> words, const std::string& typed,
                     const char* profileKey = nullptr) const {
        words.insert(words.begin(), {"qaxutil", "uninstall"});
        return RunOnPseudoTerminal(
            [&] {
                setenv("QAXUTILS_REGISTRY", m_registry.c_str(), 1);
                setenv("QAXUTILS_SYSTEM_DIR", m_folder.Path().c_str(), 1);
                unsetenv("QAXUTILS_MESSAGEBOX_ANSWER");
                // Otherwise the key text that wrote the profile, inherited.
                if (profileKey != nullptr) {
                    setenv("QAXUTILS_PROFILE_KEY", profileKey, 1);
                }
                std::vector<char*> arguments;
                for (std::string& word : words) {
                    arguments.push_back(word.data());
                }
                arguments.push_back(nullptr);
                execv(QAXUTIL_PATH, arguments.data());
                return 127;
            },
            typed);
    }

    CTempDir m_folder;
    std::string m_profile = m_folder.File("uninstall.ini");
    std::string m_registry = m_folder.File("registry.reg");
    std::string m_log = m_folder.File("started.log");
    std::string m_marker = m_folder.File("started");
};

TEST_F(UninstallCommand, AsksOnTheTerminalAndStartsTheRegisteredUninstallerOnYes) {
    for (const char* answer : {"n\n", "y\n"}) {
        const CTerminalRun run = Run({"--profile", m_profile, "--registered"}, answer);
        EXPECT_EQ(run.m_exitCode, 0) << run.m_output;
        EXPECT_NE(run.m_output.find("Demo caption"), std::string::npos) << run.m_output;
        EXPECT_NE(run.m_output.find("Remove the demo?"), std::string::npos) << run.m_output;
    }
    // "n" came first: had it started anything, the log would hold two starts.
    ASSERT_TRUE(AwaitFile(m_marker));
    EXPECT_EQ(ReadFileText(m_log), "--all\n");
}

TEST_F(UninstallCommand, MsiStartsTheSystemInstallerWithTheProfilesArguments) {
    const CTerminalRun run = Run({"--msi", "--profile", m_profile}, "y\n");
    EXPECT_EQ(run.m_exitCode, 0) << run.m_output;
    ASSERT_TRUE(AwaitFile(m_marker));
    EXPECT_EQ(ReadFileText(m_log), "/x {A}\n");
}

TEST_F(UninstallCommand, FailuresAndUsageErrors) {
    // The profile names no registration of the registry.
    std::ofstream(m_registry) << "REGEDIT4\n";
    const CTerminalRun missing = Run({"--profile", m_profile, "--registered"}, "y\n");
    EXPECT_EQ(missing.m_exitCode, 1);
    EXPECT_NE(missing.m_output.find("qaxutil: uninstall: 0x80070002 (ERROR_FILE_NOT_FOUND)"),
              std::string::npos)
        << missing.m_output;

    // A profile key setting that is no key: a usage error that says so, no box, the key not
    // shown.
    const CTerminalRun badKey = Run({"--profile", m_profile, "--msi"}, "y\n", "not-a-key-text");
    EXPECT_EQ(badKey.m_exitCode, 2);
    EXPECT_NE(badKey.m_output.find(
                  "the profile key from QAXUTILS_PROFILE_KEY is not 32 to 64 hexadecimal digits"),
              std::string::npos)
        << badKey.m_output;
    EXPECT_EQ(badKey.m_output.find("Remove the demo?"), std::string::npos) << badKey.m_output;
    EXPECT_EQ(badKey.m_output.find("not-a-key-text"), std::string::npos) << badKey.m_output;

    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--profile", m_profile},
             {"--msi", "--registered", "--profile", m_profile},
             {"--profile", m_profile, "--profile", m_profile, "--msi"},
             {"--msi", "--profile"},
             {"--registered", m_profile}}) {
        const CTerminalRun usage = Run(words, "");
        EXPECT_EQ(usage.m_exitCode, 2) << words[0];
        EXPECT_NE(usage.m_output.find("usage:"), std::string::npos) << usage.m_output;
    }
    EXPECT_FALSE(std::filesystem::exists(m_marker));
}
} // namespace

} // namespace qaxutils
