#include "ContentFixtures.h"

#include <QBuffer>
#include <QImage>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace contenttest {

std::string pngBytes(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

FifoGate::FifoGate(std::filesystem::path path) : m_path(std::move(path))
{
    std::filesystem::create_directories(m_path.parent_path());
    ::mkfifo(m_path.c_str(), 0600);
}

FifoGate::~FifoGate()
{
    if (m_writer.joinable()) {
        m_writer.join();
    } else {
        // Never released: let any reader go at once, and no later one wait.
        const int fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    ::unlink(m_path.c_str());
}

void FifoGate::release()
{
    if (m_writer.joinable())
        return;
    m_writer = std::thread([this] {
        // Opening without blocking succeeds only while a reader waits.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_met = true;
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

} // namespace contenttest
