#include "helper_fixture.h"
#include "object/creatable.h"
#include "platform/control/control.h"
#include "support/awaited_file.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "uninstall/uninstall_helper.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
namespace control = qaxutils::control;

constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070002);
constexpr HRESULT kMoreData = static_cast<HRESULT>(0x800700EA);
constexpr UINT kQuestionStyle = 0x104;
constexpr UINT kFailureStyle = 0x10;
const HWND kOwner = reinterpret_cast<HWND>(0x5150);

std::string RegistryWith(const std::string& values) {
    return "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
           "\\Product]\n" +
           values;
}

// A hex list of `count` bytes of 'x', and no zero among them.
std::string HexOfLetters(std::size_t count) {
    std::string hex;
    for (std::size_t i = 0; i < count; ++i) {
        hex += i == 0 ? "78" : ",78";
    }
    return hex;
}

class LaunchOperations : public UninstallHelperTest {
protected:
    // Records each box and answers from m_answers, then OK.
    void InstallResponder() { RecordMessageBoxes(m_boxes, m_answers); }

    HRESULT LaunchRegistered(const char* name = "Product") {
        return m_helper->LaunchRegisteredUninstall("Caption", "Remove it?", name, "It failed.",
                                                   kOwner);
    }

    CShownBox Question() const { return {kOwner, "Remove it?", "Caption", kQuestionStyle}; }
    CShownBox Failure() const { return {kOwner, "It failed.", "Caption", kFailureStyle}; }
};

