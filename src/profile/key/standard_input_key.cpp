// The key text of standard input's first line, apart from the key file's read so that the module,
// which reads no standard input, links none of it.
#include "platform/first_line_read.h"
#include "profile/key/profile_key_file.h"

namespace qaxutils {

CKeyTextRead ReadStandardInputKey(std::chrono::milliseconds wait) {
    return TakeReadKeyLine(ReadFirstLineOfStandardInput(kMaxKeyLineBytes, wait), "standard input");
}

} // namespace qaxutils
