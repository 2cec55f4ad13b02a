#pragma once

// A forked copy of the test process that runs one function: for calls that
// may hang (a hard timeout kills the child) and for work that a test kills on
// purpose at a chosen moment. The child talks back through a pipe: what the
// function writes with say() is read by waitFor() and output().
//
// Fork only while the test process runs no other threads of its own (no
// device library started, no Qt event loop): the child gets only the
// calling thread. A test process that runs threads starts the child with
// startSelf() instead: a new run of the test program, which fits every
// sanitizer.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

namespace testsupport {

class ForkedChild
{
public:
    // body runs in the child; its result is the child's exit code.
    explicit ForkedChild(const std::function<int()>& body);
    ~ForkedChild();
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;

    // The test program started anew (fork, then exec),
    // with variable set to value in its environment. A global test
    // environment of the program runs the child's work from its SetUp when
    // it finds the variable (ownWork()), and ends the process there; say()
    // reaches this object from it.
    static std::unique_ptr<ForkedChild> startSelf(const std::string& variable, const std::string& value);
    // In a program started by startSelf(): the value given, empty in any other.
    static std::string ownWork(const std::string& variable);

    // In the child: hands text to the parent at once.
    static void say(const std::string& text);

    // Reads until the output holds marker; false when the child ended or the
    // time ran out first.
    bool waitFor(const std::string& marker, std::chrono::milliseconds timeout);
    // The exit code (128 + signal when killed by one), or -1 when the child
    // had not ended in time; it is then killed.
    int wait(std::chrono::milliseconds timeout);
    // SIGKILL now, then reaped.
    void kill();
    const std::string& output() const { return m_output; }
    pid_t pid() const { return m_pid; }

private:
    ForkedChild() = default;
    bool readSome(std::chrono::milliseconds timeout);

    pid_t m_pid = -1;
    int m_fd = -1;
    int m_status = -1;
    std::string m_output;
};

} // namespace testsupport
