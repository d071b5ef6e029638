// POSIX layer: a message box as its style describes it: the buttons, which one Enter takes, the
// answer when it is closed without a choice, and its icon.
#pragma once

#include "platform/win32.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qaxutils::posix {

struct CButton {
    const char* m_name;
    int m_id;
    // Whether the name's first letter is the button's access key (Alt+letter), as on Windows;
    // OK and Cancel have none: Enter and Escape are theirs.
    bool m_accessKey;
};

enum class EBoxIcon { kNone, kError, kQuestion, kWarning, kInformation };
// The icon's name in the desktop's icon theme ("dialog-error"), empty for none.
const char* IconName(EBoxIcon icon);

class CBoxLayout {
public:
    explicit CBoxLayout(UINT style);

    std::span<const CButton> Buttons() const { return m_buttons; }
    std::size_t DefaultIndex() const { return m_default; }
    int DefaultId() const { return m_buttons[m_default].m_id; }
    bool HasButton(int id) const;
    // Escape, closing the window or losing the dialog: Cancel where the box has it, else No,
    // else its first button (OK, Abort).
    int SafeId() const;
    EBoxIcon Icon() const { return m_icon; }
    // The buttons in the order a dialog program is given them: the default one first, where the
    // keyboard focus starts (the dialog programs give Enter to the first button), then the
    // others in their Windows order.
    std::vector<CButton> DefaultFirst() const;

private:
    std::span<const CButton> m_buttons;
    std::size_t m_default = 0;
    EBoxIcon m_icon = EBoxIcon::kNone;
};

// A button's name or its first letter, any case, among `buttons`.
std::optional<int> FindButton(std::span<const CButton> buttons, const std::string& answer);
// Every button a box may have, for the names the answer setting accepts.
std::span<const CButton> EveryButton();

} // namespace qaxutils::posix
