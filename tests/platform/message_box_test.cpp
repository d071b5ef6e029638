/*
 * Drives MessageBoxA through its ways of getting an answer and checks both the returned button and
 * the text shown. Terminal tests make the call on a pseudo terminal and get the lambda's result
 * back as an exit code, so they compare button ids or small status numbers there. The fixture
 * first removes the responder and the settings that would otherwise decide the answer. Unattended
 * answers and the responder are tested in the test process itself. Where no button is chosen the
 * expected result is 0, which is no button's id.
 */
#include "platform/control/control.h"
#include "platform/win32.h"
#include "support/child_process.h"
#include "support/pseudo_terminal.h"

#include <algorithm>
#include <cstdlib>
#include <sys/time.h>
#include <thread>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
class MessageBox : public ::testing::Test {
protected:
    // The responder and the environment belong to the whole process, so whatever an earlier test
    // left behind must go before each test.
    void SetUp() override {
        qaxutils::control::ClearMessageBoxResponder();
        // The terminal's box: no desktop dialog, whatever the session running the tests has.
        for (const char* name : {"QAXUTILS_MESSAGEBOX_ANSWER", "QAXUTILS_MESSAGEBOX_PROGRAM",
                                 "DISPLAY", "WAYLAND_DISPLAY"}) {
            unsetenv(name);
        }
    }
    // Tests set this variable in the test process itself; left in place, it would answer boxes in
    // later tests outside this fixture.
    void TearDown() override { unsetenv("QAXUTILS_MESSAGEBOX_ANSWER"); }
};

TEST_F(MessageBox, AsksOnTheTerminalAndReadsTheAnswer) {
    struct Case {
        UINT style;
        std::string typed;
        int button;
    };
    // Typed answers may be in any case, as "YES" shows, unlike the names in the setting.
    // MB_ICONERROR carries no button bits, which means a lone OK button. The byte 0x04 is Ctrl-D,
    // which the terminal turns into end of input, so the box returns 0 instead of asking forever.
    const Case cases[] = {
        {MB_YESNO | MB_DEFBUTTON2, "y\n", IDYES},
        {MB_YESNO | MB_DEFBUTTON2, "n\n", IDNO},
        {MB_YESNO | MB_DEFBUTTON2, "\n", IDNO}, // Enter takes the default button
        {MB_YESNO, "\n", IDYES},
        {MB_YESNO | MB_DEFBUTTON2, "maybe\nYES\n", IDYES}, // asked again after a wrong answer
        {MB_ICONERROR, "\n", IDOK},
        {MB_YESNO | MB_DEFBUTTON2, "\x04", 0}, // end of input without an answer
    };
    for (const Case& c : cases) {
        const CTerminalRun run = RunOnPseudoTerminal(
            [&] { return MessageBoxA(nullptr, "Remove the product?", "Demo caption", c.style); },
            c.typed);
        EXPECT_EQ(run.m_exitCode, c.button) << "typed \"" << c.typed << "\"\n" << run.m_output;
        EXPECT_NE(run.m_output.find("Demo caption"), std::string::npos) << run.m_output;
        EXPECT_NE(run.m_output.find("Remove the product?"), std::string::npos) << run.m_output;
    }
}

// A host's signal handler installed without SA_RESTART interrupts the terminal's read and write
// again and again while the user thinks: the box still waits for the answer.
TEST_F(MessageBox, ASignalWhileTheTerminalWaitsIsNoAnswer) {
    const CTerminalRun run = RunOnPseudoTerminal(
        [] {
            // Zeroed flags leave SA_RESTART out, so a blocked read fails with EINTR. The empty
            // handler is still needed, because the default action of SIGALRM ends the process.
            struct sigaction tick {};
            tick.sa_handler = [](int) {};
            sigaction(SIGALRM, &tick, nullptr);
            // The interval and the first delay are both 2000 microseconds, so 300 ms has room for
            // about 150 ticks.
            const itimerval often{{0, 2000}, {0, 2000}};
            setitimer(ITIMER_REAL, &often, nullptr);
            return MessageBoxA(nullptr, "Remove?", "Interrupted", MB_YESNO | MB_DEFBUTTON2);
        },
        "y\n", std::chrono::milliseconds(300));
    EXPECT_EQ(run.m_exitCode, IDYES) << run.m_output;
}

