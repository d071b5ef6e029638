// POSIX: removing a folder and everything in it through descriptors, following no link: a link
// in it is removed as a link, and a folder renamed or replaced meanwhile is never left for
// another. Only calls that a signal handler may make.
#pragma once

namespace qaxutils {

// Removes the entry `name` of the folder held by `parent`, a folder with all that it holds;
// what cannot be removed stays. False when anything stays.
bool RemoveTreeAt(int parent, const char* name) noexcept;

} // namespace qaxutils
