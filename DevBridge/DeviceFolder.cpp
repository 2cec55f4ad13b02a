#include "DeviceFolder.h"

#include "AtomicFile.h"
#include "ContainedFiles.h"

#include <cerrno>

namespace devbridge {

namespace {

constexpr std::size_t kFactsLimit = std::size_t(1) << 20;

std::string serialOf(const IniDocument& facts)
{
    return facts.text("Device", "SerialNumber");
}

} // namespace

Failure loadFacts(int device, IniDocument& facts, std::vector<std::string>& problems, FileStamp& stamp)
{
    UniqueFd fd = openRegularBelow(device, kFactsFile);
    struct stat st = {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0)
        return {CodeReadFailed, errno};
    stamp = stampOf(st);
    std::string text;
    if (!readOpenFile(fd.get(), text, kFactsLimit))
        return {CodeReadFailed, errno};
    facts = IniDocument::parse(text, &problems);
    if (!facts.hasSection("Device")) {
        problems.push_back("no [Device] section");
        return {CodeReadFailed, 0};
    }
    return {};
}

DeviceFolder::DeviceFolder(std::string path) : m_path(std::move(path)), m_fd(openFolder(m_path))
{
    IniDocument facts;
    std::vector<std::string> problems;
    if (m_fd.valid() && ::fstat(m_fd.get(), &m_identity) == 0 && !loadFacts(m_fd.get(), facts, problems, m_factsSeen))
        m_serial = serialOf(facts);
    else
        m_fd.reset();
}

int DeviceFolder::reach() const
{
    if (standsAtPath())
        return m_fd.get();
    errno = ENODEV;
    return -1;
}

bool DeviceFolder::standsAtPath() const
{
    // What stands at the path (through a link, as it was opened): the folder
    // held, when it is the same inode of the same file system.
    struct stat st = {};
    if (!m_fd.valid() || ::stat(m_path.c_str(), &st) != 0 || st.st_dev != m_identity.st_dev
        || st.st_ino != m_identity.st_ino)
        return false;
    struct stat facts = {};
    if (::fstatat(m_fd.get(), kFactsFile, &facts, 0) != 0)
        return false;
    // The serial number is read again only when the facts file changed.
    std::lock_guard lock(m_mutex);
    if (stampOf(facts) == m_factsSeen)
        return true;
    IniDocument now;
    std::vector<std::string> problems;
    FileStamp stamp;
    if (loadFacts(m_fd.get(), now, problems, stamp) || serialOf(now) != m_serial)
        return false;
    m_factsSeen = stamp;
    return true;
}

} // namespace devbridge
