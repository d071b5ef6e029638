// The floor under `qaxutil profile list FILE SECTION`, as a program of its own: the section
// listed with Nettle alone (see CRawProfileLister) and printed as the tool prints it, one entry
// line each. Arguments: FILE SECTION KEYTEXT.
#include "raw_profile_listing.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    return PrintRawList(
               CRawProfileLister(argv[3]).ListSection(argv[1], argv[2], ERawListForm::EntryLines))
               ? 0
               : 1;
}