// Boxes asked on one terminal from several threads are asked one after the other, each answered
// by a whole line of its own.
TEST_F(MessageBox, BoxesFromSeveralThreadsTakeTurnsOnTheTerminal) {
    constexpr int kBoxes = 6;
    // All six lines are typed together. A box that read past its own line would swallow another
    // box's answer, and the count would fall below six.
    const CTerminalRun run = RunOnPseudoTerminal(
        [] {
            std::vector<int> answers(kBoxes);
            std::vector<std::thread> threads;
            // Each thread writes an element of its own and the vector doesn't grow, so the
            // references stay valid and no lock is needed.
            for (int& answer : answers) {
                threads.emplace_back(
                    [&answer] { answer = MessageBoxA(nullptr, "?", "Box", MB_YESNO); });
            }
            // The answers may be read only after every thread has been joined.
            for (std::thread& thread : threads) {
                thread.join();
            }
            // IDNO is not the default of this box, so an empty line taken for an answer would not
            // be counted.
            return static_cast<int>(std::count(answers.begin(), answers.end(), IDNO));
        },
        "no\nno\nno\nno\nno\nno\n", std::chrono::milliseconds(300));
    EXPECT_EQ(run.m_exitCode, kBoxes) << run.m_output;
}

// Square brackets mark the default button, and the error icon becomes a word in front of the text.
TEST_F(MessageBox, MarksTheDefaultButtonAndTheErrorIcon) {
    const CTerminalRun question = RunOnPseudoTerminal(
        [] { return MessageBoxA(nullptr, "Q", "C", MB_YESNO | MB_DEFBUTTON2); }, "\n");
    EXPECT_NE(question.m_output.find("Yes   [No]"), std::string::npos) << question.m_output;
    const CTerminalRun failure =
        RunOnPseudoTerminal([] { return MessageBoxA(nullptr, "F", "C", MB_ICONERROR); }, "\n");
    EXPECT_NE(failure.m_output.find("(error) F"), std::string::npos) << failure.m_output;
    EXPECT_NE(failure.m_output.find("[OK]"), std::string::npos) << failure.m_output;
}

TEST_F(MessageBox, ShowsControlCharactersAndEscapeSequencesEscaped) {
    const char* caption = "Cap\x1b[2J\x07tion";
    // The literal is split after \x9B because a hex escape takes in every hex digit that follows,
    // so "31" would become part of it. The text mixes a valid two-byte letter, which must stay,
    // with a C1 control, a stray 0xFF and a DEL, which must not.
    const char* text = "One\r\nTwo\tcaf\xC3\xA9 \x1b]0;owned\x07 \xC2\x9B"
                       "31m \xFF\x7F end";
    const std::string shownCaption = "Cap\\x1b[2J\\x07tion";
    const std::string shownText =
        "Two\tcaf\xC3\xA9 \\x1b]0;owned\\x07 \\xc2\\x9b31m \\xff\\x7f end";
    const auto expectEscaped = [&](const std::string& output) {
        // The terminal turns "\n" into "\r\n" itself, so a carriage return kept from the text
        // would show up as "\r\r".
        for (const std::string raw : {"\x1b", "\x07", "\x7f", "\xC2\x9B", "\xFF", "\r\r"}) {
            EXPECT_EQ(output.find(raw), std::string::npos) << output;
        }
        EXPECT_NE(output.find(shownCaption), std::string::npos) << output;
        EXPECT_NE(output.find(shownText), std::string::npos) << output;
    };
    const CTerminalRun run =
        RunOnPseudoTerminal([&] { return MessageBoxA(nullptr, text, caption, MB_YESNO); }, "n\n");
    EXPECT_EQ(run.m_exitCode, IDNO);
    expectEscaped(run.m_output);
    // The terminal ends the kept line end with its own "\r\n".
    EXPECT_NE(run.m_output.find("One\r\nTwo"), std::string::npos) << run.m_output;

    // The same strings now take the unattended path, whose output goes to stderr and must be
    // escaped alike.
    setenv("QAXUTILS_MESSAGEBOX_ANSWER", "no", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, text, caption, MB_YESNO), IDNO);
    const std::string unattended = testing::internal::GetCapturedStderr();
    expectEscaped(unattended);
    // No terminal rewrites line ends here, so a bare "\n" proves that the text's own carriage
    // return was dropped.
    EXPECT_NE(unattended.find("One\nTwo"), std::string::npos) << unattended;
}

