/*
 * Fetches one http URL over a non-blocking socket and stores the body of a 200 answer as a file.
 * httpGet takes the URL apart, connects, sends the request, reads the head up to its blank line,
 * then writes the body to a temporary file that is renamed at the end. Each socket wait goes
 * through waitFor, which watches the shared cancel flag; the helpers report a plain false or -1,
 * and failure() turns that into a status.
 */
#include "HttpGet.h"

#include "KvDownload.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kvdownload {

namespace {

constexpr int kSliceMs = 100;
constexpr int kIdleLimitMs = 30000;

struct Address
{
    std::string host;
    std::string port = "80";
    std::string path;
};

std::optional<Address> parse(std::string_view url)
{
    constexpr std::string_view scheme = "http://";
    if (url.size() < scheme.size())
        return std::nullopt;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
            return std::nullopt;
    url.remove_prefix(scheme.size());
    const std::size_t slash = url.find('/');
    std::string_view authority = url.substr(0, slash);
    Address address;
    address.path = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
    address.path = address.path.substr(0, address.path.find('#'));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        address.port = std::string(authority.substr(colon + 1));
        authority = authority.substr(0, colon);
        if (address.port.empty() || address.port.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
    }
    address.host = std::string(authority);
    // Host and path go into the request text as they are, so a blank or line break in them would
    // end the request line early or add header lines.
    if (address.host.empty()
        || address.host.find_first_of(" \r\n\t") != std::string::npos
        || address.path.find_first_of(" \r\n\t") != std::string::npos)
        return std::nullopt;
    return address;
}

// Owns one descriptor and closes it on destruction; -1 means none. Move assignment swaps, so the
// descriptor held before is closed by the moved-from object.
class Socket
{
public:
    explicit Socket(int fd = -1) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(Socket&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Socket& operator=(Socket&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Waits for events on fd in slices; false on cancel, error or after the idle limit.
bool waitFor(int fd, short events, const std::atomic<bool>& cancelled)
{
    // At most 300 slices of 100 ms. The limit counts from this call, so a transfer that keeps
    // delivering bytes can last far longer than 30 seconds. A poll cut short by a signal uses up a
    // whole slice.
    for (int waited = 0; waited < kIdleLimitMs; waited += kSliceMs) {
        if (cancelled.load())
            return false;
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, kSliceMs);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return false;
}

int failure(const std::atomic<bool>& cancelled)
{
    // The waiting helpers do not say why they stopped; the flag tells a cancel from a failure.
    return cancelled.load() ? KvdCancelled : KvdNotFound;
}

int connectTo(const Address& address, const std::atomic<bool>& cancelled, Socket& out)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found) != 0)
        return KvdNotFound;
    int status = KvdNotFound;
    for (addrinfo* entry = found; entry && status == KvdNotFound && !cancelled.load(); entry = entry->ai_next) {
        Socket socket(::socket(entry->ai_family, entry->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (socket.fd() < 0)
            continue;
        if (::connect(socket.fd(), entry->ai_addr, entry->ai_addrlen) != 0 && errno != EINPROGRESS)
            continue;
        if (!waitFor(socket.fd(), POLLOUT, cancelled))
            continue;
        int error = 0;
        socklen_t length = sizeof error;
        // A socket turns writable when a pending connect ends either way; only SO_ERROR tells
        // whether it succeeded.
        if (::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            continue;
        out = std::move(socket);
        status = KvdOk;
    }
    ::freeaddrinfo(found);
    return status == KvdOk ? status : failure(cancelled);
}

bool sendAll(int fd, const std::string& bytes, const std::atomic<bool>& cancelled)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!waitFor(fd, POLLOUT, cancelled))
            return false;
        // MSG_NOSIGNAL turns a connection closed by the peer into an error here instead of a
        // SIGPIPE, which by default ends the process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (n > 0)
            sent += static_cast<std::size_t>(n);
    }
    return true;
}

// One read: >0 bytes, 0 at the end of the stream, -1 on failure or cancel.
ssize_t receive(int fd, char* buffer, std::size_t size, const std::atomic<bool>& cancelled)
{
    for (;;) {
        if (!waitFor(fd, POLLIN, cancelled))
            return -1;
        const ssize_t n = ::recv(fd, buffer, size, 0);
        if (n >= 0)
            return n;
        if (errno != EAGAIN && errno != EINTR)
            return -1;
    }
}

// Status code of the status line, and the announced body length (-1 when none).
bool readHead(const std::string& head, int& code, long long& length)
{
    if (head.compare(0, 5, "HTTP/") != 0)
        return false;
    const auto space = head.find(' ');
    if (space == std::string::npos)
        return false;
    code = std::atoi(head.c_str() + space + 1);
    length = -1;
    std::size_t line = head.find("\r\n");
    while (line != std::string::npos && line + 2 < head.size()) {
        const std::size_t next = head.find("\r\n", line + 2);
        // The head comes without its closing blank line, so for the last field next is npos and
        // substr takes the rest. Lower case makes the comparison below independent of the server's
        // spelling.
        std::string field = head.substr(line + 2, next - line - 2);
        for (char& c : field)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (field.compare(0, 15, "content-length:") == 0)
            length = std::atoll(field.c_str() + 15);
        line = next;
    }
    return true;
}

} // namespace

