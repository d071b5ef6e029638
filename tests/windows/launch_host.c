/* The uninstall helper's launch operations against the real registry, real message boxes and real
   started programs. Arguments: the DLL, the marker program, and optionally a profile written on
   Linux with the texts below. */
#include "box_presser.h"
#include "host_check.h"
#include "kelvo_module.h"
#include "scratch_folder.h"

#include <stdio.h>
#include <string.h>

#define UNINSTALL_KEY "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"

/* The texts that the Linux side writes into the profile it hands over. */
static const char kProfileCaption[] = "Linux caption";
static const char kProfileBody[] = "Remove the product written on Linux?";
static const char kProfileRegistration[] = "QaxProfileProduct";

static const char kCaption[] = "Remove QAX";
static const char kQuestion[] = "Do you want to uninstall this product?";
static const char kFailure[] = "Failed to launch uninstaller";

typedef struct SCall {
    HRESULT m_status;
    SBoxPresser m_boxes;
} SCall;

static char g_folder[MAX_PATH];
static char g_markerProgram[MAX_PATH];

static int RunAndWait(const char* commandLine) {
    /* The tool's own chatter goes nowhere; its exit code says how it went. */
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    HANDLE nowhere =
        CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, NULL);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = nowhere;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process;
    char line[2048];
    snprintf(line, sizeof line, "%s", commandLine);
    BOOL started = CreateProcessA(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process);
    CloseHandle(nowhere);
    if (!started) {
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return (int)exitCode;
}

static void RegisterTypedValue(const char* registration, const char* value, const char* type,
                               const char* data) {
    char line[2048];
    snprintf(line, sizeof line, "reg.exe add \"" UNINSTALL_KEY "%s\" /v %s /t %s /d \"%s\" /f",
             registration, value, type, data);
    CHECK(RunAndWait(line) == 0, "reg add failed: %s", line);
}

static void RegisterValue(const char* registration, const char* value, const char* data) {
    RegisterTypedValue(registration, value, "REG_SZ", data);
}

/* A registration whose uninstaller is the marker program writing to <folder>\<marker>. */
static void RegisterMarkerProduct(const char* registration, const char* marker) {
    char command[1024];
    snprintf(command, sizeof command, "\\\"%s\\\" %s\\%s", g_markerProgram, g_folder, marker);
    RegisterValue(registration, "UninstallString", command);
}

static void MarkerPath(const char* marker, char* path) {
    snprintf(path, MAX_PATH, "%s\\%s", g_folder, marker);
}

/* An uninstall command that fills the whole 262-byte buffer with no zero byte: the marker
   program's command line, padded with blanks, stored as binary data. */
enum { kFullCommandSize = 262 };
static char g_fullCommand[kFullCommandSize + 1];

static void RegisterFullCommand(void) {
    int length = snprintf(g_fullCommand, sizeof g_fullCommand, "\"%s\" %s\\full.txt",
                          g_markerProgram, g_folder);
    CHECK(length > 0 && length < kFullCommandSize, "paths too long for a 262-byte command");
    if (length <= 0 || length >= kFullCommandSize) {
        return;
    }
    memset(g_fullCommand + length, ' ', (size_t)(kFullCommandSize - length));
    g_fullCommand[kFullCommandSize] = 0;
    char hex[2 * kFullCommandSize + 1];
    for (int i = 0; i < kFullCommandSize; ++i) {
        snprintf(hex + 2 * i, 3, "%02X", (unsigned char)g_fullCommand[i]);
    }
    RegisterTypedValue("QaxFullCommand", "UninstallString", "REG_BINARY", hex);
}

/* Waits for the started program's marker; a real process needs a moment to start. */
static int WaitForMarker(const char* marker, char* commandLine, size_t size) {
    char path[MAX_PATH];
    MarkerPath(marker, path);
    for (int i = 0; i < 1000; ++i) {
        FILE* file = fopen(path, "rb");
        if (file) {
            size_t length = fread(commandLine, 1, size - 1, file);
            commandLine[length] = 0;
            fclose(file);
            return 1;
        }
        Sleep(10);
    }
    return 0;
}

