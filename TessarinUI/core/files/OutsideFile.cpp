/*
 * Checks and reads through one descriptor, so the type and size tested belong to the file that is
 * read, even if the path changes meanwhile.
 */
#include "core/files/OutsideFile.h"

#include "FdIo.h"
#include "UniqueFd.h"

#include <QFile>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>

bool readOutsideFile(const QString& path, QByteArray& bytes, qint64 maxBytes)
{
    bytes.clear();
    const kvplatform::UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st = {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes || maxBytes < 0)
        return false;
    std::string read;
    read.reserve(static_cast<std::size_t>(st.st_size));
    // The limit is passed again because the file can grow after fstat.
    if (!kvplatform::readToEnd(fd.get(), read, static_cast<std::size_t>(maxBytes)))
        return false;
    bytes = QByteArray(read.data(), static_cast<int>(read.size()));
    return true;
}
