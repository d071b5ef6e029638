// Windows: CreateProcess in a job object, the program found in the absolute folders of PATH, its
// output taken from a pipe within the deadline.
#include "windows_user_program.h"

#include "platform/windows/disk_file_read.h"
#include "windows_error_text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <shellapi.h>
#include <vector>

namespace qaxutils {

namespace {

using windows::CHandleOwner;

// A handle that failed opens give as INVALID_HANDLE_VALUE, owned as none.
CHandleOwner Own(HANDLE handle) {
    return CHandleOwner(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

} // namespace

std::string ReadProgramWord(const std::string& commandLine) {
    // CommandLineToArgvW gives the tool's own path for an empty line.
    if (commandLine.find_first_not_of(" \t") == std::string::npos) {
        return {};
    }
    const int length = MultiByteToWideChar(CP_ACP, 0, commandLine.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<std::size_t>(std::max(length, 1)));
    MultiByteToWideChar(CP_ACP, 0, commandLine.c_str(), -1, wide.data(), length);
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> words(
        CommandLineToArgvW(wide.data(), &count), &LocalFree);
    if (!words || count == 0) {
        return {};
    }
    const int size =
        WideCharToMultiByte(CP_ACP, 0, words.get()[0], -1, nullptr, 0, nullptr, nullptr);
    std::string word(static_cast<std::size_t>(std::max(size, 1)), '\0');
    WideCharToMultiByte(CP_ACP, 0, words.get()[0], -1, word.data(), size, nullptr, nullptr);
    word.resize(word.find('\0'));
    return word;
}

namespace {

bool IsAbsoluteFolder(const std::string& folder) {
    return (folder.size() >= 3 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/')) ||
           folder.starts_with("\\\\");
}

bool IsProgramFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The program's full path: a word that names a folder as it says, else the first of the absolute
// folders of PATH that holds it (".exe" added to a name without an ending); empty when none does.
// Windows' own search would look in the working folder first.
std::string FindProgram(const std::string& word) {
    char found[MAX_PATH] = {};
    if (word.find_first_of("\\/:") != std::string::npos) {
        const DWORD length = GetFullPathNameA(word.c_str(), sizeof found, found, nullptr);
        if (length == 0 || length >= sizeof found) {
            return {};
        }
        // As CreateProcess reads a path: ".exe" added to a name without an ending.
        const std::string path = found;
        const std::size_t name = path.find_last_of("\\/") + 1;
        const std::string program =
            path.find('.', name) == std::string::npos ? path + ".exe" : path;
        return IsProgramFile(program) ? program : "";
    }
    const DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
    std::string path(size, '\0');
    path.resize(GetEnvironmentVariableA("PATH", path.data(), size));
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(';', start), path.size());
        const std::string folder = path.substr(start, end - start);
        start = end + 1;
        if (!IsAbsoluteFolder(folder)) {
            continue;
        }
        const DWORD length =
            SearchPathA(folder.c_str(), word.c_str(), ".exe", sizeof found, found, nullptr);
        if (length > 0 && length < sizeof found && IsProgramFile(found)) {
            return found;
        }
    }
    return {};
}

bool IsBatchFile(const std::string& program) {
    std::string ending = program.substr(program.size() >= 4 ? program.size() - 4 : 0);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return ending == ".bat" || ending == ".cmd";
}

// The tool's environment without the profile key setting, as an environment block.
std::vector<char> EnvironmentWithoutKey() {
    const std::unique_ptr<char, decltype(&FreeEnvironmentStringsA)> strings(
        GetEnvironmentStringsA(), &FreeEnvironmentStringsA);
    std::vector<char> block;
    constexpr char kKeySetting[] = "QAXUTILS_PROFILE_KEY=";
    for (const char* entry = strings.get(); entry != nullptr && *entry != '\0';
         entry += std::strlen(entry) + 1) {
        // Names in the environment ignore case on Windows.
        if (_strnicmp(entry, kKeySetting, sizeof kKeySetting - 1) != 0) {
            block.insert(block.end(), entry, entry + std::strlen(entry) + 1);
        }
    }
    block.push_back('\0');
    block.push_back('\0');
    return block;
}

// A job that ends every process in it when its last handle closes: the run's end, or the tool's.
CHandleOwner MakeEndingJob() {
    CHandleOwner job(CreateJobObjectA(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job && !SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                                        sizeof limits)) {
        job.reset();
    }
    return job;
}

// Interrupts from the console reach the program, which shares it, and not the tool, which waits
// for the program to end and then cleans up.
BOOL WINAPI LeaveInterruptsToProgram(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

// Takes what the pipe holds, up to a pipe's buffer at a time so that a program that writes on and
// on cannot hold the wait past its deadline, keeping at most limit bytes in all.
void TakeOutput(HANDLE pipe, std::size_t limit, std::string* output) {
    char buffer[4096];
    DWORD available = 0;
    for (int reads = 0;
         reads < 16 && PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) &&
         available > 0;
         ++reads) {
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) ||
            got == 0) {
            return;
        }
        output->append(buffer, std::min<std::size_t>(got, limit - std::min(limit, output->size())));
    }
}

} // namespace

