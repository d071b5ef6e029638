// POSIX implementation of the read-only registry operations over a .reg export file named by
// QAXUTILS_REGISTRY (or loaded through the control).
#include "platform/module_lifetime.h"
#include "platform/posix/kernel/ascii_case.h"
#include "platform/posix/registry/registry_file.h"
#include "platform/posix/registry/registry_overrides.h"
#include "platform/whole_file_read.h"
#include "platform/win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {
using qaxutils::posix::CRegistryTree;

struct COpenKey {
    std::string m_path;
};

// The keys the operations see: available, or unavailable with the error that opens then give.
struct CRegistryView {
    std::shared_ptr<const CRegistryTree> m_tree;
    LONG m_unavailable = ERROR_SUCCESS;
};

struct CRegistryState {
    std::mutex m_lock;
    bool m_controlled = false; // loaded through the control, not from the setting
    // The QAXUTILS_REGISTRY value the view was read for; none before the first read.
    std::optional<std::string> m_settingLoaded;
    CRegistryView m_view;
    std::set<COpenKey*> m_openKeys; // the handles RegOpenKeyExA gave out and nobody closed
    bool m_recordCloses = false;
    std::vector<std::string> m_closedKeys; // paths closed since the control last took them
};

CRegistryState& State() {
    static qaxutils::CModuleLifetime<CRegistryState> state;
    return state.Object();
}

CRegistryView ViewOfText(std::string_view bytes, const std::string& source) {
    try {
        auto parsed = qaxutils::posix::ParseRegistryFile(bytes);
        if (parsed.m_tree) {
            return {std::make_shared<const CRegistryTree>(std::move(*parsed.m_tree)),
                    ERROR_SUCCESS};
        }
        std::fprintf(stderr,
                     "qaxutils: the registry file %s is malformed (%s); its keys are "
                     "unavailable\n",
                     source.c_str(), parsed.m_error.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qaxutils: the registry file %s cannot be read (%s)\n", source.c_str(),
                     error.what());
    }
    return {nullptr, ERROR_BADDB};
}

CRegistryView ViewOfFile(const std::string& path) {
    const qaxutils::CWholeFileRead file =
        qaxutils::ReadWholeRegularFile(path, qaxutils::posix::kMaxRegistryFileBytes);
    if (!file.m_bytes) {
        std::fprintf(stderr,
                     "qaxutils: the registry file %s cannot be read (%s); its keys are "
                     "unavailable\n",
                     path.c_str(), file.m_failure.c_str());
        return {nullptr, ERROR_FILE_NOT_FOUND};
    }
    if (file.m_bytes->empty()) {
        // Not a registry script, as the registry editor's import tells of such a file.
        std::fprintf(stderr,
                     "qaxutils: the registry file %s is not a registry export (the file is "
                     "empty); its keys are unavailable\n",
                     path.c_str());
        return {nullptr, ERROR_BADDB};
    }
    return ViewOfText(*file.m_bytes, path);
}

// Reads the setting's file the first time it is needed and again when the setting changes.
CRegistryView CurrentView() {
    CRegistryState& state = State();
    std::lock_guard guard(state.m_lock);
    if (!state.m_controlled) {
        const char* setting = std::getenv("QAXUTILS_REGISTRY");
        const std::string path = setting != nullptr ? setting : "";
        if (path != state.m_settingLoaded) {
            state.m_view =
                path.empty() ? CRegistryView{std::make_shared<const CRegistryTree>(), ERROR_SUCCESS}
                             : ViewOfFile(path);
            state.m_settingLoaded = path;
        }
    }
    return state.m_view;
}

// The path of a predefined root; empty for any other key.
std::string PredefinedRootPath(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) {
        return "hkey_classes_root";
    }
    if (key == HKEY_CURRENT_USER) {
        return "hkey_current_user";
    }
    if (key == HKEY_LOCAL_MACHINE) {
        return "hkey_local_machine";
    }
    if (key == HKEY_USERS) {
        return "hkey_users";
    }
    return {};
}

// The path of a predefined root or of an open key; empty for anything else.
std::string PathOfKey(HKEY key) {
    if (std::string root = PredefinedRootPath(key); !root.empty()) {
        return root;
    }
    auto* open = reinterpret_cast<COpenKey*>(key);
    std::lock_guard guard(State().m_lock);
    return State().m_openKeys.contains(open) ? open->m_path : std::string();
}

