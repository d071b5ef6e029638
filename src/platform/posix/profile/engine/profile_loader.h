// POSIX: the parsed text of a private-profile file, from the cache while the file is unchanged.
#pragma once

#include "platform/posix/profile/engine/profile_text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace qaxutils::profile_engine {

// A missing file gives an empty text, with ENOENT in error. On another failure: nullptr, with the
// errno in error.
std::shared_ptr<const CProfileText> LoadProfile(const std::string& path, int& error);

// Records the text just written to the file, so the next read needs no parse; knownAt is a moment
// before the new file was written, stamped whether its modification time is one no other write
// can give it (then the file's status alone shows that it still holds the text).
void RememberWrittenProfile(const std::string& path, const struct stat& written,
                            std::shared_ptr<const CProfileText> text, std::int64_t knownAt,
                            bool stamped);

} // namespace qaxutils::profile_engine
