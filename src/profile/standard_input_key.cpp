#include "platform/first_line_read.h"
#include "profile/profile_key_file.h"

namespace qaxutils {

CKeyTextRead ReadStandardInputKey(std::chrono::milliseconds wait) {
    return TakeReadKeyLine(ReadFirstLineOfStandardInput(kMaxKeyLineBytes, wait), "standard input");
}

} // namespace qaxutils
