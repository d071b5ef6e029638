// A profile's ini or json form written out section by section as the sections are read, in
// pieces, so that neither the whole form nor the whole content of a large profile stands in
// memory.
#pragma once

#include "profile_content.h"

#include <functional>
#include <string>
#include <string_view>

namespace qaxutils {

class CProfileFormStream {
public:
    using CWrite = std::function<void(std::string_view)>;

    CProfileFormStream(bool json, CWrite write) : m_json(json), m_write(std::move(write)) {}

    void AddSection(const CProfileSection& section);
    // The rest of the form; the form of an empty profile when no section came.
    void Finish();

private:
    static constexpr std::size_t kPieceBytes = 64 * 1024;

    bool m_json;
    CWrite m_write;
    std::string m_pending;
    bool m_anySection = false;
};

} // namespace qaxutils
