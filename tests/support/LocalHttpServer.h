#pragma once

// A tiny HTTP/1.1 server on 127.0.0.1 (a free port) for tests, serving on
// its own thread one connection at a time. Replies are chosen by the path
// without its query; paths not set with serve() answer 404. Every reply closes its connection.

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "UniqueFd.h"

namespace testsupport {

class LocalHttpServer
{
public:
    enum class Pace
    {
        Whole, // the reply at once
        Slow, // headers, then the body one byte every 50 ms
        Hang, // headers announcing the body, then nothing until the client leaves or stop()
        Held, // headers and the first half of the body, the rest once release() was called
    };
    struct Reply
    {
        int status = 200;
        std::string body;
        Pace pace = Pace::Whole;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void serve(const std::string& path, Reply reply);
    int port() const { return m_port; }
    // "http://127.0.0.1:<port><path>"; path starts with '/'.
    std::string url(const std::string& path) const;
    // Closes the listening socket and ends a reply in progress; later
    // connections are refused.
    void stop();
    // Lets held replies send the rest of their body, now and from now on.
    void release();

    int requestCount() const;
    // Waits until count requests have been read; the bound (120 s) only ends a
    // wait for a request that never comes, so a loaded machine does not fail it.
    bool waitForRequests(int count) const;

private:
    void run();
    void answer(int client);
    bool pause(int client, int milliseconds); // false once the client left or stop() was called
    bool hold(int client); // false once the client left or stop() was called before release()

    kvplatform::UniqueFd m_listener;
    kvplatform::UniqueFd m_wakeRead;
    kvplatform::UniqueFd m_wakeWrite;
    kvplatform::UniqueFd m_releaseRead; // readable once release() was called
    kvplatform::UniqueFd m_releaseWrite;
    int m_port = 0;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_requestSeen;
    std::map<std::string, Reply> m_replies;
    int m_requests = 0;
    std::thread m_thread;
};

// A port on 127.0.0.1 that is bound but never listens: connections to it are
// refused, and no other process can take it while this object lives.
class ClosedPort
{
public:
    ClosedPort();
    std::string url(const std::string& path) const;

private:
    kvplatform::UniqueFd m_socket;
    int m_port = 0;
};

} // namespace testsupport
