// MessageBoxA as a real dialog on a virtual X server of the test's own: found by its title and
// answered by keys, as a user would.
#include "platform/control/control.h"
#include "platform/win32.h"
#include "support/dialog_call.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"
#include "support/virtual_display.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
bool Holds(const std::vector<std::string>& strings, const std::string& wanted) {
    return std::find(strings.begin(), strings.end(), wanted) != strings.end();
}

std::string Joined(const std::vector<std::string>& strings) {
    std::string joined;
    for (const std::string& each : strings) {
        joined += "[" + each + "] ";
    }
    return joined;
}

// Each test gets an X server of its own, since the display is a member of the fixture. SetUp
// removes the responder, the message box variables and WAYLAND_DISPLAY, so that nothing left over
// from the environment takes part and the virtual display is the one in use.
class DesktopDialog : public ::testing::Test {
protected:
    void SetUp() override {
        control::ClearMessageBoxResponder();
        for (const char* name :
             {"QAXUTILS_MESSAGEBOX_ANSWER", "QAXUTILS_MESSAGEBOX_PROGRAM", "WAYLAND_DISPLAY"}) {
            unsetenv(name);
        }
        ASSERT_TRUE(m_display.IsRunning());
        setenv("DISPLAY", m_display.Name().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("DISPLAY");
        unsetenv("QAXUTILS_MESSAGEBOX_PROGRAM");
    }

    // Shows the box, waits for its window, acts on it and gives the answer.
    static int Answer(UINT style, const std::function<void(const std::string&)>& act,
                      const std::string& caption = "Demo caption") {
        // MessageBoxA blocks until the box is answered, so it runs apart while this code finds the
        // window. The lambda copies style and caption and thus does not depend on the caller's
        // strings.
        CDialogCall<int> call(
            [=] { return MessageBoxA(nullptr, "Remove the product?", caption.c_str(), style); });
        const auto window = AwaitWindow(caption);
        // Not a fatal assertion: those need a function returning void, and the call's result still
        // has to be collected.
        EXPECT_TRUE(window) << "no window titled \"" << caption << "\"";
        if (window) {
            act(*window);
        }
        return call.Result();
    }

    CVirtualDisplay m_display;
};

TEST_F(DesktopDialog, ShowsTheTextsLiterallyInAProgramOfItsOwn) {
    // Markup, an entity, quotes and a backslash followed by n must reach the dialog program
    // unchanged, next to a real tab and line break.
    const std::string caption = "Remove <b>\"Demo\"</b> & 'co' \\n now";
    const std::string text = "Body <i>x</i> &amp; \"q\" \\n\tend\nsecond line";
    setenv("QAXUTILS_PROFILE_KEY", "00112233445566778899AABBCCDDEEFF", 1);
    const CTempDir folder;
    const std::string held = folder.File("held-open");
    const int heldFd = open(held.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(heldFd, 0);
    CDialogCall<int> call([&] {
        return MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_YESNO | MB_DEFBUTTON2);
    });
    const auto window = AwaitWindow(caption); // the title compared exactly
    // Removed only once the window is up: the variable has to be set while the dialog program is
    // started, or its absence there would prove nothing.
    unsetenv("QAXUTILS_PROFILE_KEY");
    ASSERT_TRUE(window);
    const pid_t dialog = WindowProcess(*window);
    ASSERT_GT(dialog, 0);
    const std::vector<std::string> argv = ProcessStrings(dialog, "cmdline");
    EXPECT_TRUE(Holds(argv, "--no-markup")) << Joined(argv);
    EXPECT_TRUE(Holds(argv, "--text=" + text)) << Joined(argv);
    for (const std::string& variable : ProcessStrings(dialog, "environ")) {
        EXPECT_FALSE(variable.starts_with("QAXUTILS_PROFILE_KEY=")) << variable;
    }
    // Our own child, holding none of our descriptors.
    std::ifstream status("/proc/" + std::to_string(dialog) + "/status");
    std::string line;
    while (std::getline(status, line) && !line.starts_with("PPid:")) {
    }
    EXPECT_EQ(std::strtol(line.c_str() + 5, nullptr, 10), getpid()) << line;
    // Its input and error output go nowhere, its output to us; of the files the caller holds
    // open (this one without close-on-exec) it gets none.
    const auto descriptor = [dialog](int fd) {
        std::error_code error;
        return std::filesystem::read_symlink(
                   "/proc/" + std::to_string(dialog) + "/fd/" + std::to_string(fd), error)
            .string();
    };
    EXPECT_EQ(descriptor(0), "/dev/null");
    EXPECT_TRUE(descriptor(1).starts_with("pipe:")) << descriptor(1);
    EXPECT_EQ(descriptor(2), "/dev/null");
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(dialog) + "/fd")) {
        const std::string target = descriptor(std::stoi(entry.path().filename().string()));
        EXPECT_NE(target, std::filesystem::canonical(held).string()) << entry.path();
    }
    // The dialog has to stay open until here, as its /proc entries vanish when it ends.
    PressKeys(*window, "Return");
    EXPECT_EQ(call.Result(), IDNO); // the default button
    close(heldFd);
}

