#include "cipher/cipher_holder.h"
#include "helper_fixture.h"
#include "platform/control/control.h"
#include "profile/encrypted_profile.h"
#include "profile/key/profile_key_setting.h"
#include "support/fresh_process.h"
#include "support/temp_dir.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
namespace control = qaxutils::control;

constexpr UINT kQuestionStyle = 0x104;
constexpr UINT kFailureStyle = 0x10;
constexpr char kOtherKeyText[] = "00112233445566778899aabbccddeeff";
const HWND kOwner = reinterpret_cast<HWND>(0x5150);

using Entries = std::map<std::string, std::string>;

const Entries kFullProfile = {{"Caption", "Demo caption"},
                              {"Body", "Remove the demo?"},
                              {"FailedLaunched", "It could not start."},
                              {"MSI", "/x {A} /qn"},
                              {"InstallShield", "Product"}};

// Writes the entries into section "Uninstall" as texts, under the key text given.
void WriteProfile(const std::string& file, const Entries& entries,
                  const char* keyText = GetProfileKeyText()) {
    CEncryptedProfile profile;
    ASSERT_EQ(profile.m_cipherHolder.SetKeyFromText(keyText, GetKeyTextBitCount(keyText)), S_OK);
    for (const auto& [key, text] : entries) {
        ASSERT_EQ(profile.WriteString("Uninstall", key.c_str(), text.c_str(), file.c_str()), 1);
    }
}

class ProfileOperations : public UninstallHelperTest {
protected:
    void SetUp() override {
        UninstallHelperTest::SetUp();
        control::RecordProgramStarts();
        control::SetSystemDirectory("/sys/dir");
        ASSERT_TRUE(control::LoadRegistryText(
            "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
            "Uninstall\\Product]\n\"UninstallString\"=\"run-product /remove\"\n"));
    }

    // Calls the operation through the interface slot that a client uses, answering `answer`.
    HRESULT Launch(bool registered, const char* file, int answer = IDYES) {
        m_boxes.clear();
        m_answers = {answer};
        control::RecordProgramStarts(m_startResult);
        IUninstallHelper* helper = m_helper;
        return registered ? helper->LaunchRegisteredUninstallFromProfile(file, kOwner)
                          : helper->LaunchMsiUninstallFromProfile(file, kOwner);
    }

    static CShownBox Question(const std::string& caption, const std::string& body) {
        return {kOwner, body, caption, kQuestionStyle};
    }

    CTempDir m_folder;
    std::string m_profile = m_folder.File("uninstall.ini");
    UINT m_startResult = 33;
};

TEST_F(ProfileOperations, FullProfileAsksWithItsTextsAndStartsItsTarget) {
    WriteProfile(m_profile, kFullProfile);
    const CShownBox question = Question("Demo caption", "Remove the demo?");

    EXPECT_EQ(Launch(true, m_profile.c_str()), S_OK);
    EXPECT_EQ(m_boxes, std::vector<CShownBox>{question});
    EXPECT_EQ(control::RecordedCommandLines(), std::vector<std::string>{"run-product /remove"});

    EXPECT_EQ(Launch(false, m_profile.c_str()), S_OK);
    EXPECT_EQ(m_boxes, std::vector<CShownBox>{question});
    EXPECT_EQ(control::RecordedCommandLines(),
              std::vector<std::string>{"/sys/dir\\msiexec.exe /x {A} /qn"});

    // "No" starts nothing.
    for (const bool registered : {true, false}) {
        EXPECT_EQ(Launch(registered, m_profile.c_str(), IDNO), S_OK);
        EXPECT_EQ(m_boxes, std::vector<CShownBox>{question});
        EXPECT_TRUE(control::RecordedCommandLines().empty());
    }
}

TEST_F(ProfileOperations, TwoCallsInARowKeyAFreshProfileEachTime) {
    WriteProfile(m_profile, kFullProfile);
    for (const bool registered : {true, true, false, false}) {
        EXPECT_EQ(Launch(registered, m_profile.c_str()), S_OK) << registered;
        EXPECT_EQ(control::RecordedCommandLines().size(), 1u) << registered;
    }
    // The file is read anew by every call.
    WriteProfile(m_profile, {{"MSI", "/changed"}});
    EXPECT_EQ(Launch(false, m_profile.c_str()), S_OK);
    EXPECT_EQ(control::RecordedCommandLines(),
              std::vector<std::string>{"/sys/dir\\msiexec.exe /changed"});
}

