/*
 * Hands a worker object to the task runner; its run() does the loading and logs the time taken on
 * success.
 */
#include "core/files/VideoLibraryPreload.h"

#include "LogClient.h"
#include "core/files/PcFileStreams.h"
#include "core/tasks/AsyncExec.h"

#include <QElapsedTimer>

#include <memory>

quint64 CVideoLibraryPreload::run()
{
    QElapsedTimer clock;
    clock.start();
    if (!preloadVideoLibrary())
        return 1;
    writeLog(L"Video libraries loaded in %lld ms", static_cast<long long>(clock.elapsed()));
    return 0;
}

void startVideoLibraryPreload(CThreadOwerObj* window)
{
    // The result is dropped, as preloadVideoLibrary has already logged a failure.
    DO_EXEC_ASYNC(window, std::make_unique<CVideoLibraryPreload>(), &CVideoLibraryPreload::run, [](quint64) {});
}