static int MarkerExists(const char* marker) {
    char path[MAX_PATH];
    MarkerPath(marker, path);
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

/* The call's status and the number of boxes it showed. */
static void CheckCall(const SCall* call, HRESULT status, LONG boxes, const char* what) {
    CHECK(call->m_status == status && call->m_boxes.m_seenCount == boxes,
          "%s: 0x%08lX with %ld boxes, expected 0x%08lX with %ld", what,
          (unsigned long)call->m_status, (long)call->m_boxes.m_seenCount, (unsigned long)status,
          (long)boxes);
}

static void Begin(SCall* call, const int* answers, int count) {
    StartBoxPresser(&call->m_boxes, answers, count);
}
static void End(SCall* call, HRESULT status) {
    call->m_status = status;
    StopBoxPresser(&call->m_boxes);
}

static void CheckQuestionBox(const SBoxSeen* box, const char* caption, const char* question,
                             const char* what) {
    CHECK(strcmp(box->m_title, caption) == 0, "%s: question title \"%s\"", what, box->m_title);
    CHECK(strcmp(box->m_body, question) == 0, "%s: question body \"%s\"", what, box->m_body);
    CHECK(box->m_hasYesNo && !box->m_hasOk, "%s: question buttons", what);
    CHECK(box->m_defaultButton == IDNO, "%s: default button %d", what, box->m_defaultButton);
}

static void CheckFailureBox(const SBoxSeen* box, const char* caption, const char* failure,
                            const char* what) {
    CHECK(strcmp(box->m_title, caption) == 0, "%s: failure title \"%s\"", what, box->m_title);
    CHECK(strcmp(box->m_body, failure) == 0, "%s: failure body \"%s\"", what, box->m_body);
    CHECK(box->m_hasOk && !box->m_hasYesNo, "%s: failure buttons", what);
}

static void CheckRegistryFailures(IUninstallHelper* helper) {
    static const struct {
        const char* m_caption;
        const char* m_question;
        const char* m_name;
        const char* m_failure;
        HRESULT m_status;
    } kCases[] = {
        {NULL, kQuestion, "QaxProduct", kFailure, E_POINTER},
        {kCaption, NULL, "QaxProduct", kFailure, E_POINTER},
        {kCaption, kQuestion, NULL, kFailure, E_POINTER},
        {kCaption, kQuestion, "QaxProduct", NULL, E_POINTER},
        {kCaption, kQuestion, "QaxNoSuchProduct", kFailure, (HRESULT)0x80070002},
        {kCaption, kQuestion, "QaxNoValue", kFailure, (HRESULT)0x80070002},
        {kCaption, kQuestion, "QaxLongCommand", kFailure, (HRESULT)0x800700EA},
    };
    for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
        SCall call;
        static const int kYes[] = {IDYES};
        Begin(&call, kYes, 1);
        End(&call, helper->lpVtbl->LaunchRegisteredUninstall(helper, kCases[i].m_caption,
                                                             kCases[i].m_question, kCases[i].m_name,
                                                             kCases[i].m_failure, NULL));
        char what[32];
        snprintf(what, sizeof what, "registry case %u", (unsigned)i);
        CheckCall(&call, kCases[i].m_status, 0, what);
    }
    CHECK(!MarkerExists("product.txt"), "a failing call started the uninstaller");
}

static void CheckRegisteredLaunch(IUninstallHelper* helper) {
    static const int kNo[] = {IDNO};
    static const int kYes[] = {IDYES};
    static const int kYesOk[] = {IDYES, IDOK};
    SCall call;

    Begin(&call, kNo, 1);
    End(&call, helper->lpVtbl->LaunchRegisteredUninstall(helper, kCaption, kQuestion, "QaxDeclined",
                                                         kFailure, NULL));
    CheckCall(&call, S_OK, 1, "No");
    CheckQuestionBox(&call.m_boxes.m_seen[0], kCaption, kQuestion, "No");

    Begin(&call, kYes, 1);
    End(&call, helper->lpVtbl->LaunchRegisteredUninstall(helper, kCaption, kQuestion, "QaxProduct",
                                                         kFailure, NULL));
    CheckCall(&call, S_OK, 1, "Yes");
    char commandLine[1024] = {0};
    CHECK(WaitForMarker("product.txt", commandLine, sizeof commandLine),
          "Yes: the registered uninstaller did not run");
    char expected[MAX_PATH];
    MarkerPath("product.txt", expected);
    CHECK(strstr(commandLine, expected) != NULL, "Yes: started with \"%s\"", commandLine);

    /* Data that fills the buffer: the command ends at the buffer's end, nothing read past it. */
    Begin(&call, kYes, 1);
    End(&call, helper->lpVtbl->LaunchRegisteredUninstall(helper, kCaption, kQuestion,
                                                         "QaxFullCommand", kFailure, NULL));
    CheckCall(&call, S_OK, 1, "262-byte command");
    memset(commandLine, 0, sizeof commandLine);
    CHECK(WaitForMarker("full.txt", commandLine, sizeof commandLine),
          "262-byte command: the uninstaller did not run");
    CHECK(strcmp(commandLine, g_fullCommand) == 0, "262-byte command started as \"%s\"",
          commandLine);

    Begin(&call, kYesOk, 2);
    End(&call, helper->lpVtbl->LaunchRegisteredUninstall(helper, kCaption, kQuestion,
                                                         "QaxMissingProgram", kFailure, NULL));
    CheckCall(&call, S_OK, 2, "missing program");
    CheckFailureBox(&call.m_boxes.m_seen[1], kCaption, kFailure, "missing program");

    CHECK(!MarkerExists("declined.txt"), "No: the uninstaller was started");
}