TEST_F(ProfileOperations, UnreadableProfileLeavesEveryTextEmptyAndNoTarget) {
    const std::string otherKey = m_folder.File("other-key.ini");
    WriteProfile(otherKey, kFullProfile, kOtherKeyText);
    const std::string missing = m_folder.File("missing.ini");
    for (const char* file :
         {missing.c_str(), otherKey.c_str(), static_cast<const char*>(nullptr)}) {
        const std::string name = file != nullptr ? file : "(null)";
        EXPECT_EQ(Launch(true, file), E_POINTER) << name;
        EXPECT_TRUE(m_boxes.empty()) << name;
        EXPECT_TRUE(control::RecordedCommandLines().empty()) << name;

        EXPECT_EQ(Launch(false, file), S_OK) << name;
        EXPECT_EQ(m_boxes, std::vector<CShownBox>{Question("", "")}) << name;
        EXPECT_EQ(control::RecordedCommandLines(),
                  std::vector<std::string>{"/sys/dir\\msiexec.exe "})
            << name;
    }
}

TEST_F(ProfileOperations, MissingCaptionAndFailureTextAreEmptyInBothBoxes) {
    WriteProfile(m_profile, {{"Body", "Remove it?"}, {"MSI", "/x"}, {"InstallShield", "Product"}});
    m_startResult = ERROR_FILE_NOT_FOUND;
    for (const bool registered : {true, false}) {
        EXPECT_EQ(Launch(registered, m_profile.c_str()), S_OK) << registered;
        EXPECT_EQ(m_boxes, (std::vector<CShownBox>{Question("", "Remove it?"),
                                                   {kOwner, "", "", kFailureStyle}}))
            << registered;
    }
}

TEST_F(ProfileOperations, MissingRegistrationIsReturnedWithoutAsking) {
    Entries entries = kFullProfile;
    entries["InstallShield"] = "NotRegistered";
    WriteProfile(m_profile, entries);
    EXPECT_EQ(Launch(true, m_profile.c_str()), static_cast<HRESULT>(0x80070002));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(control::RecordedCommandLines().empty());
}

TEST_F(ProfileOperations, EntriesWithoutAZeroByteEndWithTheirBytes) {
    // Stored as bare bytes, not as texts: no terminator among them, and blocks of exactly 16 so
    // that no padding follows either.
    const std::string caption = "Sixteen letters!";
    const std::string arguments = "/x{0123456789AB}";
    CEncryptedProfile profile;
    const LPCSTR keyText = GetProfileKeyText();
    ASSERT_EQ(profile.m_cipherHolder.SetKeyFromText(keyText, GetKeyTextBitCount(keyText)), S_OK);
    for (const auto& [key, bytes] : {std::pair{"Caption", caption}, std::pair{"MSI", arguments}}) {
        ASSERT_EQ(profile.WriteStruct("Uninstall", key, reinterpret_cast<const BYTE*>(bytes.data()),
                                      static_cast<DWORD>(bytes.size()), m_profile.c_str()),
                  1);
    }
    EXPECT_EQ(Launch(false, m_profile.c_str()), S_OK);
    EXPECT_EQ(m_boxes, std::vector<CShownBox>{Question(caption, "")});
    EXPECT_EQ(control::RecordedCommandLines(),
              std::vector<std::string>{"/sys/dir\\msiexec.exe " + arguments});
}

// Stands in for the launch operations to see what the profile-driven ones hand them, and answers
// a status of its choosing.
class CRecordingHelper : public CUninstallHelper {
public:
    // Copies of the texts, which are borrowed for the call only; nullopt for a null one.
    struct CCall {
        std::string m_operation;
        std::optional<std::string> m_caption, m_questionText, m_target, m_failureText;
        HWND m_owner;
    };

