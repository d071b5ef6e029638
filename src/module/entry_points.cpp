// The four exported entry points, declared in the public header.
#include "module/module_state.h"
#include "object/identifier.h"
#include "object/module_lock_count.h"
#include "status/operation_boundary.h"

#include <cstring>
#include <string>

namespace qaxutils {
namespace {
constexpr LONG kHeaderSize = KELVO_CLASS_LIST_HEADER_SIZE;
constexpr LONG kRecordSize = KELVO_CLASS_RECORD_SIZE;
constexpr std::size_t kNameCharacters = KELVO_CLASS_NAME_LENGTH;
// Two more than the system's 260-character path limit.
constexpr LONG kLocationLength = 262;

// The creator's reference, released however the request ends.
class CTemporaryReference {
public:
    CTemporaryReference() = default;
    CTemporaryReference(const CTemporaryReference&) = delete;
    CTemporaryReference& operator=(const CTemporaryReference&) = delete;
    ~CTemporaryReference() {
        if (m_object != nullptr) {
            m_object->Release();
        }
    }
    void** Receive() noexcept { return reinterpret_cast<void**>(&m_object); }
    IKelvoUnknown* operator->() const noexcept { return m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

private:
    IKelvoUnknown* m_object = nullptr;
};

void StoreLittleEndian32(BYTE* at, LONG value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<BYTE>(static_cast<DWORD>(value) >> (8 * i));
    }
}

// No file name is longer than this: the system's longest path, 32,767 characters, in a narrow
// form of up to two bytes a character.
constexpr std::size_t kLongestFileName = 65536;

// The library's file name, read into room that grows with the name (never with what a caller
// claims to have); empty when the system cannot give it.
std::string ReadLibraryFileName() {
    std::string name(kLocationLength, '\0');
    while (true) {
        const auto size = static_cast<DWORD>(name.size());
        const DWORD got = GetModuleFileNameA(g_moduleState.m_instance, name.data(), size);
        if (got < size) {
            name.resize(got);
            return name;
        }
        if (name.size() >= kLongestFileName) {
            return {};
        }
        name.resize(name.size() * 2);
    }
}
} // namespace
} // namespace qaxutils

// The entry points keep their C names outside our namespace and are written over it.
using namespace qaxutils;

extern "C" {

KELVO_API HRESULT KELVO_CALL KelvoGetClassObject(const CLSID* classId, const IID* interfaceId,
                                                 void** object) {
    return RunStatusOperation([&] {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (classId == nullptr || interfaceId == nullptr) {
            return E_POINTER;
        }
        HRESULT status = S_OK;
        for (const CClassTableRow* row = g_moduleState.m_classTable;
             row != nullptr && row->m_classId != nullptr; ++row) {
            if (row->m_creator == nullptr || !AreIdsEqual(*row->m_classId, *classId)) {
                continue;
            }
            CTemporaryReference temporary;
            {
                const CCreationLockGuard lock;
                status = row->m_creator(&IID_IKelvoUnknown, temporary.Receive());
            }
            // The request's own status is not kept: a class without the interface is simply
            // not the class asked for.
            if (status >= 0 && temporary && temporary->QueryInterface(*interfaceId, object) >= 0) {
                break;
            }
        }
        if (*object == nullptr && status == S_OK) {
            status = CLASS_E_CLASSNOTAVAILABLE;
        }
        return status;
    });
}

KELVO_API LONG KELVO_CALL KelvoModuleGetLockCount() {
    return ReadModuleLockCount();
}

KELVO_API LONG KELVO_CALL KelvoGetClassIDArray(void* buffer, LONG* size) {
    // A missing size fails as a missing buffer does.
    if (size == nullptr) {
        return -1;
    }
    const CClassTableRow* table = g_moduleState.m_classTable;
    if (table == nullptr || table[0].m_classId == nullptr) {
        return 0;
    }
    LONG count = 0;
    while (table[count].m_classId != nullptr) {
        ++count;
    }
    const LONG needed = kHeaderSize + kRecordSize * count;
    if (*size < needed) {
        *size = needed;
        return 0;
    }
    if (buffer == nullptr) {
        return -1;
    }
    BYTE* out = static_cast<BYTE*>(buffer);
    StoreLittleEndian32(out, count);
    for (LONG i = 0; i < count; ++i) {
        BYTE* record = out + kHeaderSize + kRecordSize * i;
        std::memset(record, 0, kRecordSize);
        std::memcpy(record, table[i].m_classId, sizeof(CLSID));
        BYTE* name = record + sizeof(CLSID);
        // A name of 256 characters or more fills the field and has no terminator in it.
        for (std::size_t c = 0;
             table[i].m_name != nullptr && c < kNameCharacters && table[i].m_name[c] != u'\0';
             ++c) {
            name[2 * c] = static_cast<BYTE>(table[i].m_name[c] & 0xFF);
            name[2 * c + 1] = static_cast<BYTE>(table[i].m_name[c] >> 8);
        }
    }
    return count;
}

KELVO_API LONG KELVO_CALL KelvoGetLibraryLocation(WCHAR* buffer, LONG* length) {
    if (length == nullptr) {
        return -1;
    }
    if (*length < kLocationLength) {
        *length = kLocationLength;
        return 0;
    }
    if (buffer == nullptr) {
        return -1;
    }
    // Out of memory reads as a name that could not be read: buffer and length untouched.
    return RunResultOperation(LONG{0}, [&] {
        const std::string name = ReadLibraryFileName();
        if (name.empty()) {
            return LONG{0};
        }
        // A name cut to fit would be a wrong path: ask for the room it needs instead.
        const auto needed = static_cast<LONG>(name.size() + 1);
        if (needed > *length) {
            *length = needed;
            return LONG{0};
        }
        // The wide form never has more characters than the narrow one has bytes.
        MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, buffer, needed);
        return static_cast<LONG>(name.size());
    });
}
}
