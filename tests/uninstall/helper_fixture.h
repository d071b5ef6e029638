// A helper object under test, with the message boxes that its operations show recorded through
// the POSIX layer's responder instead of being drawn, and answered from a queue.
#pragma once

#include "object/creatable.h"
#include "platform/control/control.h"
#include "uninstall/uninstall_helper.h"

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {

struct CShownBox {
    HWND m_owner;
    std::string m_text;
    std::string m_caption;
    UINT m_style;
    bool operator==(const CShownBox&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const CShownBox& box) {
    return out << "{" << box.m_text << " | " << box.m_caption << " | " << box.m_style << "}";
}

// From now on each box goes into `boxes` (a null text as "(null)") and is answered with the
// front of `answers`, or OK once they are used up. Both must outlive the responder.
inline void RecordMessageBoxes(std::vector<CShownBox>& boxes, std::deque<int>& answers) {
    qaxutils::control::SetMessageBoxResponder(
        [&boxes, &answers](HWND owner, const char* text, const char* caption, UINT style) {
            boxes.push_back({owner, text != nullptr ? text : "(null)",
                             caption != nullptr ? caption : "(null)", style});
            if (answers.empty()) {
                return IDOK;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
}

// Each test gets a fresh helper and the recorder; what a test steers through control.h (the
// registry, recorded starts, the system directory) goes back to its settings afterwards.
class UninstallHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordMessageBoxes(m_boxes, m_answers);
        ASSERT_EQ(CreateInstance(&m_helper), S_OK);
        m_helper->AddRef();
    }
    void TearDown() override {
        m_helper->Release();
        qaxutils::control::ClearMessageBoxResponder();
        qaxutils::control::ClearRegistry();
        qaxutils::control::StopRecordingProgramStarts();
        qaxutils::control::SetSystemDirectory(std::nullopt);
    }

    CUninstallHelper* m_helper = nullptr;
    std::deque<int> m_answers;
    std::vector<CShownBox> m_boxes;
};

} // namespace qaxutils
