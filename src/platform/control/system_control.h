// Control of the POSIX layer: system facts (version, keyboard, metrics, the process token, the
// libraries that can be found or loaded and their exports, the terminal session) and a census of
// the handles and buffers that the layer has handed out and not yet got back.
#pragma once

#include "platform/posix/system/system_facts.h"
#include "platform/win32.h"

#include <functional>
#include <string>
#include <vector>

namespace qaxutils::control {

// What GetVersionExA reports; GetVersion packs the same numbers. The defaults are the emulated
// system's: NT 5.1, build 2600, Service Pack 3, Terminal Services in single-user mode.
using posix::CSystemVersion;

// Also sets GetVersion's value to the packed form of these numbers.
void SetSystemVersion(const CSystemVersion& version);
// GetVersionExA returns FALSE and fills nothing.
void SetVersionQueryFails(bool fails);
// GetVersion's value, until the next SetSystemVersion.
void SetVersionValue(DWORD value);
// Called at the start of every GetVersionExA, outside the layer's lock (null: nothing).
void SetVersionQueryObserver(std::function<void()> observer);

// GetKeyboardType(0) and GetKeyboardType(1); the real-system default is type 4 (enhanced
// 101/102-key), subtype 0.
void SetKeyboardType(int type, int subtype);
// GetSystemMetrics(index); metrics never set answer 0 (so double-byte character sets are off).
void SetSystemMetric(int index, int value);

// A group of the process token: its SID as text ("S-1-5-32-544") and its attributes.
using posix::CTokenGroup;
// The groups of tokens opened from now on, in list order, in place of the real system's.
// Throws std::invalid_argument for a SID that is not well-formed text.
void SetTokenGroups(const std::vector<CTokenGroup>& groups);
void SetTokenOpenFails(bool fails);
void SetTokenQueryFails(bool fails);

// Whether a pseudo library ("ntdll.dll", "kernel32.dll", "wtsapi32.dll") can be found by
// GetModuleHandleA or loaded by LoadLibraryA, and whether GetProcAddress finds an export in it.
void SetLibraryAvailable(const char* library, bool available);
void SetExportAvailable(const char* library, const char* exportName, bool available);

// The current terminal session: its client protocol type (WTS_PROTOCOL_TYPE_*) and connect state.
// The real-system protocol is remote (WTS_PROTOCOL_TYPE_RDP) under SSH, else the console.
void SetSessionProtocol(USHORT protocol);
void SetSessionState(WTS_CONNECTSTATE_CLASS state);
void SetSessionQueryFails(WTS_INFO_CLASS infoClass, bool fails);

// Everything above back to the real-system defaults.
void ResetSystem();

// What the layer has handed out and not yet got back.
struct CSystemResourceCensus {
    int m_openHandles = 0;    // handles awaiting CloseHandle
    int m_liveSids = 0;       // SIDs awaiting FreeSid
    int m_localBlocks = 0;    // blocks awaiting LocalFree
    int m_sessionBuffers = 0; // buffers awaiting WTSFreeMemory
    int m_libraryLoads = 0;   // LoadLibraryA calls awaiting FreeLibrary
    bool operator==(const CSystemResourceCensus&) const = default;
};
CSystemResourceCensus TakeSystemResourceCensus();

} // namespace qaxutils::control