TEST_F(DesktopDialog, KeysChooseAsOnWindows) {
    struct Case {
        UINT style;
        const char* keys;
        int button;
    };
    // Escape gives Cancel where there is such a button, No in a Yes/No box and OK in a box with OK
    // alone. MB_OK is 0, so MB_ICONERROR by itself means a single OK button.
    const Case cases[] = {
        {MB_YESNO | MB_DEFBUTTON2, "Return", IDNO},
        {MB_YESNO | MB_DEFBUTTON2, "alt+y", IDYES},
        {MB_YESNO | MB_DEFBUTTON2, "alt+n", IDNO},
        {MB_YESNO | MB_DEFBUTTON2, "Escape", IDNO},
        {MB_YESNO, "Return", IDYES},
        {MB_OKCANCEL, "Escape", IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, "Return", IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONWARNING, "alt+n", IDNO},
        {MB_ICONERROR, "Return", IDOK},
        {MB_ICONERROR, "Escape", IDOK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Answer(c.style, [&](const std::string& window) { PressKeys(window, c.keys); }),
                  c.button)
            << "style " << c.style << ", keys " << c.keys;
    }
}

TEST_F(DesktopDialog, ADestroyedOrKilledDialogGivesTheSafeAnswerAndLeavesNoZombie) {
    struct Case {
        const char* how;
        UINT style;
        int button;
    };
    const Case cases[] = {
        // Destroying zenity's window ends it with 0, which must not read as "Yes".
        {"destroy", MB_YESNO, IDNO},
        {"kill", MB_YESNO, IDNO},
        {"kill", MB_OKCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        pid_t dialog = 0;
        const int answer = Answer(c.style, [&](const std::string& window) {
            // The process is looked up before the window goes, since afterwards the window can no
            // longer lead to it.
            dialog = WindowProcess(window);
            if (std::string(c.how) == "destroy") {
                RunTool({"xdotool", "windowclose", window});
            } else {
                kill(dialog, SIGTERM);
            }
        });
        EXPECT_EQ(answer, c.button) << c.how;
        ASSERT_GT(dialog, 0);
        // -1 means that there is no such child any more; 0 would mean it still runs, and its own
        // id that it had ended but nobody had waited for it.
        EXPECT_EQ(waitpid(dialog, nullptr, WNOHANG), -1) << "the dialog was not waited for";
        EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(dialog))) << c.how;
    }
}

TEST_F(DesktopDialog, LeavesTheHostsOtherChildrenAndItsSigchldDispositionAlone) {
    int hold[2];
    ASSERT_EQ(pipe(hold), 0);
    const pid_t other = fork(); // a child of the host that ends as soon as it may
    if (other == 0) {
        // The child closes its copy of the write end, or its read would never see the end of the
        // pipe. Once the parent's copy is closed too, read gives 0 and the child exits with status
        // 0.
        close(hold[1]);
        char byte = 0;
        _exit(read(hold[0], &byte, 1) >= 0 ? 0 : 1);
    }
    close(hold[0]);
    close(hold[1]); // lets it end: a zombie that only the host may reap
    // SIG_DFL comes first because that round also collects the other child. Under SIG_IGN the
    // kernel discards the exit status of children that end, and the box must still give IDYES.
    for (const auto disposition : {SIG_DFL, SIG_IGN}) {
        struct sigaction set {};
        set.sa_handler = disposition;
        sigaction(SIGCHLD, &set, nullptr);
        EXPECT_EQ(Answer(MB_YESNO, [](const std::string& window) { PressKeys(window, "alt+y"); }),
                  IDYES);
        struct sigaction now {};
        sigaction(SIGCHLD, nullptr, &now);
        EXPECT_EQ(now.sa_handler, disposition);
        if (disposition == SIG_DFL) {
            int status = 0;
            // waitpid can give this id only if nothing else has waited for the child before; a
            // message box that waited for just any child could have taken it.
            EXPECT_EQ(waitpid(other, &status, 0), other) << "the host's child was reaped";
        }
    }
    // The last round leaves SIG_IGN behind, which would affect the children of later tests.
    signal(SIGCHLD, SIG_DFL);
}

TEST_F(DesktopDialog, TheOwnerWindowMakesItTransient) {
    std::string root = RunTool({"xwininfo", "-root"}).m_output;
    // The id is taken from behind the 11 characters of "Window id: "; strtoul reads the
    // hexadecimal number and stops at the blank after it.
    root = root.substr(root.find("Window id: ") + 11);
    const auto owner = std::strtoul(root.c_str(), nullptr, 16);
    CDialogCall<int> call(
        [owner] { return MessageBoxA(reinterpret_cast<HWND>(owner), "t", "Owned", MB_OK); });
    const auto window = AwaitWindow("Owned");
    ASSERT_TRUE(window);
    const std::string transient = RunTool({"xprop", "-id", *window, "WM_TRANSIENT_FOR"}).m_output;
    EXPECT_NE(transient.find(root.substr(0, root.find(' '))), std::string::npos) << transient;
    PressKeys(*window, "Return");
    EXPECT_EQ(call.Result(), IDOK);
}