std::string JoinedPath(std::string path, std::string_view subKey) {
    while (!subKey.empty()) {
        const std::size_t end = std::min(subKey.find('\\'), subKey.size());
        if (end > 0) {
            path += '\\' + qaxutils::posix::LowerAscii(subKey.substr(0, end));
        }
        subKey.remove_prefix(std::min(end + 1, subKey.size()));
    }
    return path;
}

bool LoadControlledView(CRegistryView view) {
    const bool available = view.m_unavailable == ERROR_SUCCESS;
    std::lock_guard guard(State().m_lock);
    State().m_controlled = true;
    State().m_view = std::move(view);
    return available;
}
} // namespace

namespace qaxutils::posix {

bool LoadRegistryText(std::string_view regFileBytes) {
    return LoadControlledView(ViewOfText(regFileBytes, "(loaded text)"));
}

bool LoadRegistryFile(const std::string& path) {
    return LoadControlledView(ViewOfFile(path));
}

void ClearRegistry() {
    std::lock_guard guard(State().m_lock);
    State().m_controlled = false;
    State().m_settingLoaded.reset();
    State().m_recordCloses = false;
    State().m_closedKeys.clear();
}

std::size_t CountOpenRegistryKeys() {
    std::lock_guard guard(State().m_lock);
    return State().m_openKeys.size();
}

void RecordRegistryKeyCloses() {
    std::lock_guard guard(State().m_lock);
    State().m_recordCloses = true;
    State().m_closedKeys.clear();
}

std::vector<std::string> TakeClosedRegistryKeys() {
    std::lock_guard guard(State().m_lock);
    return std::exchange(State().m_closedKeys, {});
}

} // namespace qaxutils::posix

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result) {
    (void)options;
    (void)desired;
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    const std::string base = PathOfKey(key);
    if (base.empty()) {
        return ERROR_INVALID_HANDLE;
    }
    const CRegistryView view = CurrentView();
    if (view.m_unavailable != ERROR_SUCCESS) {
        return view.m_unavailable;
    }
    const std::string path = JoinedPath(base, subKey != nullptr ? subKey : "");
    // Root keys exist even when the file lists nothing under them.
    if (path.find('\\') != std::string::npos && view.m_tree->Find(path) == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    auto* open = new COpenKey{path};
    std::lock_guard guard(State().m_lock);
    State().m_openKeys.insert(open);
    *result = reinterpret_cast<HKEY>(open);
    return ERROR_SUCCESS;
}

LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegOpenKeyExA(key, subKey, 0, KEY_READ, result);
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
    const std::string path = PathOfKey(key);
    if (path.empty()) {
        return ERROR_INVALID_HANDLE;
    }
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    const CRegistryView view = CurrentView();
    if (view.m_unavailable != ERROR_SUCCESS) {
        return view.m_unavailable;
    }
    const qaxutils::posix::CRegistryKey* found = view.m_tree->Find(path);
    if (found == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    const auto value =
        found->m_values.find(qaxutils::posix::LowerAscii(valueName != nullptr ? valueName : ""));
    if (value == found->m_values.end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    const std::vector<BYTE>& bytes = value->second.m_data;
    if (type != nullptr) {
        *type = value->second.m_type;
    }
    if (data != nullptr && *dataSize < bytes.size()) {
        *dataSize = static_cast<DWORD>(bytes.size());
        return ERROR_MORE_DATA;
    }
    // An empty value has no bytes to copy from (and memcpy must not be given null).
    if (data != nullptr && !bytes.empty()) {
        std::memcpy(data, bytes.data(), bytes.size());
    }
    if (dataSize != nullptr) {
        *dataSize = static_cast<DWORD>(bytes.size());
    }
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (!PredefinedRootPath(key).empty()) {
        return ERROR_SUCCESS; // predefined keys are never really opened
    }
    auto* open = reinterpret_cast<COpenKey*>(key);
    {
        std::lock_guard guard(State().m_lock);
        if (State().m_openKeys.erase(open) == 0) {
            return ERROR_INVALID_HANDLE;
        }
        if (State().m_recordCloses) {
            State().m_closedKeys.push_back(open->m_path);
        }
    }
    delete open;
    return ERROR_SUCCESS;
}
