#include "platform/control/control.h"
#include "platform/win32.h"
#include "support/awaited_file.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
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
    // The arguments that record.sh got from a start of `command`, one "[argument]" a line.
    std::string ArgumentsOfStart(const std::string& command) {
        fs::remove(m_output + ".done");
        EXPECT_EQ(WinExec(command.c_str(), SW_SHOWNORMAL), 33u) << command;
        const std::string output = AwaitOutput(m_output);
        return output.substr(output.find('\n') + 1);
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

TEST_F(WinExecStart, GivesTheArgumentsThatFollowTheProgramsNameAsItsRuntimeReadsIt) {
    // Text glued to the closing quote belongs to the name; the quoted text is still the file.
    const std::string program = "\"" + m_folder.File("record.sh") + "\"";
    const struct {
        std::string command;
        std::string arguments;
    } cases[] = {
        {program + "/S", ""},
        {program + "a b", "[b]\n"},
        {program + "a\"b c\" d \"e", "[d]\n[e]\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArgumentsOfStart(c.command), c.arguments) << c.command;
    }
}

TEST_F(WinExecStart, TakesBackslashesInTheProgramPathAsSeparators) {
    std::string windowsPath = m_folder.File("record.sh");
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    EXPECT_EQ(WinExec((windowsPath + " x").c_str(), SW_SHOWNORMAL), 33u);
    EXPECT_NE(AwaitOutput(m_output).find("[x]"), std::string::npos);
}

TEST_F(WinExecStart, TriesTheBlankSeparatedReadingsOfAnUnquotedProgramAsWindowsDoes) {
    // "My" is a folder and "My Product/record" the program; "run" is a program whose longer
    // reading "run first" also exists, and the shorter one wins, as on Windows.
    fs::create_directories(m_folder.Path() / "My" / "below");
    fs::create_directory(m_folder.Path() / "My Product");
    fs::copy_file(m_folder.File("record.sh"), m_folder.File("My Product/record.sh"));
    fs::copy_file(m_folder.File("record.sh"), m_folder.File("run"));
    fs::copy_file(m_folder.File("record.sh"), m_folder.File("run first"));
    std::string windowsFolder = m_folder.Path().string();
    std::replace(windowsFolder.begin(), windowsFolder.end(), '/', '\\');
    struct Case {
        std::string command;
        std::string arguments;
    };
    const Case cases[] = {
        {m_folder.File("My Product/record.sh --quiet"), "[--quiet]\n"},
        {m_folder.File("My Product/record.sh"), ""},
        {windowsFolder + "\\My Product\\record.sh  \"two words\" x", "[two words]\n[x]\n"},
        {m_folder.File("run first"), "[first]\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArgumentsOfStart(c.command), c.arguments) << c.command;
    }
    // No reading names a file: the failure of the first that is no folder.
    EXPECT_EQ(WinExec(m_folder.File("My Product/absent.sh --quiet").c_str(), SW_SHOWNORMAL),
              static_cast<UINT>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(WinExec(m_folder.File("My below").c_str(), SW_SHOWNORMAL),
              static_cast<UINT>(ERROR_FILE_NOT_FOUND));
}

TEST_F(WinExecStart, HandsTheProgramTheEnvironmentWithoutTheProfileKey) {
    WriteScript(m_folder.File("env.sh"),
                "#!/bin/sh\nenv > \"" + m_output + "\"\ntouch \"" + m_output + ".done\"\n");
    setenv("QAXUTILS_PROFILE_KEY", "00112233445566778899AABBCCDDEEFF", 1);
    setenv("QAXUTILS_PROFILE_KEY_NOTE", "kept", 1);
    EXPECT_EQ(WinExec(m_folder.File("env.sh").c_str(), SW_SHOWNORMAL), 33u);
    const std::string environment = AwaitOutput(m_output);
    unsetenv("QAXUTILS_PROFILE_KEY");
    unsetenv("QAXUTILS_PROFILE_KEY_NOTE");
    EXPECT_EQ(environment.find("00112233445566778899AABBCCDDEEFF"), std::string::npos)
        << environment;
    EXPECT_NE(environment.find("\nQAXUTILS_PROFILE_KEY_NOTE=kept\n"), std::string::npos);
    EXPECT_NE(environment.find("\nPATH="), std::string::npos) << environment;
}

// Restores PATH and the working folder when it goes.
class CSearchSettings {
public:
    CSearchSettings() : m_folder(fs::current_path()) {
        const char* path = std::getenv("PATH");
        m_path = path != nullptr ? path : "";
    }
    CSearchSettings(const CSearchSettings&) = delete;
    CSearchSettings& operator=(const CSearchSettings&) = delete;
    ~CSearchSettings() {
        setenv("PATH", m_path.c_str(), 1);
        fs::current_path(m_folder);
    }

private:
    fs::path m_folder;
    std::string m_path;
};

TEST_F(WinExecStart, LooksUpAProgramWithoutAFolderInTheAbsoluteFoldersOfThePathOnly) {
    EXPECT_EQ(WinExec("true", SW_SHOWNORMAL), 33u);
    const CSearchSettings restore;
    // The working folder, and a folder below it, hold the program; neither is searched.
    fs::create_directory(m_folder.Path() / "a");
    fs::copy_file(m_folder.File("record.sh"), m_folder.File("qaxutils-probe"));
    fs::copy_file(m_folder.File("record.sh"), m_folder.File("a/qaxutils-probe"));
    fs::current_path(m_folder.Path());
    for (const char* path : {":/usr/bin", "/usr/bin:", "a::b", "/usr/bin::/bin", ".", "a", ""}) {
        setenv("PATH", path, 1);
        EXPECT_EQ(WinExec("qaxutils-probe", SW_SHOWNORMAL), static_cast<UINT>(ERROR_FILE_NOT_FOUND))
            << "PATH=" << path;
    }
    setenv("PATH", ("::" + m_folder.File("a") + ":/usr/bin:/bin").c_str(), 1);
    EXPECT_EQ(WinExec("qaxutils-probe x", SW_SHOWNORMAL), 33u);
    EXPECT_NE(AwaitOutput(m_output).find("[x]"), std::string::npos);
}

TEST_F(WinExecStart, GivesTheWindowsErrorWhenItCannotStart) {
    fs::create_directory(m_folder.Path() / "folder");
    WriteScript(m_folder.File("plain.sh"), "#!/bin/sh\n", 0644);
    WriteScript(m_folder.File("garbage"), "\x01\x02 not a program\n");
    WriteScript(m_folder.File("no-interpreter"), "#!/nonexistent/shell\n");
    WriteScript(m_folder.File("q\"uote"), "#!/bin/sh\n");
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    struct Case {
        std::string command;
        UINT result;
    };
    const Case cases[] = {
        {m_folder.File("absent.sh"), ERROR_FILE_NOT_FOUND},
        {quoted(m_folder.File("absent.sh")), ERROR_FILE_NOT_FOUND},
        // Whatever is missing on the way, the file is not found.
        {m_folder.File("no-folder/absent.sh"), ERROR_FILE_NOT_FOUND},
        {quoted(m_folder.File("no-folder/absent.sh")) + " x", ERROR_FILE_NOT_FOUND},
        {m_folder.File("plain.sh/below"), ERROR_FILE_NOT_FOUND},
        {m_folder.File("plain.sh"), ERROR_ACCESS_DENIED},
        // An unquoted folder is passed over as no program; a quoted one is refused.
        {m_folder.File("folder"), ERROR_FILE_NOT_FOUND},
        {quoted(m_folder.File("folder")), ERROR_ACCESS_DENIED},
        {m_folder.File("garbage"), ERROR_BAD_FORMAT},
        {m_folder.File("no-interpreter"), ERROR_FILE_NOT_FOUND},
        {"qaxutils-no-such-program-anywhere", ERROR_FILE_NOT_FOUND},
        {"", ERROR_FILE_NOT_FOUND},
        {"\"\"", ERROR_BAD_FORMAT},
        {"\"\" x", ERROR_BAD_FORMAT},
        // Lines that name no program, and a name no Windows file can have.
        {" " + m_folder.File("record.sh"), ERROR_FILE_NOT_FOUND},
        {"\t" + m_folder.File("record.sh") + " x", ERROR_FILE_NOT_FOUND},
        {"\"" + m_folder.File("record.sh") + " x", ERROR_FILE_NOT_FOUND},
        {m_folder.File("q\"uote"), ERROR_FILE_NOT_FOUND},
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
