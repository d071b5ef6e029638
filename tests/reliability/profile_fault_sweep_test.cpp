// Every profile write under a fault at each of its file-system steps: a failing open, write,
// fsync or rename, a short write, a disk that is full from some write on. Each write must report
// the failure and leave the file whole: its previous content, or (when only the folder's fsync
// after the rename failed) the new one. An encrypted entry's two keys land in one replace, so no
// fault leaves one without the other.
#include "figures.h"
#include "platform/control/control.h"
#include "platform/win32.h"
#include "profile/encrypted_profile.h"
#include "support/file_text.h"
#include "support/profile_leftovers.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

using qaxutils::control::CProfileStepFault;
using qaxutils::control::ProfileFileStep;

constexpr char kKeyText[] = "00112233445566778899AABBCCDDEEFF";

// One write operation on a profile: true when it reports success.
struct CWriteCase {
    const char* m_name;
    std::function<bool(const char* file)> m_write;
    bool m_encrypted;
};

CWriteCase PlainWrite(const char* name, std::function<BOOL(const char* file)> write) {
    return {name, [write](const char* file) { return write(file) != FALSE; }, false};
}

CWriteCase EncryptedWrite(const char* name,
                          std::function<LONG(CEncryptedProfile& profile, const char* file)> write) {
    return {name,
            [write](const char* file) {
                CEncryptedProfile profile;
                return profile.m_cipherHolder.SetKeyFromText(kKeyText, 128) >= 0 &&
                       write(profile, file) != 0;
            },
            true};
}

std::vector<CWriteCase> WriteCases() {
    static BYTE block[40] = {1, 2, 3};
    using P = CEncryptedProfile;
    return {
        PlainWrite(
            "string, new key",
            [](const char* f) { return WritePrivateProfileStringA("Plain", "New", "v", f); }),
        PlainWrite(
            "string, replaced",
            [](const char* f) { return WritePrivateProfileStringA("Plain", "Name", "new", f); }),
        PlainWrite(
            "string, new section",
            [](const char* f) { return WritePrivateProfileStringA("Added", "Key", "v", f); }),
        PlainWrite("struct",
                   [](const char* f) {
                       return WritePrivateProfileStructA("Plain", "Block", block, sizeof block, f);
                   }),
        PlainWrite(
            "key deleted",
            [](const char* f) { return WritePrivateProfileStringA("Plain", "Name", nullptr, f); }),
        PlainWrite(
            "section deleted",
            [](const char* f) { return WritePrivateProfileStringA("Plain", nullptr, nullptr, f); }),
        EncryptedWrite("encrypted string, replaced",
                       [](P& p, const char* f) {
                           return p.WriteString("Uninstall", "Caption",
                                                "A caption of another length", f);
                       }),
        EncryptedWrite(
            "encrypted string, new section",
            [](P& p, const char* f) { return p.WriteString("Added", "Body", "text", f); }),
        EncryptedWrite("encrypted int",
                       [](P& p, const char* f) { return p.WriteInt("Uninstall", "Count", -1, f); }),
        EncryptedWrite("encrypted struct",
                       [](P& p, const char* f) {
                           return p.WriteStruct("Uninstall", "Block", block, sizeof block, f);
                       }),
    };
}

class CStepRecorder {
public:
    void Install() {
        qaxutils::control::SetProfileFaultHook([this](ProfileFileStep step) {
            m_steps.push_back(step);
            return CProfileStepFault{};
        });
    }
    std::vector<ProfileFileStep> m_steps;
};

// A fault plan: what the step with this index among all steps of the write, and the write
// step with this index among the write steps, do.
struct CFaultPlan {
    std::string m_description;
    std::function<CProfileStepFault(ProfileFileStep step, std::size_t index, std::size_t write)>
        m_fault;
};

int ErrorFor(ProfileFileStep step, bool alternative) {
    switch (step) {
    case ProfileFileStep::Open:
        return alternative ? EMFILE : EACCES;
    case ProfileFileStep::Write:
        return alternative ? EIO : ENOSPC;
    case ProfileFileStep::Sync:
        return alternative ? ENOSPC : EIO;
    case ProfileFileStep::Rename:
        return alternative ? EACCES : EXDEV;
    case ProfileFileStep::SyncFolder:
        return EIO;
    }
    return EIO;
}