static void CheckMsiLaunch(IUninstallHelper* helper) {
    static const int kNo[] = {IDNO};
    static const int kYesOk[] = {IDYES, IDOK};
    SCall call;

    Begin(&call, kNo, 1);
    End(&call,
        helper->lpVtbl->LaunchMsiUninstall(helper, kCaption, kQuestion, "/qn", kFailure, NULL));
    CheckCall(&call, S_OK, 1, "msi No");
    CheckQuestionBox(&call.m_boxes.m_seen[0], kCaption, kQuestion, "msi No");

    /* A null caption is the box's own business, not an argument error. */
    Begin(&call, kNo, 1);
    End(&call, helper->lpVtbl->LaunchMsiUninstall(helper, NULL, kQuestion, NULL, kFailure, NULL));
    CheckCall(&call, S_OK, 1, "msi null caption");

    /* The system's installer starts (quietly, for a product that is not installed): no failure. */
    Begin(&call, kYesOk, 2);
    End(&call, helper->lpVtbl->LaunchMsiUninstall(helper, kCaption, kQuestion,
                                                  "/qn /x {00000000-0000-0000-0000-000000000000}",
                                                  kFailure, NULL));
    CheckCall(&call, S_OK, 1, "msi Yes");
}

static void CheckProfileLaunch(IUninstallHelper* helper, const char* profile) {
    static const int kYes[] = {IDYES};
    static const int kNo[] = {IDNO};
    SCall call;

    Begin(&call, kYes, 1);
    End(&call, helper->lpVtbl->LaunchRegisteredUninstallFromProfile(helper, profile, NULL));
    CheckCall(&call, S_OK, 1, "profile registered");
    CheckQuestionBox(&call.m_boxes.m_seen[0], kProfileCaption, kProfileBody, "profile");
    char commandLine[1024] = {0};
    CHECK(WaitForMarker("profile.txt", commandLine, sizeof commandLine),
          "profile: the registration named by the profile did not run");

    Begin(&call, kNo, 1);
    End(&call, helper->lpVtbl->LaunchMsiUninstallFromProfile(helper, profile, NULL));
    CheckCall(&call, S_OK, 1, "profile msi");
    CheckQuestionBox(&call.m_boxes.m_seen[0], kProfileCaption, kProfileBody, "profile msi");

    /* No file: no registration name, so nothing is asked. */
    char missing[MAX_PATH];
    MarkerPath("no-such-profile.ini", missing);
    Begin(&call, kYes, 1);
    End(&call, helper->lpVtbl->LaunchRegisteredUninstallFromProfile(helper, missing, NULL));
    CheckCall(&call, E_POINTER, 0, "missing profile");
}

static void MakeRegistrations(void) {
    RegisterMarkerProduct("QaxProduct", "product.txt");
    RegisterMarkerProduct("QaxDeclined", "declined.txt");
    RegisterMarkerProduct(kProfileRegistration, "profile.txt");
    char missing[MAX_PATH];
    MarkerPath("no-such-uninstaller.exe", missing);
    RegisterValue("QaxMissingProgram", "UninstallString", missing);
    RegisterValue("QaxNoValue", "DisplayName", "No uninstall string");
    char longCommand[301];
    memset(longCommand, 'A', 300);
    longCommand[300] = 0;
    RegisterValue("QaxLongCommand", "UninstallString", longCommand);
    RegisterFullCommand();
}

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: launch_host DLL MARKER-PROGRAM [PROFILE]\n");
        return 2;
    }
    char dll[MAX_PATH];
    GetFullPathNameA(argv[1], MAX_PATH, dll, NULL);
    GetFullPathNameA(argv[2], MAX_PATH, g_markerProgram, NULL);
    CHECK(MakeScratchFolder(g_folder), "cannot make a scratch folder");
    MakeRegistrations();

    SKelvoModule module;
    CHECK(LoadKelvoModule(dll, &module), "cannot load %s", dll);
    IUninstallHelper* helper = module.m_getClassObject ? CreateUninstallHelper(&module) : NULL;
    CHECK(helper != NULL, "no IUninstallHelper");
    if (helper) {
        CheckRegistryFailures(helper);
        CheckRegisteredLaunch(helper);
        CheckMsiLaunch(helper);
        if (argc == 4) {
            char profile[MAX_PATH];
            GetFullPathNameA(argv[3], MAX_PATH, profile, NULL);
            CheckProfileLaunch(helper, profile);
        }
        helper->lpVtbl->Release(helper);
        CHECK(module.m_getLockCount() == 0, "lock count at the end %ld",
              (long)module.m_getLockCount());
    }
    return ReportChecks();
}
