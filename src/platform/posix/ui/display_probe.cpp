// POSIX implementation of the display probe, over plain sockets.
#include "platform/posix/ui/display_probe.h"

#include "platform/posix/kernel/file_descriptor.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qaxutils::posix {
namespace {
using Clock = std::chrono::steady_clock;
constexpr int kFirstTcpPort = 6000;

int MillisecondsUntil(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool AwaitSocket(int fd, short events, Clock::time_point end) {
    while (true) {
        pollfd ready{fd, events, 0};
        const int polled = poll(&ready, 1, MillisecondsUntil(end));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        return polled > 0;
    }
}

// Connects without blocking past the deadline; the open socket, or -1.
int ConnectWithin(int family, const sockaddr* address, socklen_t length, Clock::time_point end) {
    const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    bool connected = false;
    // A local server whose queue of connections is full refuses for now (EAGAIN): tried again.
    while (!(connected = connect(fd, address, length) == 0) && errno == EAGAIN &&
           MillisecondsUntil(end) > 0) {
        usleep(10000);
    }
    if (!connected && errno == EINPROGRESS && AwaitSocket(fd, POLLOUT, end)) {
        int error = 0;
        socklen_t size = sizeof error;
        connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    if (!connected) {
        close(fd);
        return -1;
    }
    return fd;
}

int ConnectLocal(const std::string& path, bool abstract, Clock::time_point end) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0; // an abstract name starts with a zero byte
    if (path.size() + offset >= sizeof address.sun_path) {
        return -1;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               path.size() + (abstract ? 0 : 1));
    return ConnectWithin(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, end);
}

// A name lookup that the resolver may run for far longer than the probe's deadline (a name server
// that does not answer): it runs on the resolver's own thread and is given up at the deadline.
class CNameLookup {
public:
    CNameLookup(const std::string& host, int port) : m_host(host), m_port(std::to_string(port)) {
        m_hints.ai_socktype = SOCK_STREAM;
        m_hints.ai_flags = AI_NUMERICSERV;
        m_request.ar_name = m_host.c_str();
        m_request.ar_service = m_port.c_str();
        m_request.ar_request = &m_hints;
    }
    CNameLookup(const CNameLookup&) = delete;
    CNameLookup& operator=(const CNameLookup&) = delete;
    ~CNameLookup() {
        if (m_request.ar_result != nullptr) {
            freeaddrinfo(m_request.ar_result);
        }
    }

    // The addresses found, or null: none, or not found within the deadline. A lookup given up
    // that the resolver cannot cancel still writes here: the caller must then leak this object.
    const addrinfo* Resolve(Clock::time_point end, bool& stillRunning) {
        gaicb* requests[] = {&m_request};
        stillRunning = false;
        if (getaddrinfo_a(GAI_NOWAIT, requests, 1, nullptr) != 0) {
            return nullptr;
        }
        while (gai_error(&m_request) == EAI_INPROGRESS) {
            const auto left =
                std::chrono::duration_cast<std::chrono::nanoseconds>(end - Clock::now());
            if (left.count() <= 0) {
                stillRunning = gai_cancel(&m_request) != EAI_CANCELED &&
                               gai_error(&m_request) == EAI_INPROGRESS;
                return nullptr;
            }
            const timespec wait{static_cast<time_t>(left.count() / 1000000000),
                                static_cast<long>(left.count() % 1000000000)};
            gai_suspend(requests, 1, &wait);
        }
        return gai_error(&m_request) == 0 ? m_request.ar_result : nullptr;
    }

private:
    std::string m_host;
    std::string m_port;
    addrinfo m_hints{};
    gaicb m_request{};
};

int ConnectTcp(const std::string& host, int port, Clock::time_point end) {
    auto lookup = std::make_unique<CNameLookup>(host, port);
    bool stillRunning = false;
    const addrinfo* found = lookup->Resolve(end, stillRunning);
    if (stillRunning) {
        (void)lookup.release(); // the resolver's thread still writes into it
        return -1;
    }
    int connected = -1;
    for (const addrinfo* each = found; each != nullptr && connected < 0; each = each->ai_next) {
        connected = ConnectWithin(each->ai_family, each->ai_addr, each->ai_addrlen, end);
    }
    return connected;
}

// Sends a connection set-up without credentials and waits for the first byte of the reply:
// success, refusal and "authenticate" all show a living server.
bool ServerReplies(int fd, Clock::time_point end) {
    // Little-endian byte order, protocol 11.0, no authorization name or data.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (send(fd, setup, sizeof setup, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof setup)) {
        return false;
    }
    unsigned char status = 0;
    return AwaitSocket(fd, POLLIN, end) && recv(fd, &status, 1, 0) == 1;
}

struct CXDisplayName {
    std::string m_host; // empty or "unix" for the local sockets
    int m_number = 0;
};

// "[host]:number[.screen]"; nullopt for anything else.
std::optional<CXDisplayName> ParseXDisplay(const std::string& display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos || colon + 1 >= display.size()) {
        return std::nullopt;
    }
    CXDisplayName name;
    name.m_host = display.substr(0, colon);
    const char* digits = display.c_str() + colon + 1;
    char* after = nullptr;
    errno = 0;
    const long number = std::strtol(digits, &after, 10);
    if (after == digits || errno != 0 || number < 0 || number > 65535 - kFirstTcpPort ||
        (*after != '\0' && *after != '.')) {
        return std::nullopt;
    }
    name.m_number = static_cast<int>(number);
    return name;
}

bool XServerAnswers(const std::string& display, Clock::time_point end) {
    const auto name = ParseXDisplay(display);
    if (!name) {
        return false;
    }
    CFileDescriptor connection;
    if (name->m_host.empty() || name->m_host == "unix") {
        // Linux servers listen on an abstract socket beside the file in /tmp/.X11-unix.
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(name->m_number);
        connection.Reset(ConnectLocal(path, true, end));
        if (!connection.IsOpen()) {
            connection.Reset(ConnectLocal(path, false, end));
        }
    } else {
        connection.Reset(ConnectTcp(name->m_host, kFirstTcpPort + name->m_number, end));
    }
    return connection.IsOpen() && ServerReplies(connection.Get(), end);
}

// A name relative to XDG_RUNTIME_DIR, or an absolute path.
bool WaylandAnswers(const std::string& display, Clock::time_point end) {
    std::string path = display;
    if (!display.starts_with('/')) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') {
            return false;
        }
        path = std::string(runtime) + "/" + display;
    }
    const CFileDescriptor connection(ConnectLocal(path, false, end));
    return connection.IsOpen();
}

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
} // namespace

CDisplayProbe ProbeDisplay(std::chrono::steady_clock::time_point end) {
    const std::string x = Setting("DISPLAY");
    const std::string wayland = Setting("WAYLAND_DISPLAY");
    if (x.empty() && wayland.empty()) {
        return {false, "no display (DISPLAY and WAYLAND_DISPLAY are unset)"};
    }
    if ((!x.empty() && XServerAnswers(x, end)) ||
        (!wayland.empty() && WaylandAnswers(wayland, end))) {
        return {true, {}};
    }
    return {false, "the display " + (x.empty() ? wayland : x) + " does not answer"};
}

} // namespace qaxutils::posix
