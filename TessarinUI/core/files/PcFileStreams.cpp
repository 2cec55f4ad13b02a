#include "core/files/PcFileStreams.h"

#include "ClipDecodeInterface.h"
#include "LogClient.h"
#include "UniqueFd.h"

#include <QFile>

#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace {

// The video conversion library, mapped at the first file that needs it and
// never at start; null (and a log line) when it cannot be loaded. Loaded by
// this code's own search path (the program's folder), as the device
// library loads it.
IKvDecodeInterface* decoder()
{
    static IKvDecodeInterface* const instance = []() -> IKvDecodeInterface* {
        void* library = ::dlopen("libClipDecode.so", RTLD_NOW | RTLD_LOCAL);
        using Factory = IKvDecodeInterface* (*)();
        const auto factory = library ? reinterpret_cast<Factory>(::dlsym(library, "FP_GetDecInstance")) : nullptr;
        if (!factory) {
            writeLog(L"ClipDecode not loaded: %ls", QString::fromLocal8Bit(::dlerror()).toStdWString().c_str());
            return nullptr;
        }
        return factory();
    }();
    return instance;
}

} // namespace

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
    IKvDecodeInterface* decode = decoder();
    if (!decode) {
        streams.failure = QStringLiteral("no video conversion library");
        return streams;
    }
    // Read as the file was opened here, whatever its path leads to meanwhile.
    std::wstring failure;
    streams.read = decode->GetStreams(L"/proc/self/fd/" + std::to_wstring(fd.get()), &streams.held, &failure);
    streams.failure = QString::fromStdWString(failure);
    return streams;
}