TEST_F(DesktopDialog, YadShowsTheBoxWhenChosen) {
    setenv("QAXUTILS_MESSAGEBOX_PROGRAM", "yad", 1);
    const std::string caption = "Yad <b>&</b> \\ caption";
    const std::string text = "a \\n stays";
    CDialogCall<int> call([&] {
        return MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_YESNO | MB_DEFBUTTON2);
    });
    const auto window = AwaitWindow(caption);
    ASSERT_TRUE(window);
    const std::vector<std::string> argv = ProcessStrings(WindowProcess(*window), "cmdline");
    // yad gets the backslash doubled: the text has one before the n and the argument has two,
    // whereas zenity is given the text unchanged.
    EXPECT_TRUE(Holds(argv, "--text=a \\\\n stays")) << Joined(argv);
    PressKeys(*window, "Return");
    EXPECT_EQ(call.Result(), IDNO);
    EXPECT_EQ(Answer(MB_YESNO | MB_DEFBUTTON2,
                     [](const std::string& shown) { PressKeys(shown, "alt+y"); }),
              IDYES);
}

// A dialog program may start a helper that outlives it with its output (a session bus, say): the
// answer is the program's, given when it ends.
TEST_F(DesktopDialog, TheCallReturnsWhenTheDialogProgramEndsEvenIfItsHelperHoldsItsOutput) {
    const CTempDir folder;
    const std::string program = folder.File("zenity");
    const std::string helper = folder.File("helper.pid");
    // The script answers a version query at once. Otherwise it starts a sleep that inherits its
    // output, notes the sleep's process id in helper.pid, prints _Yes and ends, so the output
    // stays open for up to 60 seconds after the program is gone.
    std::ofstream(program) << "#!/bin/sh\n"
                              "[ \"$1\" = --version ] && { echo 3.44.0; exit 0; }\n"
                              "sleep 60 & echo $! >'"
                           << helper
                           << "'\n"
                              "echo _Yes\n";
    chmod(program.c_str(), 0755);
    setenv("QAXUTILS_MESSAGEBOX_PROGRAM", program.c_str(), 1);
    auto call = std::async(std::launch::async,
                           [] { return MessageBoxA(nullptr, "t", "Helper", MB_YESNO); });
    // 10 seconds are well below the helper's 60, so a call that waits for the output to close
    // shows up as a timeout.
    const bool returned = call.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    pid_t helperPid = 0;
    std::ifstream(helper) >> helperPid;
    // The helper goes before the assertion below: the future of std::async waits for its task when
    // destroyed, so a stuck call would hold up the failing test too. The check also keeps a pid of
    // 0, left when the file gives no number, from signalling the whole process group.
    if (helperPid > 0) {
        kill(helperPid, SIGKILL);
    }
    ASSERT_TRUE(returned) << "the call waited for the dialog program's helper";
    EXPECT_EQ(call.get(), IDYES);
}

TEST_F(DesktopDialog, AskOnTheTerminalWhenNoDialogProgramCanShowIt) {
    const CTempDir folder;
    const std::string failing = folder.File("failing");
    std::filesystem::create_directory(failing);
    // A dialog program that cannot open the display answers 1, as zenity does then.
    std::ofstream(failing + "/zenity") << "#!/bin/sh\nexit 1\n";
    chmod((failing + "/zenity").c_str(), 0755);
    struct Case {
        std::string path;
        const char* program;
    };
    const Case cases[] = {
        {folder.Path().string(), nullptr},        // none on PATH
        {failing, nullptr},                       // one that cannot open the display
        {std::getenv("PATH"), "terminal"},        // chosen
        {std::getenv("PATH"), "/nowhere/zenity"}, // chosen, and missing
    };
    const std::string searchPath = std::getenv("PATH");
    for (const Case& c : cases) {
        // The lambda's answer comes back as the exit code of the run, and "y" with a line break is
        // the input given at the terminal.
        const CTerminalRun run = RunOnPseudoTerminal(
            [&] {
                setenv("PATH", c.path.c_str(), 1);
                if (c.program != nullptr) {
                    setenv("QAXUTILS_MESSAGEBOX_PROGRAM", c.program, 1);
                }
                return MessageBoxA(nullptr, "Remove the product?", "Demo caption", MB_YESNO);
            },
            "y\n");
        EXPECT_EQ(run.m_exitCode, IDYES) << c.path << "\n" << run.m_output;
        // The caption in the terminal's output shows that the question was asked there and not in
        // a window.
        EXPECT_NE(run.m_output.find("== Demo caption =="), std::string::npos) << run.m_output;
    }
}
} // namespace

} // namespace qaxutils
