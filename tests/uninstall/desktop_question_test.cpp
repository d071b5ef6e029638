// The uninstall question as a user on a desktop meets it: a real dialog on a virtual X server,
// answered by keys; the registered uninstaller starts only on "Yes".
#include "object/creatable.h"
#include "platform/control/control.h"
#include "support/awaited_file.h"
#include "support/dialog_call.h"
#include "support/temp_dir.h"
#include "support/virtual_display.h"
#include "uninstall/uninstall_helper.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
class DesktopQuestion : public ::testing::Test {
protected:
    void SetUp() override {
        control::ClearMessageBoxResponder();
        unsetenv("QAXUTILS_MESSAGEBOX_ANSWER");
        unsetenv("QAXUTILS_MESSAGEBOX_PROGRAM");
        ASSERT_TRUE(m_display.IsRunning());
        setenv("DISPLAY", m_display.Name().c_str(), 1);
        ASSERT_EQ(CreateInstance(&m_helper), S_OK);
        m_helper->AddRef();
    }
    void TearDown() override {
        m_helper->Release();
        control::ClearRegistry();
        unsetenv("DISPLAY");
    }

    // Registers `command` as the product's uninstaller and asks; `act` answers each dialog.
    HRESULT Launch(const std::string& command, const std::string& caption,
                   const std::function<void()>& act) {
        std::string escaped;
        for (const char c : command) {
            escaped += c == '\\' || c == '"' ? std::string{'\\', c} : std::string(1, c);
        }
        EXPECT_TRUE(control::LoadRegistryText(
            "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
            "Uninstall\\Product]\n\"UninstallString\"=\"" +
            escaped + "\"\n"));
        CDialogCall<HRESULT> call([&] {
            return m_helper->LaunchRegisteredUninstall(caption.c_str(), "Remove the demo product?",
                                                       "Product", "It could not be started.",
                                                       nullptr);
        });
        act();
        return call.Result();
    }

    CVirtualDisplay m_display;
    CUninstallHelper* m_helper = nullptr;
    CTempDir m_folder;
};

TEST_F(DesktopQuestion, EnterAnswersNoAndYesByItsKeyStartsTheUninstaller) {
    const std::string marker = m_folder.File("ran");
    const std::string script = m_folder.File("uninstall.sh");
    std::ofstream(script) << "#!/bin/sh\ntouch \"" << marker << "\"\n";
    chmod(script.c_str(), 0755);
    const std::string caption = "Remove <Demo> & \"Co\"";
    const auto pressing = [&caption](const char* keys) {
        return [&caption, keys] {
            const auto window = AwaitWindow(caption);
            ASSERT_TRUE(window);
            PressKeys(*window, keys);
        };
    };
    EXPECT_EQ(Launch(script, caption, pressing("Return")), S_OK);
    // "No" starts nothing: give a wrongly started program the time to leave its trace.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(Launch(script, caption, pressing("alt+y")), S_OK);
    EXPECT_TRUE(AwaitFile(marker));
}

TEST_F(DesktopQuestion, AFailedStartShowsTheFailureBoxWithOk) {
    std::vector<std::string> failureArgv;
    EXPECT_EQ(Launch(m_folder.File("missing-uninstaller"), "Demo",
                     [&] {
                         const auto question = AwaitWindow("Demo");
                         ASSERT_TRUE(question);
                         PressKeys(*question, "alt+y");
                         // The same caption, a new window: the failure box.
                         std::optional<std::string> failure;
                         for (int tries = 0; tries < 100; ++tries) {
                             failure = AwaitWindow("Demo");
                             if (failure && failure != question) {
                                 break;
                             }
                             std::this_thread::sleep_for(std::chrono::milliseconds(50));
                         }
                         ASSERT_TRUE(failure && failure != question);
                         failureArgv = ProcessStrings(WindowProcess(*failure), "cmdline");
                         PressKeys(*failure, "Return");
                     }),
              S_OK);
    const auto has = [&](const std::string& wanted) {
        return std::find(failureArgv.begin(), failureArgv.end(), wanted) != failureArgv.end();
    };
    EXPECT_TRUE(has("--text=It could not be started."));
    EXPECT_TRUE(has("--extra-button=OK"));
    EXPECT_TRUE(has("--icon-name=dialog-error"));
}
} // namespace

} // namespace qaxutils
