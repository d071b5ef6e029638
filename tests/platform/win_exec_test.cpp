#include "platform/control/control.h"
#include "platform/win32.h"
#include "support/awaited_file.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
namespace fs = std::filesystem;

void WriteScript(const std::string& path, const std::string& body, mode_t mode = 0755) {
    std::ofstream(path) << body;
    chmod(path.c_str(), mode);
}

// What a started script left behind, once it has marked itself done.
std::string AwaitOutput(const std::string& path) {
    EXPECT_TRUE(AwaitFile(path + ".done")) << path;
    return ReadFileText(path);
}

class WinExecStart : public ::testing::Test {
protected:
    void SetUp() override {
        m_output = m_folder.File("out.txt");
        // Writes its parent's id and each argument on a line, then marks itself done.
        WriteScript(m_folder.File("record.sh"), "#!/bin/sh\nout=\"" + m_output +
                                                    "\"\necho \"$PPID\" > \"$out\"\n"
                                                    "for a in \"$@\"; do printf '[%s]\\n' \"$a\" "
                                                    ">> \"$out\"; done\ntouch \"$out.done\"\n");
    }
    CTempDir m_folder;
    std::string m_output;
};

TEST_F(WinExecStart, StartsTheProgramWithItsArgumentsAndLeavesNoChild) {
    const std::string command = "\"" + m_folder.File("record.sh") + "\" one \"two words\" a\\\\\"b";
    EXPECT_EQ(WinExec(command.c_str(), SW_SHOWNORMAL), 33u);
    std::istringstream lines(AwaitOutput(m_output));
    std::string parent;
    std::getline(lines, parent);
    // Started from a short-lived intermediate: the program is not our child to reap.
    EXPECT_NE(parent, std::to_string(getpid()));
    std::string rest((std::istreambuf_iterator<char>(lines)), {});
    EXPECT_EQ(rest, "[one]\n[two words]\n[a\\b]\n");
}

TEST_F(WinExecStart, TakesBackslashesInTheProgramPathAsSeparators) {
    std::string windowsPath = m_folder.File("record.sh");
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    EXPECT_EQ(WinExec((windowsPath + " x").c_str(), SW_SHOWNORMAL), 33u);
    EXPECT_NE(AwaitOutput(m_output).find("[x]"), std::string::npos);
}

TEST_F(WinExecStart, FindsAProgramWithoutAFolderInTheSearchPath) {
    EXPECT_EQ(WinExec("true", SW_SHOWNORMAL), 33u);
}

TEST_F(WinExecStart, GivesTheWindowsErrorWhenItCannotStart) {
    fs::create_directory(m_folder.Path() / "folder");
    WriteScript(m_folder.File("plain.sh"), "#!/bin/sh\n", 0644);
    WriteScript(m_folder.File("garbage"), "\x01\x02 not a program\n");
    WriteScript(m_folder.File("no-interpreter"), "#!/nonexistent/shell\n");
    struct Case {
        std::string command;
        UINT result;
    };
    const Case cases[] = {
        {m_folder.File("absent.sh"), ERROR_FILE_NOT_FOUND},
        {m_folder.File("no-folder/absent.sh"), ERROR_PATH_NOT_FOUND},
        {m_folder.File("plain.sh/below"), ERROR_PATH_NOT_FOUND},
        {m_folder.File("plain.sh"), ERROR_ACCESS_DENIED},
        {m_folder.File("folder"), ERROR_ACCESS_DENIED},
        {m_folder.File("garbage"), ERROR_BAD_FORMAT},
        {m_folder.File("no-interpreter"), ERROR_FILE_NOT_FOUND},
        {"qaxutils-no-such-program-anywhere", ERROR_FILE_NOT_FOUND},
        {"", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinExec(c.command.c_str(), SW_SHOWNORMAL), c.result) << c.command;
    }
}

TEST(WinExecRecording, RecordsCommandLinesInsteadOfStarting) {
    qaxutils::control::RecordProgramStarts(2);
    EXPECT_EQ(WinExec("/bin/sh -c 'exit 1'", SW_SHOWNORMAL), 2u);
    EXPECT_EQ(WinExec("second", SW_SHOWNORMAL), 2u);
    EXPECT_EQ(qaxutils::control::RecordedCommandLines(),
              (std::vector<std::string>{"/bin/sh -c 'exit 1'", "second"}));
    qaxutils::control::StopRecordingProgramStarts();
    EXPECT_TRUE(qaxutils::control::RecordedCommandLines().empty());
}
} // namespace

} // namespace qaxutils