int httpGet(std::string_view url, const std::filesystem::path& target, const std::atomic<bool>& cancelled,
            std::atomic<int>& percent)
{
    const auto address = parse(url);
    if (!address)
        return KvdBadArgument;
    Socket socket;
    if (int status = connectTo(*address, cancelled, socket); status != KvdOk)
        return status;
    // Version 1.0 keeps a server from answering with a chunked body, which the code below would
    // store with its chunk sizes.
    const std::string request = "GET " + address->path + " HTTP/1.0\r\nHost: " + address->host
                                + "\r\nConnection: close\r\n\r\n";
    if (!sendAll(socket.fd(), request, cancelled))
        return failure(cancelled);

    std::string head;
    char buffer[16 * 1024];
    std::size_t headEnd = std::string::npos;
    while (headEnd == std::string::npos) {
        const ssize_t n = receive(socket.fd(), buffer, sizeof buffer, cancelled);
        // A stream that ends before the blank line counts as a failure, and the size check stops a
        // head that never ends.
        if (n <= 0 || head.size() > 64 * 1024)
            return failure(cancelled);
        head.append(buffer, static_cast<std::size_t>(n));
        headEnd = head.find("\r\n\r\n");
    }
    int code = 0;
    long long length = -1;
    if (!readHead(head.substr(0, headEnd), code, length) || code != 200)
        return KvdNotFound;

    std::error_code ec;
    const std::filesystem::path partial = target.string() + ".part-" + std::to_string(::getpid());
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out)
        return KvdWriteFailed;
    int status = KvdOk;
    long long received = 0;
    const auto writeBody = [&](const char* data, std::size_t size) {
        if (size > 0 && !out.write(data, static_cast<std::streamsize>(size)))
            status = KvdWriteFailed;
        received += static_cast<long long>(size);
        // 1500 of 3000 bytes give 50, and the cap holds the value at 100. Without a positive
        // length the percentage stays put until the end, which also avoids a division by zero.
        if (length > 0)
            percent.store(static_cast<int>(std::min<long long>(received, length) * 100 / length));
    };
    writeBody(head.data() + headEnd + 4, head.size() - headEnd - 4);
    while (status == KvdOk && (length < 0 || received < length)) {
        const ssize_t n = receive(socket.fd(), buffer, sizeof buffer, cancelled);
        // With no announced length the closed connection marks the end of the body; with one,
        // closing early falls through to the failure below.
        if (n == 0 && length < 0)
            break;
        if (n <= 0)
            status = failure(cancelled);
        else
            writeBody(buffer, static_cast<std::size_t>(n));
    }
    // Closing flushes buffered bytes, so a full disk may show only now; the stream is tested again
    // before the rename.
    out.close();
    if (status == KvdOk && !out)
        status = KvdWriteFailed;
    if (status == KvdOk)
        std::filesystem::rename(partial, target, ec);
    if (status == KvdOk && ec)
        status = KvdWriteFailed;
    if (status != KvdOk)
        std::filesystem::remove(partial, ec);
    else
        percent.store(100);
    return status;
}

} // namespace kvdownload
