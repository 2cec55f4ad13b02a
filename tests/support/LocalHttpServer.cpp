/*
 * Answers HTTP requests on a loopback port from a thread of its own, and offers a second kind of
 * port that refuses connections. run() polls the listener together with a wake pipe and hands each
 * accepted client to answer(), which looks up the reply under m_mutex and paces the body through
 * pause() and hold(). These two poll the same wake pipe, so stop() can also end a reply in
 * progress. The bytes written to the wake and release pipes are not read back: each pipe stays
 * readable, and one stop() or release() is seen by every later poll.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

const char* reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// send() may take only part of the data, so the loop goes on from where it stopped. Without
// MSG_NOSIGNAL, a client that has left would end the whole test process with SIGPIPE.
bool sendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// The path of the request line without its query, or empty when the request is unreadable.
std::string readRequestPath(int fd)
{
    std::string request;
    char buffer[1024];
    // The request may arrive in pieces, so reading goes on to the blank line that ends the
    // headers. The size limit ends the loop for a client that sends no blank line.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 64 * 1024) {
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        request.append(buffer, static_cast<std::size_t>(got));
    }
    const auto first = request.find(' ');
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters
    // "/a?x=1" and the result "/a". With no space at all, first + 1 wraps to 0 and this search
    // fails as well.
    const auto second = request.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return {};
    const std::string target = request.substr(first + 1, second - first - 1);
    return target.substr(0, target.find('?'));
}

// A TCP socket bound to a free port on 127.0.0.1; returns the port.
int bindLoopback(kvplatform::UniqueFd& socket, const std::string& owner)
{
    socket.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // The port stays 0, which lets the system pick a free one; getsockname() then writes the
    // chosen port back into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (!socket || ::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error(owner + ": cannot bind on 127.0.0.1");
    return ntohs(address.sin_port);
}

} // namespace

LocalHttpServer::LocalHttpServer()
{
    m_port = bindLoopback(m_listener, "LocalHttpServer");
    int pipeFds[2];
    if (::listen(m_listener.get(), 16) != 0 || ::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
    m_wakeRead.reset(pipeFds[0]);
    m_wakeWrite.reset(pipeFds[1]);
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("LocalHttpServer: no pipe");
    m_releaseRead.reset(pipeFds[0]);
    m_releaseWrite.reset(pipeFds[1]);
    // Started last, because run() uses the listener and the wake pipe at once.
    m_thread = std::thread([this] { run(); });
}

LocalHttpServer::~LocalHttpServer()
{
    stop();
}

void LocalHttpServer::serve(const std::string& path, Reply reply)
{
    std::lock_guard lock(m_mutex);
    m_replies[path] = std::move(reply);
}

std::string LocalHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LocalHttpServer::stop()
{
    // Makes a second call harmless, such as the destructor's after a test has called stop()
    // itself.
    if (!m_thread.joinable())
        return;
    const char wake = 1;
    [[maybe_unused]] auto written = ::write(m_wakeWrite.get(), &wake, 1);
    m_thread.join();
    // Closed only after the join: until then run() still polls this descriptor, whose number could
    // otherwise be reused for another file.
    m_listener.reset();
}

void LocalHttpServer::release()
{
    const char go = 1;
    [[maybe_unused]] auto written = ::write(m_releaseWrite.get(), &go, 1);
}

int LocalHttpServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool LocalHttpServer::waitForRequests(int count) const
{
    std::unique_lock lock(m_mutex);
    // count is the total since construction, not the number of new requests. The result is false
    // when the time runs out first.
    return m_requestSeen.wait_for(lock, std::chrono::seconds(120), [&] { return m_requests >= count; });
}

void LocalHttpServer::run()
{
    for (;;) {
        pollfd fds[2] = {{m_listener.get(), POLLIN, 0}, {m_wakeRead.get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        // Looked at before the listener, so a connection that is pending when stop() is called is
        // not answered.
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            kvplatform::UniqueFd client(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (client)
                answer(client.get());
        }
    }
}

void LocalHttpServer::answer(int client)
{
    const std::string path = readRequestPath(client);
    Reply reply{404, "not found", Pace::Whole};
    {
        // The reply is copied under the lock and sent after it, so a slow or hanging reply does
        // not block serve() or requestCount().
        std::lock_guard lock(m_mutex);
        ++m_requests;
        if (auto it = m_replies.find(path); it != m_replies.end())
            reply = it->second;
    }
    // Comes before any byte of the reply, so waitForRequests() can return while the reply is still
    // held.
    m_requestSeen.notify_all();

    // Content-Length gives the full size even for a reply that is cut short, so the client can
    // tell that bytes are missing.
    const std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status)
                             + "\r\nContent-Length: " + std::to_string(reply.body.size())
                             + "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    if (!sendAll(client, head.data(), head.size()))
        return;
    switch (reply.pace) {
    case Pace::Whole:
        sendAll(client, reply.body.data(), reply.body.size());
        break;
    case Pace::Slow:
        for (char byte : reply.body)
            if (!sendAll(client, &byte, 1) || !pause(client, 50))
                break;
        break;
    case Pace::Hang:
        while (pause(client, -1)) {
        }
        break;
    case Pace::Held: {
        // A body of 5 bytes sends 2 now and 3 after release().
        const std::size_t half = reply.body.size() / 2;
        if (sendAll(client, reply.body.data(), half) && hold(client))
            sendAll(client, reply.body.data() + half, reply.body.size() - half);
        break;
    }
    }
}

bool LocalHttpServer::pause(int client, int milliseconds)
{
    pollfd fds[2] = {{client, POLLIN, 0}, {m_wakeRead.get(), POLLIN, 0}};
    if (::poll(fds, 2, milliseconds) < 0)
        return errno == EINTR;
    if (fds[1].revents)
        return false;
    if (fds[0].revents) {
        char byte;
        // Data from the client ends the wait early but counts as still connected; one byte is
        // taken per call.
        return ::recv(client, &byte, 1, MSG_DONTWAIT) > 0; // 0: the client closed
    }
    return true;
}

bool LocalHttpServer::hold(int client)
{
    for (;;) {
        pollfd fds[3] = {{client, POLLIN, 0}, {m_wakeRead.get(), POLLIN, 0}, {m_releaseRead.get(), POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Stopping wins over a release when both pipes are readable.
        if (fds[1].revents)
            return false;
        if (fds[2].revents)
            return true;
        char byte;
        // The 1 stands for "nothing from the client". Pending bytes are read off one by one, or
        // poll() would keep returning at once for them.
        const ssize_t got = fds[0].revents ? ::recv(client, &byte, 1, MSG_DONTWAIT) : 1;
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return false; // the client closed
    }
}

ClosedPort::ClosedPort()
{
    m_port = bindLoopback(m_socket, "ClosedPort");
}

std::string ClosedPort::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

} // namespace testsupport