    HRESULT KELVO_CALL LaunchMsiUninstall(LPCSTR caption, LPCSTR questionText, LPCSTR target,
                                          LPCSTR failureText, HWND owner) override {
        return Record("msi", caption, questionText, target, failureText, owner);
    }
    HRESULT KELVO_CALL LaunchRegisteredUninstall(LPCSTR caption, LPCSTR questionText, LPCSTR target,
                                                 LPCSTR failureText, HWND owner) override {
        return Record("registered", caption, questionText, target, failureText, owner);
    }

    std::vector<CCall> m_calls;
    HRESULT m_status = S_OK;

protected:
    ~CRecordingHelper() = default;

private:
    HRESULT Record(const char* operation, LPCSTR caption, LPCSTR questionText, LPCSTR target,
                   LPCSTR failureText, HWND owner) {
        m_calls.push_back(
            {operation, Copy(caption), Copy(questionText), Copy(target), Copy(failureText), owner});
        return m_status;
    }
    static std::optional<std::string> Copy(LPCSTR text) {
        return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
    }
};

TEST_F(ProfileOperations, TheLaunchIsCalledThroughTheSlotAndItsStatusReturnedUnchanged) {
    WriteProfile(m_profile, {{"Body", "Remove it?"}, {"MSI", "/x"}});
    CRecordingHelper* recorder = nullptr;
    ASSERT_EQ(CreateInstance(&recorder), S_OK);
    recorder->AddRef();
    IUninstallHelper* helper = recorder;
    for (const HRESULT status : {S_FALSE, static_cast<HRESULT>(0x80070002), S_OK}) {
        recorder->m_status = status;
        recorder->m_calls.clear();
        EXPECT_EQ(helper->LaunchMsiUninstallFromProfile(m_profile.c_str(), kOwner), status);
        EXPECT_EQ(helper->LaunchRegisteredUninstallFromProfile(m_profile.c_str(), kOwner), status);
        ASSERT_EQ(recorder->m_calls.size(), 2u);
        for (const auto& call : recorder->m_calls) {
            const bool msi = call.m_operation == "msi";
            // Texts that could not be read are empty, never null; a target that could not be read
            // is null.
            EXPECT_EQ(call.m_caption, "");
            EXPECT_EQ(call.m_questionText, "Remove it?");
            EXPECT_EQ(call.m_failureText, "");
            EXPECT_EQ(call.m_owner, kOwner);
            EXPECT_EQ(call.m_target, msi ? std::optional<std::string>("/x") : std::nullopt);
        }
        EXPECT_EQ(recorder->m_calls[0].m_operation, "msi");
        EXPECT_EQ(recorder->m_calls[1].m_operation, "registered");
    }
    EXPECT_TRUE(m_boxes.empty());
    recorder->Release();
}

// Run by the case below, in a process started with a profile key text that cannot key a cipher.
TEST_F(ProfileOperations, DISABLED_WithAnUnusableKeyTextNothingIsReadOrShown) {
    WriteProfile(m_profile, kFullProfile, kOtherKeyText);
    CCipherHolder holder;
    const LPCSTR keyText = GetProfileKeyText();
    const HRESULT keyStatus = holder.SetKeyFromText(keyText, GetKeyTextBitCount(keyText));
    ASSERT_LT(keyStatus, 0);
    for (const bool registered : {true, false}) {
        EXPECT_EQ(Launch(registered, m_profile.c_str()), keyStatus) << registered;
        EXPECT_TRUE(m_boxes.empty()) << registered;
        EXPECT_TRUE(control::RecordedCommandLines().empty()) << registered;
    }
}

TEST(ProfileOperationsKeySetting, UnusableKeyTextEndsBothOperationsWithTheKeySetUpStatus) {
    // Not hexadecimal, and hexadecimal of no key size.
    for (const char* keyText : {"not-hexadecimal", "0123456789abcdef"}) {
        EXPECT_EQ(RunTestInFreshProcess(
                      "ProfileOperations.DISABLED_WithAnUnusableKeyTextNothingIsReadOrShown",
                      {{"QAXUTILS_PROFILE_KEY", keyText}}),
                  0)
            << keyText;
    }
}
} // namespace

} // namespace qaxutils
