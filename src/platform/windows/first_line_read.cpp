// Windows: the first line of a regular file or a pipe (a named pipe, or standard input from a
// pipe), a pipe waited for with a deadline; nothing past the line feed is taken, so that the next
// reader of standard input finds what follows it.
#include "platform/first_line_read.h"

#include "disk_file_read.h"
#include "handle_line_read.h"

#include <algorithm>
#include <cstring>

namespace qaxutils {

namespace {

// Milliseconds left of the wait that began at start, by the tick count (the one clock that every
// Windows version has), which wraps without harm to a difference.
DWORD LeftOfWait(DWORD start, DWORD wait) {
    const DWORD passed = GetTickCount() - start;
    return passed >= wait ? 0 : wait - passed;
}

DWORD Milliseconds(std::chrono::milliseconds wait) {
    return static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

CFirstLineRead Failure(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

CFirstLineRead WindowsFailure(DWORD error = GetLastError()) {
    return Failure("Windows error " + std::to_string(error));
}

std::string DescribeLongLine(std::uint64_t maxBytes) {
    return "its first line is longer than " + std::to_string(maxBytes) + " bytes";
}

// A file on disk, read from where it stands; what was read past the line feed is given back.
CFirstLineRead ReadDiskLine(HANDLE file, std::uint64_t maxBytes) {
    // One byte beyond the limit tells a line that ends there from one that goes on.
    std::string bytes = windows::ReadUpTo(file, static_cast<std::size_t>(maxBytes) + 1);
    const std::size_t newline = bytes.find('\n');
    if (newline == std::string::npos) {
        if (bytes.size() > maxBytes) {
            return Failure(DescribeLongLine(maxBytes));
        }
        return {std::move(bytes), {}};
    }
    // Fewer than maxBytes + 1, so the distance fits.
    SetFilePointer(file, -static_cast<LONG>(bytes.size() - newline - 1), nullptr, FILE_CURRENT);
    bytes.resize(newline);
    return {std::move(bytes), {}};
}

// The rest of the line from a pipe, a byte at a time, so that nothing past its line feed is
// taken.
CFirstLineRead ReadBlockingLine(HANDLE pipe, std::string bytes, std::uint64_t maxBytes) {
    for (;;) {
        char byte = 0;
        DWORD got = 0;
        if (!ReadFile(pipe, &byte, 1, &got, nullptr)) {
            const DWORD error = GetLastError();
            return error == ERROR_BROKEN_PIPE ? CFirstLineRead{std::move(bytes), {}}
                                              : WindowsFailure(error);
        }
        if (got == 0 || byte == '\n') {
            return {std::move(bytes), {}};
        }
        if (bytes.size() == maxBytes) {
            return Failure(DescribeLongLine(maxBytes));
        }
        bytes += byte;
    }
}

// A pipe: what its writer has given is looked at before it is taken, and only the bytes up to
// the line feed are taken.
CFirstLineRead ReadPipeLine(HANDLE pipe, std::uint64_t maxBytes, std::chrono::milliseconds wait) {
    const DWORD start = GetTickCount();
    std::string bytes;
    char buffer[512];
    for (;;) {
        DWORD available = 0;
        DWORD peeked = 0;
        if (!PeekNamedPipe(pipe, buffer, sizeof buffer, &peeked, &available, nullptr)) {
            const DWORD error = GetLastError();
            // The writer closed its end: the line is what came.
            if (error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) {
                return {std::move(bytes), {}};
            }
            // A pipe that cannot be looked into (under Wine, a Unix pipe handed to the program)
            // is read a byte at a time, without a deadline: no call ends such a read early.
            if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) {
                return ReadBlockingLine(pipe, std::move(bytes), maxBytes);
            }
            return WindowsFailure(error);
        }
        if (peeked == 0) {
            if (LeftOfWait(start, Milliseconds(wait)) == 0) {
                return Failure(
                    "nothing came within " +
                    std::to_string(std::chrono::ceil<std::chrono::seconds>(wait).count()) +
                    " s; has the pipe a writer?");
            }
            Sleep(5);
            continue;
        }
        const char* end = static_cast<const char*>(std::memchr(buffer, '\n', peeked));
        const DWORD wanted = end == nullptr ? peeked : static_cast<DWORD>(end - buffer + 1);
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, wanted, &got, nullptr)) {
            return WindowsFailure();
        }
        bytes.append(buffer, got);
        const std::size_t newline = bytes.find('\n');
        if (newline != std::string::npos && newline <= maxBytes) {
            bytes.resize(newline);
            return {std::move(bytes), {}};
        }
        if (bytes.size() > maxBytes) {
            return Failure(DescribeLongLine(maxBytes));
        }
    }
}

} // namespace

CFirstLineRead ReadHandleLine(HANDLE from, std::uint64_t maxBytes, std::chrono::milliseconds wait) {
    switch (GetFileType(from)) {
    case FILE_TYPE_DISK:
        return ReadDiskLine(from, maxBytes);
    case FILE_TYPE_PIPE:
        return ReadPipeLine(from, maxBytes, wait);
    default:
        return Failure("not a regular file or a pipe");
    }
}

CFirstLineRead ReadFirstLine(const std::string& path, std::uint64_t maxBytes,
                             std::chrono::milliseconds wait) {
    const DWORD start = GetTickCount();
    for (;;) {
        const HANDLE opened =
            CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (opened != INVALID_HANDLE_VALUE) {
            const windows::CHandleOwner file(opened);
            return ReadHandleLine(file.get(), maxBytes,
                                  std::chrono::milliseconds(LeftOfWait(start, Milliseconds(wait))));
        }
        // A named pipe whose every instance is taken frees one within the wait, or not.
        const DWORD error = GetLastError();
        const DWORD left = LeftOfWait(start, Milliseconds(wait));
        if (error != ERROR_PIPE_BUSY || left == 0 || !WaitNamedPipeA(path.c_str(), left)) {
            return WindowsFailure(error);
        }
    }
}

} // namespace qaxutils
