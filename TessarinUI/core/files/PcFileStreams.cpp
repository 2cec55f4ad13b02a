#include "core/files/PcFileStreams.h"

#include "ClipDecodeInterface.h"
#include "UniqueFd.h"

#include <QFile>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>

PcFileStreams readPcFileStreams(const QString& path)
{
    PcFileStreams streams;
    const kvplatform::UniqueFd fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st = {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        streams.failure = QStringLiteral("no regular file that can be read");
        return streams;
    }
    IKvDecodeInterface* decode = FP_GetDecInstance();
    if (!decode) {
        streams.failure = QStringLiteral("no video conversion library");
        return streams;
    }
    // Read as the file was opened here, whatever its path leads to meanwhile.
    MediaStreams read;
    std::wstring failure;
    streams.read = decode->GetStreams(L"/proc/self/fd/" + std::to_wstring(fd.get()), &read, &failure);
    streams.sound = read.hasAudio;
    streams.video = read.hasVideo;
    streams.failure = QString::fromStdWString(failure);
    return streams;
}
