// The floors under qaxutil's whole-profile commands, as a program of their own, with Nettle
// alone:
//   export FILE KEYTEXT             every entry of every section deciphered and printed in the
//                                   export's ini form
//   rekey FILE KEYTEXT NEWKEYTEXT FORM OUT
//                                   the same deciphering, then the profile's ini form FORM
//                                   enciphered under the new key and written to OUT once
//   edit FILE KEYTEXT FORM OUT EDITOR
//                                   the export's deciphering into the ini form, which EDITOR
//                                   edits in a file beside OUT, then FORM enciphered and written
//                                   to OUT once
//   import FORM KEYTEXT OUT         the ini form FORM enciphered and written to OUT once
// Writes land as every profile replace does (see WriteBytesOnce).
#include "import_floor.h"
#include "raw_profile_listing.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr char kIniFormHeader[] =
    "# Encrypted profile, deciphered. Entries: text KEY = \"TEXT\" | integer KEY = NUMBER |\n"
    "# bytes KEY = HEX. Escapes in quotes: \\\\ \\\" \\t \\n \\r \\xNN.\n\n";

std::string ReadText(const char* path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

bool Encipher(const char* form, const char* key, const char* out) {
    const std::string bytes = qaxutils::CImportFloor(key).EncipherForm(ReadText(form));
    return !bytes.empty() && qaxutils::WriteBytesOnce(bytes, out);
}

// The form handed to the editor and read back as an edit does: written to a file of this user's
// alone, the editor run on it and waited for.
bool RunEditorOn(const std::string& form, const std::string& file, char* editor) {
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << form;
        if (!out.flush()) {
            return false;
        }
    }
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
    std::string path = file;
    char* arguments[] = {editor, path.data(), nullptr};
    pid_t child = 0;
    int status = 0;
    return posix_spawn(&child, editor, nullptr, nullptr, arguments, environ) == 0 &&
           waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           !ReadText(file.c_str()).empty();
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "export" && argc == 4) {
        // The header of the export's ini form, then its sections.
        const std::string list =
            CRawProfileLister(argv[3]).ListEverySection(argv[2], ERawListForm::EntryLines);
        return std::fputs(kIniFormHeader, stdout) >= 0 && PrintRawList(list) ? 0 : 1;
    }
    if (mode == "rekey" && argc == 7) {
        const std::string list = CRawProfileLister(argv[3]).ListEverySection(argv[2]);
        return list.size() > 1 && Encipher(argv[5], argv[4], argv[6]) ? 0 : 1;
    }
    if (mode == "edit" && argc == 7) {
        const std::string form =
            kIniFormHeader + RawListLines(CRawProfileLister(argv[3]).ListEverySection(
                                 argv[2], ERawListForm::EntryLines));
        return RunEditorOn(form, std::string(argv[5]) + ".edited", argv[6]) &&
                       Encipher(argv[4], argv[3], argv[5])
                   ? 0
                   : 1;
    }
    if (mode == "import" && argc == 5) {
        return Encipher(argv[2], argv[3], argv[4]) ? 0 : 1;
    }
    return 2;
}