TEST_F(LaunchOperations, RegisteredRefusesNullTextsBeforeAnythingElse) {
    // An unreadable registry would turn any open into a failure status.
    testing::internal::CaptureStderr();
    control::LoadRegistryText("not a registry file");
    testing::internal::GetCapturedStderr();
    const char* t = "text";
    struct Case {
        const char *caption, *question, *name, *failure;
    };
    for (const Case& c : {Case{nullptr, t, t, t}, Case{t, nullptr, t, t}, Case{t, t, nullptr, t},
                          Case{t, t, t, nullptr}}) {
        EXPECT_EQ(
            m_helper->LaunchRegisteredUninstall(c.caption, c.question, c.name, c.failure, kOwner),
            E_POINTER);
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(LaunchOperations, RegisteredReportsRegistryFailuresWithoutAsking) {
    control::RecordProgramStarts();
    struct Case {
        std::string registry;
        const char* name;
        HRESULT status;
    };
    const Case cases[] = {
        {"REGEDIT4\n", "Product", kNotFound},                                // no Uninstall key
        {RegistryWith("\"UninstallString\"=\"run\"\n"), "Other", kNotFound}, // no such subkey
        {RegistryWith("\"DisplayName\"=\"x\"\n"), "Product", kNotFound},     // no value
        {RegistryWith("\"UninstallString\"=hex:" + HexOfLetters(263) + "\n"), "Product", kMoreData},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(control::LoadRegistryText(c.registry));
        EXPECT_EQ(LaunchRegistered(c.name), c.status) << c.registry;
    }
    // A registry that cannot be read: the open's error in status form.
    testing::internal::CaptureStderr();
    control::LoadRegistryText("REGEDIT4\n[HKLM\\A]\n\"v\"=hex:q\n");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(LaunchRegistered(), static_cast<HRESULT>(0x800703F1));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(control::RecordedCommandLines().empty());
}

TEST_F(LaunchOperations, RegisteredAnsweredNoStartsNothing) {
    control::RecordProgramStarts();
    ASSERT_TRUE(control::LoadRegistryText(RegistryWith("\"UninstallString\"=\"run me\"\n")));
    for (const int answer : {IDNO, 0}) {
        m_boxes.clear();
        m_answers = {answer};
        EXPECT_EQ(LaunchRegistered(), S_OK);
        EXPECT_EQ(m_boxes, std::vector<CShownBox>{Question()});
    }
    EXPECT_TRUE(control::RecordedCommandLines().empty());
}

TEST_F(LaunchOperations, RegisteredStartsTheRegisteredCommandOnYes) {
    const CTempDir folder;
    const std::string script = folder.File("uninstall.sh");
    const std::string marker = folder.File("ran");
    std::ofstream(script) << "#!/bin/sh\necho \"$@\" > \"" << marker << ".tmp\" && mv \"" << marker
                          << ".tmp\" \"" << marker << "\"\n";
    chmod(script.c_str(), 0755);
    // Stored the Windows way, with backslashes; the name matches without regard to case.
    std::string stored = script;
    std::replace(stored.begin(), stored.end(), '/', '\\');
    std::string escaped;
    for (const char c : stored) {
        escaped += c == '\\' ? "\\\\" : std::string(1, c);
    }
    ASSERT_TRUE(control::LoadRegistryText(
        RegistryWith("\"uninstallstring\"=\"" + escaped + " /quiet\"\n")));
    m_answers = {IDYES};
    EXPECT_EQ(LaunchRegistered("PRODUCT"), S_OK);
    EXPECT_EQ(m_boxes, std::vector<CShownBox>{Question()});
    ASSERT_TRUE(AwaitFile(marker));
    EXPECT_EQ(ReadFileText(marker), "/quiet\n");
}

TEST_F(LaunchOperations, RegisteredShowsTheFailureBoxWhenTheUninstallerIsMissing) {
    ASSERT_TRUE(control::LoadRegistryText(
        RegistryWith("\"UninstallString\"=\"/nonexistent/qaxutils/uninstall.sh\"\n")));
    m_answers = {IDYES};
    EXPECT_EQ(LaunchRegistered(), S_OK);
    EXPECT_EQ(m_boxes, (std::vector<CShownBox>{Question(), Failure()}));
}

TEST_F(LaunchOperations, RegisteredCommandOfAFullBufferEndsWithinIt) {
    control::RecordProgramStarts();
    ASSERT_TRUE(control::LoadRegistryText(
        RegistryWith("\"UninstallString\"=hex:" + HexOfLetters(262) + "\n")));
    m_answers = {IDYES};
    EXPECT_EQ(LaunchRegistered(), S_OK);
    EXPECT_EQ(control::RecordedCommandLines(), std::vector<std::string>{std::string(262, 'x')});
}

TEST_F(LaunchOperations, RegisteredFailedStartIsReportedOnlyByTheBox) {
    control::RecordProgramStarts(ERROR_BAD_FORMAT);
    ASSERT_TRUE(control::LoadRegistryText(RegistryWith("\"UninstallString\"=\"bad\"\n")));
    m_answers = {IDYES};
    EXPECT_EQ(LaunchRegistered(), S_OK);
    EXPECT_EQ(m_boxes, (std::vector<CShownBox>{Question(), Failure()}));
}

TEST_F(LaunchOperations, AnyOtherExceptionEndsTheOperationWithUnexpected) {
    ASSERT_TRUE(control::LoadRegistryText(RegistryWith("\"UninstallString\"=\"x\"\n")));
    control::SetMessageBoxResponder(
        [](HWND, const char*, const char*, UINT) -> int { throw std::runtime_error("box"); });
    EXPECT_EQ(LaunchRegistered(), E_UNEXPECTED);
    EXPECT_EQ(m_helper->LaunchMsiUninstall("c", "q", "a", "f", nullptr), E_UNEXPECTED);
    // The operation stays usable after the exception.
    InstallResponder();
    m_answers = {IDNO};
    EXPECT_EQ(LaunchRegistered(), S_OK);
}

TEST_F(LaunchOperations, RegisteredClosesTheSubkeyThenTheUninstallKeyOnEveryPath) {
    const std::string uninstallKey =
        "hkey_local_machine\\software\\microsoft\\windows\\currentversion\\uninstall";
    const std::string productKey = uninstallKey + "\\product";
    control::RecordProgramStarts();
    control::RecordRegistryKeyCloses();
    struct Case {
        std::string values;
        const char* name;
        std::vector<std::string> closed;
    };
    const Case cases[] = {
        {"\"UninstallString\"=\"run\"\n", "Product", {productKey, uninstallKey}}, // asked
        {"\"UninstallString\"=\"run\"\n", "Other", {uninstallKey}},               // no such subkey
        {"\"DisplayName\"=\"x\"\n", "Product", {productKey, uninstallKey}},       // no value
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(control::LoadRegistryText(RegistryWith(c.values)));
        m_answers = {IDNO};
        LaunchRegistered(c.name);
        EXPECT_EQ(control::TakeClosedRegistryKeys(), c.closed) << c.name << " " << c.values;
        EXPECT_EQ(control::CountOpenRegistryKeys(), 0u);
    }
    // An exception after both keys are open closes them too, in the same order.
    ASSERT_TRUE(control::LoadRegistryText(RegistryWith(cases[0].values)));
    control::SetMessageBoxResponder(
        [](HWND, const char*, const char*, UINT) -> int { throw std::runtime_error("box"); });
    EXPECT_EQ(LaunchRegistered(), E_UNEXPECTED);
    EXPECT_EQ(control::TakeClosedRegistryKeys(),
              (std::vector<std::string>{productKey, uninstallKey}));
    EXPECT_EQ(control::CountOpenRegistryKeys(), 0u);
}

TEST_F(LaunchOperations, MsiComposesTheSystemInstallerCommandLine) {
    control::RecordProgramStarts();
    control::SetSystemDirectory("/sys/dir");
    struct Case {
        const char* arguments;
        std::string commandLine;
    };
    for (const Case& c :
         {Case{"abc", "/sys/dir\\msiexec.exe abc"}, Case{nullptr, "/sys/dir\\msiexec.exe "},
          Case{"/x {A} /qn", "/sys/dir\\msiexec.exe /x {A} /qn"}}) {
        control::RecordProgramStarts();
        m_answers = {IDYES};
        EXPECT_EQ(m_helper->LaunchMsiUninstall("Caption", "Remove it?", c.arguments, "It failed.",
                                               kOwner),
                  S_OK);
        EXPECT_EQ(control::RecordedCommandLines(), std::vector<std::string>{c.commandLine});
    }
    // Without a system directory the program path is the installer's name alone.
    control::SetSystemDirectory("");
    control::RecordProgramStarts();
    m_answers = {IDYES};
    m_helper->LaunchMsiUninstall("c", "q", "abc", "f", nullptr);
    EXPECT_EQ(control::RecordedCommandLines(), std::vector<std::string>{"\\msiexec.exe abc"});
}

TEST_F(LaunchOperations, MsiStartsNothingWhenThePathWouldOverrunItsBuffer) {
    // 249 characters and "\msiexec.exe" fill the 262-byte buffer with its zero; 250 do not.
    for (const std::size_t length : {249u, 250u, 300u}) {
        control::RecordProgramStarts();
        control::SetSystemDirectory("/" + std::string(length - 1, 's'));
        m_boxes.clear();
        m_answers = {IDYES};
        EXPECT_EQ(m_helper->LaunchMsiUninstall("Caption", "Remove it?", "a", "It failed.", kOwner),
                  S_OK);
        const bool fits = length <= 249;
        EXPECT_EQ(control::RecordedCommandLines().size(), fits ? 1u : 0u) << length;
        const std::vector<CShownBox> expected = fits
                                                    ? std::vector<CShownBox>{Question()}
                                                    : std::vector<CShownBox>{Question(), Failure()};
        EXPECT_EQ(m_boxes, expected) << length;
    }
}

TEST_F(LaunchOperations, MsiAsksEvenWithNullTextsAndHonoursNo) {
    control::RecordProgramStarts();
    m_answers = {IDNO};
    EXPECT_EQ(m_helper->LaunchMsiUninstall(nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(m_boxes, (std::vector<CShownBox>{{nullptr, "(null)", "(null)", kQuestionStyle}}));
    EXPECT_TRUE(control::RecordedCommandLines().empty());
}

TEST_F(LaunchOperations, MsiStartsTheRealInstallerFromAFolderWithBlanksAndReportsAFailedStart) {
    const CTempDir root;
    // The command line is unquoted: "Windows" and "Windows System" are read in turn.
    std::filesystem::create_directories(root.Path() / "Windows" / "System");
    const CTempDir system(root.Path(), "Windows System ");
    const std::string installer = system.File("msiexec.exe");
    const std::string marker = system.File("ran");
    std::ofstream(installer) << "#!/bin/sh\necho \"$@\" > \"" << marker << ".tmp\" && mv \""
                             << marker << ".tmp\" \"" << marker << "\"\n";
    chmod(installer.c_str(), 0755);
    control::SetSystemDirectory(system.Path().string());
    m_answers = {IDYES};
    EXPECT_EQ(m_helper->LaunchMsiUninstall("Caption", "Remove it?", "/x", "It failed.", kOwner),
              S_OK);
    EXPECT_EQ(m_boxes, std::vector<CShownBox>{Question()});
    // Waited for, so that the folder outlives the installer's run.
    ASSERT_TRUE(AwaitFile(marker));
    EXPECT_EQ(ReadFileText(marker), "/x\n");

    control::SetSystemDirectory(system.File("missing"));
    m_boxes.clear();
    m_answers = {IDYES};
    EXPECT_EQ(m_helper->LaunchMsiUninstall("Caption", "Remove it?", "/x", "It failed.", kOwner),
              S_OK);
    EXPECT_EQ(m_boxes, (std::vector<CShownBox>{Question(), Failure()}));
}
} // namespace

} // namespace qaxutils
