/* Reads the DLL's version back as Windows shows it: the version resource through the system's
   own version calls (those behind Explorer's properties), the image version from the PE header.
   Arguments: the DLL's path and the project's version, MAJOR.MINOR.PATCH. */
#include "host_check.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* Compares the version that Windows reads from a DLL with the one given on the command line. The
   version block loaded in main is checked twice: its fixed numeric record here, its
   language-dependent texts in CheckTexts. Both get pointers into that block, so it must stay
   allocated until they return. CheckImageVersion reads the PE header from the file itself and runs
   even when the resource could not be loaded. Failed checks are collected for ReportChecks, so a
   null pointer needs its own return after the check. */
static void CheckFixedInfo(const void* info, unsigned major, unsigned minor, unsigned patch) {
    VS_FIXEDFILEINFO* fixed = NULL;
    UINT size = 0;
    CHECK(VerQueryValueA(info, "\\", (void**)&fixed, &size) && size >= sizeof *fixed,
          "no fixed version information");
    if (fixed == NULL) {
        return;
    }
    CHECK(fixed->dwSignature == VS_FFI_SIGNATURE, "signature 0x%08lX",
          (unsigned long)fixed->dwSignature);
    const DWORD high = (DWORD)MAKELONG(minor, major);
    const DWORD low = (DWORD)MAKELONG(0, patch);
    CHECK(fixed->dwFileVersionMS == high && fixed->dwFileVersionLS == low,
          "file version 0x%08lX 0x%08lX", (unsigned long)fixed->dwFileVersionMS,
          (unsigned long)fixed->dwFileVersionLS);
    CHECK(fixed->dwProductVersionMS == high && fixed->dwProductVersionLS == low,
          "product version 0x%08lX 0x%08lX", (unsigned long)fixed->dwProductVersionMS,
          (unsigned long)fixed->dwProductVersionLS);
    CHECK(fixed->dwFileType == VFT_DLL, "file type %lu", (unsigned long)fixed->dwFileType);
    CHECK(fixed->dwFileFlags == 0, "file flags 0x%lX", (unsigned long)fixed->dwFileFlags);
}

static void CheckTexts(const void* info, const char* version) {
    struct {
        WORD m_language;
        WORD m_codePage;
    }* translation = NULL;
    UINT size = 0;
    /* One entry is a language word and a code page word, hence at least four bytes. Only the first
       entry is looked at, and it also names the string table read below. */
    CHECK(VerQueryValueA(info, "\\VarFileInfo\\Translation", (void**)&translation, &size) &&
              size >= 4,
          "no translation list");
    if (translation == NULL) {
        return;
    }
    CHECK(translation->m_language == 0x409 && translation->m_codePage == 1200,
          "translation %04X %u", translation->m_language, translation->m_codePage);
    const struct {
        const char* m_name;
        const char* m_expected;
    } kTexts[] = {{"ProductName", "QAXUTILS"},
                  {"FileDescription", "Helper objects for a product's own programs"},
                  {"OriginalFilename", "QAXUTILS.dll"},
                  {"InternalName", "QAXUTILS"},
                  {"FileVersion", version},
                  {"ProductVersion", version}};
    for (size_t i = 0; i < sizeof kTexts / sizeof kTexts[0]; ++i) {
        char path[128];
        /* Both words become four hexadecimal digits: 0x409 and 1200 give
           \StringFileInfo\040904B0\ProductName. */
        snprintf(path, sizeof path, "\\StringFileInfo\\%04X%04X\\%s", translation->m_language,
                 translation->m_codePage, kTexts[i].m_name);
        /* Reset on each round: a missing text must show as NULL and not be compared through the
           pointer of the text before it. */
        const char* text = NULL;
        size = 0;
        VerQueryValueA(info, path, (void**)&text, &size);
        CHECK(text != NULL && strcmp(text, kTexts[i].m_expected) == 0, "%s is \"%s\"",
              kTexts[i].m_name, text ? text : "(none)");
    }
}

/* The PE header's image version, read from the file as the loader reads it. */
static void CheckImageVersion(const char* path, unsigned major, unsigned minor) {
    FILE* file = fopen(path, "rb");
    CHECK(file != NULL, "cannot open %s", path);
    if (file == NULL) {
        return;
    }
    IMAGE_DOS_HEADER dos;
    IMAGE_NT_HEADERS32 nt;
    /* The order matters: e_lfanew is used only once the DOS signature has matched, and a failed
       step leaves nt unread, so its fields are looked at only when read is true. */
    const int read = fread(&dos, sizeof dos, 1, file) == 1 && dos.e_magic == IMAGE_DOS_SIGNATURE &&
                     fseek(file, dos.e_lfanew, SEEK_SET) == 0 &&
                     fread(&nt, sizeof nt, 1, file) == 1 && nt.Signature == IMAGE_NT_SIGNATURE;
    fclose(file);
    CHECK(read, "%s has no PE header", path);
    if (read) {
        CHECK(nt.OptionalHeader.MajorImageVersion == major &&
                  nt.OptionalHeader.MinorImageVersion == minor,
              "image version %u.%u", nt.OptionalHeader.MajorImageVersion,
              nt.OptionalHeader.MinorImageVersion);
    }
}

int main(int argc, char** argv) {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;
    /* The version is used in two forms, as three numbers and as the text itself. With 1.2.03 the
       numbers would match a 1.2.3 resource but the texts would not. */
    if (argc != 3 || sscanf(argv[2], "%u.%u.%u", &major, &minor, &patch) != 3) {
        fprintf(stderr, "usage: version_resource_host DLL MAJOR.MINOR.PATCH\n");
        return 2;
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(argv[1], &ignored);
    CHECK(size > 0, "no version resource in %s (%lu)", argv[1], (unsigned long)GetLastError());
    void* info = size > 0 ? malloc(size) : NULL;
    if (info != NULL && GetFileVersionInfoA(argv[1], 0, size, info)) {
        CheckFixedInfo(info, major, minor, patch);
        CheckTexts(info, argv[2]);
    } else {
        CHECK(0, "cannot read the version resource of %s", argv[1]);
    }
    free(info);
    /* The PE header holds only a major and a minor image version, so the patch number is not
       passed. */
    CheckImageVersion(argv[1], major, minor);
    return ReportChecks();
}