// Every C1 control character (U+0080 to U+009F) is escaped, byte by byte, on the terminal and in
// the line of an unattended answer; U+00A0, the first character after them, stays.
TEST_F(MessageBox, EveryC1ControlCharacterIsEscaped) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    std::string shown;
    for (int code = 0x80; code <= 0x9F; ++code) {
        // In UTF-8 these characters are 0xC2 followed by a byte equal to the code. For 0x9B the
        // bytes are C2 9B, and the expected text takes digits 9 and b, giving \xc2\x9b.
        text += std::string("\xC2") + static_cast<char>(code) + " ";
        shown += std::string("\\xc2\\x") + kDigits[code >> 4] + kDigits[code & 0xF] + " ";
    }
    // U+00A0 shares the lead byte 0xC2, so escaping on that byte alone would fail here.
    text += "\xC2\xA0";
    shown += "\xC2\xA0";
    const auto expectEscaped = [&](const std::string& output) {
        EXPECT_NE(output.find(shown), std::string::npos) << output;
        for (int code = 0x80; code <= 0x9F; ++code) {
            EXPECT_EQ(output.find(std::string("\xC2") + static_cast<char>(code)), std::string::npos)
                << "U+00" << std::hex << code << " shown as it stands:\n"
                << output;
        }
    };
    const CTerminalRun run = RunOnPseudoTerminal(
        [&] { return MessageBoxA(nullptr, text.c_str(), "C1", MB_YESNO); }, "n\n");
    EXPECT_EQ(run.m_exitCode, IDNO);
    expectEscaped(run.m_output);

    setenv("QAXUTILS_MESSAGEBOX_ANSWER", "no", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), "C1", MB_YESNO), IDNO);
    expectEscaped(testing::internal::GetCapturedStderr());
}

// What a process outside any terminal writes to stderr and returns, within a deadline.
struct CUnshownBox {
    // Stays -1 if the child never reaches the call, which keeps that apart from the box's own 0.
    int m_button = -1;
    // The text is held in the struct itself, with no pointer into the child's memory. The reader
    // leaves the last byte untouched, so it ends in a zero.
    char m_stderr[1024] = {};
};

TEST_F(MessageBox, WhenNoWayCanShowTheBoxOneLineSaysWhyAndItReturnsAtOnce) {
    struct Case {
        const char* display;
        const char* program;
        const char* reason;
    };
    // A line break in DISPLAY must come out escaped, or the report would take two lines. Over TCP,
    // display 59000 means port 6000 + 59000 = 65000, still a valid port. The last two cases set a
    // display as well, yet the reason must name the program setting.
    const Case cases[] = {
        {nullptr, nullptr, "no display (DISPLAY and WAYLAND_DISPLAY are unset)"},
        {":59000", nullptr, "the display :59000 does not answer"},
        {"not\na display", nullptr, "the display not\\na display does not answer"},
        // A host name is looked up within the probe's deadline, however long the resolver takes.
        {"no-such-host.invalid:0", nullptr, "the display no-such-host.invalid:0 does not answer"},
        {"127.0.0.1:59000", nullptr, "the display 127.0.0.1:59000 does not answer"},
        {nullptr, "none", "QAXUTILS_MESSAGEBOX_PROGRAM=none"},
        {nullptr, "xmessage", "QAXUTILS_MESSAGEBOX_PROGRAM=\"xmessage\" names no dialog program"},
        // A path relative to the working folder would start the working folder's program.
        {":59000", "./zenity", "QAXUTILS_MESSAGEBOX_PROGRAM=\"./zenity\" names no dialog program"},
        {":59000", "fake/zenity", "QAXUTILS_MESSAGEBOX_PROGRAM=\"fake/zenity\" names no dialog"},
    };
    for (const Case& c : cases) {
        CChildProcess<CUnshownBox> child([&] {
            CUnshownBox result;
            setsid(); // a new session has no controlling terminal
            int ends[2];
            if (pipe(ends) != 0) {
                return result;
            }
            // The line is written before anyone reads it, which works because a short line fits in
            // the pipe's buffer.
            dup2(ends[1], STDERR_FILENO);
            // Leaves stderr as the sole write end in this process, so closing that later really
            // ends the pipe.
            close(ends[1]);
            unsetenv("WAYLAND_DISPLAY");
            c.display != nullptr ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
            if (c.program != nullptr) {
                setenv("QAXUTILS_MESSAGEBOX_PROGRAM", c.program, 1);
            }
            result.m_button = MessageBoxA(nullptr, "text", "Cap\x1b tion\nend", MB_YESNO);
            // With no writer left, the read returns at once even if the box wrote nothing;
            // otherwise it would wait forever.
            close(STDERR_FILENO);
            (void)!read(ends[0], result.m_stderr, sizeof result.m_stderr - 1);
            return result;
        });
        // The deadline turns a box that waits into a failure, and the result must be checked
        // before it is used.
        const auto result = child.CollectWithin(std::chrono::seconds(5));
        ASSERT_TRUE(result) << "the box waited: " << c.reason;
        EXPECT_EQ(result->m_button, 0);
        const std::string line = result->m_stderr;
        EXPECT_TRUE(
            line.starts_with("qaxutils: the message box \"Cap\\x1b tion\\nend\" was not shown: "))
            << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("QAXUTILS_MESSAGEBOX_ANSWER"), std::string::npos) << line;
        // One line break in all, and at the very end, means exactly one whole line.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_TRUE(line.ends_with("\n")) << line;
    }
}

