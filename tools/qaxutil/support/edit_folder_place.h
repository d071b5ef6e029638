// POSIX: where the private folders of edits go: a parent folder that only this user or root
// controls, and there each folder named for the process that owns it, so that the leftovers of
// an edit that was killed are known and removed by the next edit once that process is gone.
#pragma once

#include "platform/posix/kernel/file_descriptor.h"

#include <string>

namespace qaxutils {

struct CEditFolderParent {
    posix::CFileDescriptor m_folder; // held open: the private folder is made and used through it
    std::string m_path;
};

// $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp: the first that this user or root owns and nobody
// else may write, or root's sticky /tmp, where nobody may rename or remove another's entries.
// Passing over a setting says so on stderr; raises a CCommandFailure when none will do.
CEditFolderParent ChooseEditFolderParent();

// The name of a new private folder of this process: the prefix, the process's mark and a random
// part nobody can guess.
std::string NewEditFolderName();

// Removes the private folders in the parent that this user's edits left, whose processes are
// gone; a folder kept for the user (its text could not be written) is not one of them.
void RemoveEditLeftovers(const CEditFolderParent& parent);

// The name the folder takes when it is kept for the user: no later edit removes it.
std::string KeptEditFolderName(const std::string& name);

} // namespace qaxutils
