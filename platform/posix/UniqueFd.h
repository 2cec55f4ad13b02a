/*
 * Closes a file descriptor exactly once by keeping -1 in whichever object owns nothing, so a move
 * hands the number over.
 */
#pragma once

#include <unistd.h>
#include <utility>

namespace kvplatform {

// Owns one file descriptor and closes it when it goes out of scope.
class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) { }
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) { }
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    explicit operator bool() const { return valid(); }

    // The caller must close what this returns; -1 when none was held.
    int release() { return std::exchange(m_fd, -1); }
    // fd must not be the descriptor already held, which is closed first.
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

} // namespace kvplatform
