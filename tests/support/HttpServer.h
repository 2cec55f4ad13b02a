#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// A tiny HTTP/1.0 server on 127.0.0.1 (a free port) for one test. It answers
// GET requests one connection at a time: a served path gets 200 and its body,
// any other path 404. A held path waits, after reading the request, until
// release() or the server's destruction, then answers; so a test can act
// while a client waits for its reply.
class HttpServer
{
public:
    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;

    void serve(const std::string& path, const std::string& body);
    void hold(const std::string& path);
    void release();

    // Requests whose reply is being held right now.
    int waitingRequests() const;
    int requestCount() const;

private:
    void run();
    void answer(int client);

    int m_listener = -1;
    int m_port = 0;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::map<std::string, std::string> m_bodies;
    std::map<std::string, bool> m_held;
    bool m_stopping = false;
    int m_waiting = 0;
    int m_requests = 0;
    std::thread m_thread;
};

// A port on 127.0.0.1 that is held but never listens: connections to it are
// refused, and no other test can take it meanwhile.
class ClosedPort
{
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    std::string url(const std::string& path) const;

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace testsupport
