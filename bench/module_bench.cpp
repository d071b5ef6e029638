// The module's calls per second: a new object and its release through the entry point, and the
// registered-uninstall launch up to its question, answered "No" through the control seam. The
// module's libraries are linked in, and attached as the loader would, so that the seam reaches
// the same POSIX layer the module calls.
#include "module/entry_routine.h"
#include "paired_run.h"
#include "platform/control/control.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

namespace qaxutils {
namespace {

namespace control = qaxutils::control;

constexpr char kRegistration[] = "BenchProduct";
constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char kRegistry[] =
    "REGEDIT4\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\BenchProduct]\n"
    "\"UninstallString\"=\"/opt/bench/uninstall --quiet\"\n";

void Attach() {
    static const BOOL attached = DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
    (void)attached;
}

void GetClassObjectAndRelease(benchmark::State& state) {
    Attach();
    for (auto _ : state) {
        void* helper = nullptr;
        if (KelvoGetClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper, &helper) != S_OK) {
            state.SkipWithError("KelvoGetClassObject failed");
            break;
        }
        static_cast<IUninstallHelper*>(helper)->Release();
    }
}

// Answers every question "No", so that nothing is started.
class CAnsweredNo {
public:
    explicit CAnsweredNo(benchmark::State& state) {
        if (!control::LoadRegistryText(kRegistry)) {
            state.SkipWithError("cannot load the registry");
        }
        control::RecordProgramStarts();
        control::SetMessageBoxResponder([](HWND, const char*, const char*, UINT) { return IDNO; });
    }
    ~CAnsweredNo() {
        control::ClearMessageBoxResponder();
        control::StopRecordingProgramStarts();
        control::ClearRegistry();
    }
    CAnsweredNo(const CAnsweredNo&) = delete;
    CAnsweredNo& operator=(const CAnsweredNo&) = delete;
};

// Beside the platform calls that the launch makes up to the question, made directly.
void LaunchRegisteredUninstall(benchmark::State& state) {
    Attach();
    const CAnsweredNo answers(state);
    void* object = nullptr;
    if (KelvoGetClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper, &object) != S_OK) {
        state.SkipWithError("KelvoGetClassObject failed");
        return;
    }
    auto* helper = static_cast<IUninstallHelper*>(object);
    bench::RunPaired(
        state,
        [&] {
            return helper->LaunchRegisteredUninstall("Bench", "Remove it?", kRegistration,
                                                     "It failed.", nullptr) == S_OK;
        },
        [&] {
            HKEY uninstall = nullptr;
            HKEY registration = nullptr;
            char command[262] = {};
            DWORD size = sizeof command;
            DWORD type = REG_NONE;
            const bool asked =
                RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &uninstall) == 0 &&
                RegOpenKeyExA(uninstall, kRegistration, 0, KEY_READ, &registration) == 0 &&
                RegQueryValueExA(registration, "UninstallString", nullptr, &type,
                                 reinterpret_cast<LPBYTE>(command), &size) == 0 &&
                MessageBoxA(nullptr, "Remove it?", "Bench", MB_YESNO | MB_DEFBUTTON2) == IDNO;
            if (registration != nullptr) {
                RegCloseKey(registration);
            }
            if (uninstall != nullptr) {
                RegCloseKey(uninstall);
            }
            return asked;
        });
    helper->Release();
    if (!control::RecordedCommandLines().empty()) {
        state.SkipWithError("a program was started after a \"No\"");
    }
}

} // namespace

BENCHMARK(GetClassObjectAndRelease)->Name("module/GetClassObjectAndRelease");
BENCHMARK(LaunchRegisteredUninstall)->Name("module/LaunchRegisteredUninstall")->UseManualTime();

} // namespace qaxutils

BENCHMARK_MAIN();
