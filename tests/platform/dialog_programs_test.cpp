// The dialog programs' command lines and answers, for the programs whose real dialogs the suite
// does not run (kdialog pulls in a whole desktop's libraries) and for what differs by version.
#include "platform/posix/ui/dialog_programs.h"

#include <gtest/gtest.h>

namespace qaxutils::posix {
namespace {
using Argv = std::vector<std::string>;

// The body holds each character the rich text must escape (angle brackets, ampersand, double
// quote) and a line break, while the caption holds a tag to show that titles are passed on
// unescaped. An owner of 0 stands for no owner, so no --attach is expected then.
CBoxRequest Question(UINT style, std::uint32_t owner = 0) {
    return {"Cap <b>", "Remove <b>x</b> & \"q\"\nnow?", CBoxLayout(style), owner};
}

// Sets an exit code explicitly, so the run counts as one that ended by itself, unlike a
// default-constructed CProgramRun.
CProgramRun Exited(int code, std::string output = {}) {
    CProgramRun run;
    run.m_exitCode = code;
    run.m_output = std::move(output);
    return run;
}

TEST(DialogPrograms, KdialogGetsEscapedRichTextTheDefaultFirstAndTheOwner) {
    struct Case {
        UINT style;
        std::uint32_t owner;
        Argv argv;
    };
    const std::string text = "<qt><p style=\"white-space:pre-wrap\">Remove &lt;b&gt;x&lt;/b&gt; "
                             "&amp; &quot;q&quot;\nnow?</p></qt>";
    // MB_DEFBUTTON2 makes No the default, so it moves into the yes slot and Yes into the no slot;
    // the labels, not the slots, tell the user what is chosen. The owner is passed in decimal:
    // 0x2a00005 is 44040197.
    const Case cases[] = {
        {MB_YESNO | MB_DEFBUTTON2,
         0,
         {"kdialog", "--title=Cap <b>", "--yesno=" + text, "--yes-label=&No", "--no-label=&Yes"}},
        {MB_OK | MB_ICONERROR,
         0x2a00005,
         {"kdialog", "--title=Cap <b>", "--error=" + text, "--attach=44040197"}},
        // The cancel slot, which Escape answers too, holds the box's safe button.
        {MB_ABORTRETRYIGNORE | MB_ICONWARNING | MB_DEFBUTTON2,
         0,
         {"kdialog", "--title=Cap <b>", "--warningyesnocancel=" + text, "--yes-label=&Retry",
          "--no-label=&Ignore", "--cancel-label=&Abort"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogArguments(EDialogKind::kKdialog, "", Question(c.style, c.owner)), c.argv)
            << c.style;
    }
}

TEST(DialogPrograms, OnlyAChosenButtonCountsAsTheAnswer) {
    struct Case {
        EDialogKind kind;
        UINT style;
        CProgramRun run;
        std::optional<int> button;
    };
    // No exit code is set here, as for a program ended by a signal, and this must not be read as a
    // button.
    CProgramRun killed;
    // Each program reports its choice differently. zenity's extra buttons print their label, so
    // "_Yes" must match with its underscore, and exit code 1 alone says nothing. yad's code is 100
    // plus the button id: IDYES is 6, giving 106, which still counts for nothing if the box has no
    // Yes. kdialog's code names a slot, so with No as the default 0 means IDNO and 1 means IDYES;
    // 2 is an answer if the box has a third button.
    const Case cases[] = {
        {EDialogKind::kZenity, MB_YESNO | MB_DEFBUTTON2, Exited(1, "_Yes\n"), IDYES},
        {EDialogKind::kZenity, MB_YESNO, Exited(0), std::nullopt}, // the window destroyed
        {EDialogKind::kZenity, MB_OKCANCEL, Exited(1, "Cancel\n"), IDCANCEL},
        {EDialogKind::kZenity, MB_YESNO, Exited(1, "Yes\n"), std::nullopt}, // not our label
        {EDialogKind::kYad, MB_YESNO, Exited(106), IDYES},
        {EDialogKind::kYad, MB_OKCANCEL, Exited(1), std::nullopt},   // no display, not OK
        {EDialogKind::kYad, MB_OKCANCEL, Exited(252), std::nullopt}, // Escape
        {EDialogKind::kYad, MB_OK, Exited(106), std::nullopt},       // no such button
        {EDialogKind::kKdialog, MB_YESNO | MB_DEFBUTTON2, Exited(0), IDNO},
        {EDialogKind::kKdialog, MB_YESNO | MB_DEFBUTTON2, Exited(1), IDYES},
        {EDialogKind::kKdialog, MB_YESNO, Exited(2), std::nullopt}, // Escape
        {EDialogKind::kKdialog, MB_YESNOCANCEL, Exited(2), IDCANCEL},
        {EDialogKind::kKdialog, MB_YESNO, killed, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChosenButton(c.kind, CBoxLayout(c.style), c.run), c.button)
            << NameOfKind(c.kind) << " style " << c.style << " output " << c.run.m_output;
    }
}

TEST(DialogPrograms, ZenityGetsTheIconFlagOfItsVersion) {
    // Returns the first argument that starts with "--icon", a prefix both spellings share, or an
    // empty string, so a missing flag fails the comparison.
    const auto iconFlag = [](std::string_view version) {
        for (const std::string& argument :
             DialogArguments(EDialogKind::kZenity, version, Question(MB_ICONERROR))) {
            if (argument.starts_with("--icon")) {
                return argument;
            }
        }
        return std::string();
    };
    // The major number alone can't decide: 3.44 and 3.91 share it but need different flags. The
    // line end is part of the version text passed in.
    EXPECT_EQ(iconFlag("3.44.0\n"), "--icon-name=dialog-error");
    EXPECT_EQ(iconFlag("3.91.0\n"), "--icon=dialog-error");
    EXPECT_EQ(iconFlag("4.0.1\n"), "--icon=dialog-error");
}

// The part after the last slash must match a program's name in full: a longer name such as
// "yad-wrapper" is refused, and a trailing slash leaves no file name at all.
TEST(DialogPrograms, AProgramIsKnownByItsFileName) {
    EXPECT_EQ(KindOfProgram("/opt/bin/zenity"), EDialogKind::kZenity);
    EXPECT_EQ(KindOfProgram("kdialog"), EDialogKind::kKdialog);
    EXPECT_EQ(KindOfProgram("/usr/bin/yad-wrapper"), std::nullopt);
    EXPECT_EQ(KindOfProgram("/usr/bin/zenity/"), std::nullopt);
}
} // namespace

} // namespace qaxutils::posix
