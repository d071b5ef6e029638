// Windows: files are guarded by their access lists, not by mode bits, and a user's own folders
// keep others out by default: nothing to tell from the mode.
#include "profile_key_source.h"

namespace qaxutils {

std::string FindKeyFileExposure(const std::string&) {
    return {};
}

} // namespace qaxutils