TEST_F(MessageBox, ABackgroundJobIsNeverStoppedByTheTerminal) {
    // The job in a process group of its own, as a shell starts "app &"; its leader waits for it
    // and tells whether it was stopped.
    const CTerminalRun run = RunOnPseudoTerminal(
        [] {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            const pid_t job = fork();
            if (job == 0) {
                setpgid(0, 0);
                // _exit skips the exit handlers and buffered output inherited from the test
                // process. Status 0 means the box returned no button, 1 that it took the typed
                // "y".
                _exit(MessageBoxA(nullptr, "text", "Background", MB_YESNO) == 0 ? 0 : 1);
            }
            // Parent and child both make this call, so the group exists whichever of them runs
            // first.
            setpgid(job, job);
            int status = 0;
            // 500 tries of 10 ms give the job about 5 seconds.
            for (int tries = 0; tries < 500; ++tries) {
                // WUNTRACED also reports a job that was stopped, which a plain wait would miss;
                // WNOHANG keeps the loop's time limit in force.
                if (waitpid(job, &status, WNOHANG | WUNTRACED) == job) {
                    if (WIFSTOPPED(status)) {
                        // A stopped job would linger after the test, and SIGKILL ends it without
                        // it having to be continued.
                        kill(job, SIGKILL);
                        return 2;
                    }
                    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
                }
                usleep(10000);
            }
            kill(job, SIGKILL);
            return 4;
        },
        "y\n");
    EXPECT_EQ(run.m_exitCode, 0) << "2: stopped, 1: answered, 4: still waiting\n" << run.m_output;
    EXPECT_NE(run.m_output.find("not in its terminal's foreground"), std::string::npos)
        << run.m_output;
}

TEST_F(MessageBox, TheSettingAnswersUnattendedRuns) {
    struct Case {
        const char* answer;
        UINT style;
        int button;
    };
    // A known name that the box lacks falls back to the default button, while an unknown name
    // gives 0, as "none" does.
    const Case cases[] = {
        {"yes", MB_YESNO | MB_DEFBUTTON2, IDYES},
        {"no", MB_YESNO, IDNO},
        {"default", MB_YESNO | MB_DEFBUTTON2, IDNO},
        {"retry", MB_ABORTRETRYIGNORE, IDRETRY},
        {"yes", MB_ICONERROR, IDOK}, // a button the box lacks: its default button
        {"none", MB_YESNO, 0},
        // Only the names, exactly: a letter, another case or a blank names no button.
        {"perhaps", MB_YESNO, 0},
        {"y", MB_YESNO, 0},
        {"Y", MB_YESNO, 0},
        {"YES", MB_YESNO, 0},
        {" yes", MB_YESNO, 0},
        {"yes ", MB_YESNO, 0},
    };
    for (const Case& c : cases) {
        setenv("QAXUTILS_MESSAGEBOX_ANSWER", c.answer, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxA(nullptr, "body", "caption", c.style), c.button) << c.answer;
        // The body must reach stderr in every case, including those that choose no button.
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_NE(shown.find("body"), std::string::npos) << shown;
    }
}

TEST_F(MessageBox, AResponderSeesEveryArgumentAndChoosesTheButton) {
    HWND seenOwner = nullptr;
    std::string seen;
    // The responder holds references to locals of this test, so it must be cleared before they go
    // out of scope.
    qaxutils::control::SetMessageBoxResponder(
        [&](HWND owner, const char* text, const char* caption, UINT style) {
            seenOwner = owner;
            seen = std::string(text) + "|" + caption + "|" + std::to_string(style);
            return IDNO;
        });
    setenv("QAXUTILS_MESSAGEBOX_ANSWER", "yes", 1); // the responder comes first
    // An arbitrary value that is compared and never used as a real window.
    const HWND owner = reinterpret_cast<HWND>(0x1234);
    // 0x104 is MB_YESNO (4) plus MB_DEFBUTTON2 (0x100), which is 260 in decimal, as the responder
    // records it. Getting IDNO although the setting says "yes" proves the order.
    EXPECT_EQ(MessageBoxA(owner, "t", "c", 0x104), IDNO);
    EXPECT_EQ(seenOwner, owner);
    EXPECT_EQ(seen, "t|c|260");
    qaxutils::control::ClearMessageBoxResponder();
}
} // namespace

} // namespace qaxutils
