#include "core/files/PcFileStreams.h"

#include "ClipDecodeInterface.h"
#include "LogClient.h"
#include "SiblingLoader.h"
#include "UniqueFd.h"

#include <QFile>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace {

// The video conversion library, mapped once the main window is shown
// (preloadVideoLibrary) or at the first file that needs it; null (and a log
// line) when it cannot be loaded. Loaded from the bin folder, as the device
// library loads it: one library in the process, whose single object both use.
IKvDecodeInterface* decoder()
{
    static IKvDecodeInterface* const instance = []() -> IKvDecodeInterface* {
        const kvcore::SiblingSymbol factory = kvcore::loadSiblingSymbol(ClipDecodeLibraryFile, ClipDecodeFactoryName);
        if (!factory.address) {
            writeLog(L"ClipDecode not loaded: %ls", QString::fromStdString(factory.failure).toStdWString().c_str());
            return nullptr;
        }
        using Factory = IKvDecodeInterface* (*)();
        return reinterpret_cast<Factory>(factory.address)();
    }();
    return instance;
}

} // namespace

PcFileStreams readPcFileStreams(const QString& path, const std::function<bool()>& stopped)
{
    PcFileStreams streams;
    const kvplatform::UniqueFd fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st = {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        streams.failure = QStringLiteral("no regular file that can be read");
        return streams;
    }
    IKvDecodeInterface* decode = decoder();
    if (!decode) {
        streams.failure = QStringLiteral("no video conversion library");
        return streams;
    }
    // Read as the file was opened here, whatever its path leads to meanwhile.
    std::wstring failure;
    streams.read = decode->GetContent(L"/proc/self/fd/" + std::to_wstring(fd.get()), &streams.held, stopped, &failure);
    streams.failure = QString::fromStdWString(failure);
    return streams;
}

bool preloadVideoLibrary()
{
    IKvDecodeInterface* decode = decoder();
    if (!decode)
        return false;
    // The library opens the FFmpeg libraries before it reads anything: the
    // content of no file, asked for that alone.
    MediaContent none;
    std::wstring failure;
    decode->GetContent(std::wstring(), &none, {}, &failure);
    return true;
}
