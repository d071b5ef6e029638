// The eleven answers of one CPlatformInfo, taken in a fresh process, and their text form
// ("code 5: IsKnownPlatform IsNTPlatform ...": the code, then the queries that answered yes).
#pragma once

#include "platform/control/control.h"
#include "platforminfo/platform_info.h"
#include "platforminfo/platform_queries.h"
#include "support/child_process.h"

#include <iterator>
#include <string>
#include <string_view>

namespace qaxutils {

struct PlatformAnswers {
    HRESULT m_created = E_FAIL;
    LONG m_platformCode = -1;
    BYTE m_answers[std::size(kPlatformYesNoQueries)] = {};
    HRESULT m_worstQueryStatus = S_OK;
    // The system's handles, SIDs, blocks, buffers and libraries are all back after Release.
    bool m_releasedEverything = false;
    // This construction read the version, so the record was not inherited already classified
    // from the parent process.
    bool m_classifiedHere = false;
};

inline PlatformAnswers ReadAnswers(IPlatformInfo* platformInfo) {
    PlatformAnswers answers;
    answers.m_created = S_OK;
    answers.m_worstQueryStatus = platformInfo->GetPlatformCode(&answers.m_platformCode);
    for (std::size_t index = 0; index < std::size(kPlatformYesNoQueries); ++index) {
        const HRESULT status =
            (platformInfo->*kPlatformYesNoQueries[index].m_query)(&answers.m_answers[index]);
        if (status != S_OK) {
            answers.m_worstQueryStatus = status;
        }
    }
    return answers;
}

// The answer of the yes/no query of that name.
inline BYTE AnswerOf(const PlatformAnswers& answers, std::string_view query) {
    for (std::size_t index = 0; index < std::size(kPlatformYesNoQueries); ++index) {
        if (kPlatformYesNoQueries[index].m_name == query) {
            return answers.m_answers[index];
        }
    }
    ADD_FAILURE() << "no query named " << query;
    return 0xFF;
}

// Anything but S_OK from a query, an answer other than 0 or 1, or a leak shows in the text.
inline std::string Describe(const PlatformAnswers& answers) {
    if (answers.m_created != S_OK) {
        return "not created: " + std::to_string(answers.m_created);
    }
    std::string text = "code " + std::to_string(answers.m_platformCode) + ":";
    for (std::size_t index = 0; index < std::size(kPlatformYesNoQueries); ++index) {
        const BYTE answer = answers.m_answers[index];
        if (answer != 0) {
            text += std::string(" ") + kPlatformYesNoQueries[index].m_name;
        }
        if (answer > 1) {
            text += "=" + std::to_string(answer);
        }
    }
    if (answers.m_worstQueryStatus != S_OK) {
        text += " status=" + std::to_string(answers.m_worstQueryStatus);
    }
    if (!answers.m_releasedEverything) {
        text += " LEAKED";
    }
    if (!answers.m_classifiedHere) {
        text += " INHERITED-RECORD";
    }
    return text;
}

// In a fresh process: the system reset to its defaults and then arranged, the process's first
// CPlatformInfo built, asked everything and released. The calling process must never have built
// one itself.
template <class Arrange>
PlatformAnswers ObserveFirstInstance(Arrange&& arrange) {
    return RunInChildProcess<PlatformAnswers>([&arrange] {
        static bool versionRead = false;
        qaxutils::control::ResetSystem();
        qaxutils::control::SetVersionQueryObserver([] { versionRead = true; });
        arrange();
        const auto before = qaxutils::control::TakeSystemResourceCensus();
        IPlatformInfo* platformInfo = nullptr;
        PlatformAnswers answers;
        answers.m_created = CreatePlatformInfo(&platformInfo);
        if (platformInfo != nullptr) {
            answers = ReadAnswers(platformInfo);
            platformInfo->Release();
        }
        answers.m_releasedEverything = before == qaxutils::control::TakeSystemResourceCensus();
        answers.m_classifiedHere = versionRead;
        return answers;
    });
}

} // namespace qaxutils
