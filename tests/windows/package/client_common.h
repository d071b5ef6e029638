/* What the package's clients share: output without a C runtime (text written to standard output
   with kernel32's WriteFile, numbers formatted here), and the calls of the three entry points that
   hand out no object, which read the same in C and C++. */
#pragma once

#include <qaxutils/qaxutils.h>

static void Print(const char* text) {
    DWORD length = 0;
    DWORD written = 0;
    while (text[length] != 0) {
        ++length;
    }
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, 0);
}

static void PrintHex(unsigned long value, int digits) {
    char text[9];
    text[digits] = 0;
    while (digits-- > 0) {
        text[digits] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    }
    Print(text);
}

static void PrintDecimal(long value) {
    char text[12];
    int at = 11;
    unsigned long magnitude = value < 0 ? 0ul - (unsigned long)value : (unsigned long)value;
    text[at] = 0;
    do {
        text[--at] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        text[--at] = '-';
    }
    Print(text + at);
}

/* A status as the 32-bit pattern that Windows shows. */
static void PrintStatus(const char* what, HRESULT status) {
    Print(what);
    Print(": 0x");
    PrintHex((unsigned long)status, 8);
    Print("\n");
}

/* A class record of the list that KelvoGetClassIDArray fills: {CLASS-ID} name. */
static void PrintClassRecord(const unsigned char* record) {
    static const int kGroups[] = {4, 2, 2, 2, 6};
    int at = 0;
    Print("{");
    for (int group = 0; group < 5; ++group) {
        /* The first three fields are little-endian numbers, the last eight bytes in order. */
        for (int b = 0; b < kGroups[group]; ++b) {
            const int index = group < 3 ? at + kGroups[group] - 1 - b : at + b;
            PrintHex(record[index], 2);
        }
        at += kGroups[group];
        Print(group < 4 ? "-" : "} ");
    }
    /* The name: UTF-16LE, ASCII in this module. */
    for (int c = 0; c < KELVO_CLASS_NAME_LENGTH && record[16 + 2 * c] != 0; ++c) {
        const char character[2] = {(char)record[16 + 2 * c], 0};
        Print(character);
    }
    Print("\n");
}

/* The library's path, its characters beyond ASCII shown as '?'. */
static void PrintLocation(const WCHAR* location) {
    Print("location: ");
    for (int c = 0; location[c] != 0; ++c) {
        const char character[2] = {location[c] < 0x80 ? (char)location[c] : '?', 0};
        Print(character);
    }
    Print("\n");
}

static void PrintLockCount(void) {
    Print("lock count: ");
    PrintDecimal(KelvoModuleGetLockCount());
    Print("\n");
}

/* The class list, the library's location and the lock count; 0 when all were answered. */
static int PrintModuleFacts(void) {
    static unsigned char list[KELVO_CLASS_LIST_SIZE(1)];
    LONG size = 0;
    KelvoGetClassIDArray(0, &size);
    if (size != (LONG)sizeof list) {
        Print("unexpected class list size\n");
        return 1;
    }
    const LONG count = KelvoGetClassIDArray(list, &size);
    Print("classes: ");
    PrintDecimal(count);
    Print("\n");
    for (LONG i = 0; i < count; ++i) {
        PrintClassRecord(KELVO_CLASS_LIST_RECORD(list, i));
    }

    WCHAR location[262];
    LONG length = 262;
    if (KelvoGetLibraryLocation(location, &length) <= 0) {
        Print("no location\n");
        return 1;
    }
    PrintLocation(location);
    PrintLockCount();
    return 0;
}