class ProfileFaultSweep : public testing::Test {
protected:
    void SetUp() override {
        CEncryptedProfile profile;
        ASSERT_GE(profile.m_cipherHolder.SetKeyFromText(kKeyText, 128), 0);
        // A profile as the product leaves it, plus a plain section a person added.
        ASSERT_TRUE(
            profile.WriteString("Uninstall", "Caption", "Remove the product", m_file.c_str()));
        ASSERT_TRUE(profile.WriteInt("Uninstall", "Count", 7, m_file.c_str()));
        ASSERT_TRUE(WritePrivateProfileStringA("Plain", "Name", "old", m_file.c_str()));
        ASSERT_TRUE(WritePrivateProfileStringA("Plain", "Other", "kept", m_file.c_str()));
        m_original = ReadFileText(m_file);
    }
    void TearDown() override { qaxutils::control::SetProfileFaultHook({}); }

    void ResetFile() { WriteFileText(m_file, m_original); }

    CTempDir m_folder;
    std::string m_file = m_folder.File("profile.ini");
    std::string m_original;
};

TEST_F(ProfileFaultSweep, EveryFailedWriteReportsFailureAndLeavesTheFileWhole) {
    std::size_t tried = 0, damaged = 0, torn = 0, wronglyReported = 0, temporariesLeft = 0;
    for (const CWriteCase& writeCase : WriteCases()) {
        SCOPED_TRACE(writeCase.m_name);
        // A clean run: the new content, and the steps the write takes.
        ResetFile();
        CStepRecorder recorder;
        recorder.Install();
        ASSERT_TRUE(writeCase.m_write(m_file.c_str()));
        qaxutils::control::SetProfileFaultHook({});
        const std::string written = ReadFileText(m_file);

        std::vector<CFaultPlan> plans;
        for (std::size_t failing = 0; failing < recorder.m_steps.size(); ++failing) {
            for (bool alternative : {false, true}) {
                const int error = ErrorFor(recorder.m_steps[failing], alternative);
                const std::string at =
                    "step " + std::to_string(failing) + " errno " + std::to_string(error);
                plans.push_back({at, [=](ProfileFileStep, std::size_t index, std::size_t) {
                                     return CProfileStepFault{index == failing ? error : 0};
                                 }});
                // A disk that stays full: this step and every later one fail.
                plans.push_back(
                    {at + " and on", [=](ProfileFileStep, std::size_t index, std::size_t) {
                         return CProfileStepFault{index >= failing ? error : 0};
                     }});
            }
        }
        // Short writes of a quarter of the file, the disk full from the n-th of them on.
        for (std::size_t failing = 0; failing < 6; ++failing) {
            const std::size_t limit = m_original.size() / 4;
            plans.push_back({"short writes, full from write " + std::to_string(failing),
                             [=](ProfileFileStep step, std::size_t, std::size_t write) {
                                 const bool full =
                                     step == ProfileFileStep::Write && write >= failing;
                                 return CProfileStepFault{full ? ENOSPC : 0, limit};
                             }});
        }

        for (const CFaultPlan& plan : plans) {
            ResetFile();
            std::size_t index = 0;
            std::size_t writeIndex = 0;
            bool injected = false;
            bool failedSyncFolderOnly = true;
            qaxutils::control::SetProfileFaultHook([&](ProfileFileStep step) {
                const CProfileStepFault fault = plan.m_fault(step, index++, writeIndex);
                writeIndex += step == ProfileFileStep::Write ? 1 : 0;
                if (fault.m_error != 0) {
                    failedSyncFolderOnly =
                        failedSyncFolderOnly && !injected && step == ProfileFileStep::SyncFolder;
                    injected = true;
                }
                return fault;
            });
            const bool reported = writeCase.m_write(m_file.c_str());
            qaxutils::control::SetProfileFaultHook({});
            if (!injected) {
                continue; // the write was done before the failing step came
            }
            ++tried;
            const std::string now = ReadFileText(m_file);
            if (now != m_original && !(failedSyncFolderOnly && now == written)) {
                ++damaged;
                torn += writeCase.m_encrypted ? 1 : 0;
                ADD_FAILURE() << "damaged: " << plan.m_description << "\n" << now;
            }
            if (reported) {
                ++wronglyReported;
                ADD_FAILURE() << "reported success: " << plan.m_description;
            }
            temporariesLeft += LeftoversBeside(m_file);
        }
    }
    RecordFigure("fault injection: cases tried", tried);
    RecordFigure("fault injection: profiles damaged", damaged);
    RecordFigure("fault injection: encrypted entries read wrong or torn", torn);
    RecordFigure("fault injection: failures reported as success", wronglyReported);
    RecordFigure("fault injection: temporary files left", temporariesLeft);
    EXPECT_EQ(temporariesLeft, 0u);
    EXPECT_EQ(torn, 0u);
}

} // namespace

} // namespace qaxutils