CUserProgramRun RunWindowsProgram(const std::string& name, const std::string& commandLine,
                                  const CWindowsProgramStart& start) {
    CUserProgramRun outcome;
    const std::string word = ReadProgramWord(commandLine);
    if (word.empty()) {
        outcome.m_problem = name + " is no command (an empty one)";
        return outcome;
    }
    const std::string program = FindProgram(word);
    if (program.empty()) {
        outcome.m_problem = WithWindowsError("cannot start " + name, ERROR_FILE_NOT_FOUND);
        return outcome;
    }
    if (IsBatchFile(program)) {
        outcome.m_problem = name + " is a batch file, which only cmd.exe runs: name a program";
        return outcome;
    }
    const bool takesOutput = start.m_outputLimit != 0;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    CHandleOwner readEnd, writeEnd, input, errors;
    if (takesOutput) {
        HANDLE read = nullptr, write = nullptr;
        if (!CreatePipe(&read, &write, &inheritable, 0)) {
            outcome.m_problem = WithWindowsError("cannot make a pipe for " + name);
            return outcome;
        }
        readEnd.reset(read);
        writeEnd.reset(write);
        SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
        input = Own(CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inheritable, OPEN_EXISTING, 0, nullptr));
        HANDLE duplicate = nullptr;
        // Its prompts (a passphrase's) go where the tool's own messages go.
        if (DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE),
                            GetCurrentProcess(), &duplicate, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
            errors.reset(duplicate);
        }
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.get();
        startup.hStdOutput = writeEnd.get();
        startup.hStdError = errors ? errors.get() : input.get();
    }
    std::vector<char> environment = EnvironmentWithoutKey();
    std::string line = commandLine;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, takesOutput ? TRUE : FALSE,
                        CREATE_SUSPENDED, environment.data(), nullptr, &startup, &started)) {
        outcome.m_problem = WithWindowsError("cannot start " + name);
        return outcome;
    }
    const CHandleOwner process(started.hProcess);
    const CHandleOwner thread(started.hThread);
    // Where the tool itself runs in a job that takes no other (before Windows 8), the program
    // runs outside one, and only it is ended with the run.
    CHandleOwner job = MakeEndingJob();
    if (job && !AssignProcessToJobObject(job.get(), process.get())) {
        job.reset();
    }
    SetConsoleCtrlHandler(LeaveInterruptsToProgram, TRUE);
    ResumeThread(thread.get());
    writeEnd.reset();
    input.reset();
    errors.reset();
    const DWORD began = GetTickCount();
    bool timedOut = false;
    for (;;) {
        DWORD wait = takesOutput ? 10 : INFINITE;
        if (start.m_deadline != INFINITE) {
            const DWORD passed = GetTickCount() - began;
            wait = std::min(wait, passed >= start.m_deadline ? 0 : start.m_deadline - passed);
        }
        const DWORD waited = WaitForSingleObject(process.get(), wait);
        if (waited == WAIT_OBJECT_0) {
            break;
        }
        if (takesOutput) {
            TakeOutput(readEnd.get(), start.m_outputLimit, &outcome.m_output);
        }
        if (waited == WAIT_FAILED ||
            (start.m_deadline != INFINITE && GetTickCount() - began >= start.m_deadline)) {
            timedOut = waited != WAIT_FAILED;
            break;
        }
    }
    // Whatever it started ends with it; then what it wrote before it ended is taken.
    if (job) {
        TerminateJobObject(job.get(), 1);
    } else {
        TerminateProcess(process.get(), 1);
    }
    if (takesOutput) {
        TakeOutput(readEnd.get(), start.m_outputLimit, &outcome.m_output);
    }
    SetConsoleCtrlHandler(LeaveInterruptsToProgram, FALSE);
    DWORD exitCode = 0;
    if (timedOut) {
        outcome.m_problem =
            name + " did not end within " + std::to_string((start.m_deadline + 999) / 1000) + " s";
    } else if (!GetExitCodeProcess(process.get(), &exitCode)) {
        outcome.m_problem = "cannot wait for " + name;
    } else if (exitCode != 0) {
        outcome.m_problem = name + " exited with " + std::to_string(exitCode);
    }
    outcome.m_done = outcome.m_problem.empty();
    if (!outcome.m_done) {
        outcome.m_output.clear();
    }
    return outcome;
}

} // namespace qaxutils
