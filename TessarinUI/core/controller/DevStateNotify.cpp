/*
 * Subscribes slots to device events by signature text and keeps the published notifier in an
 * atomic pointer, which may be set and read on different threads. The free functions load that
 * pointer and leave the choice of signal to the member. The pointer owns nothing, so it must be
 * replaced before its notifier is destroyed.
 */
#include "core/controller/DevStateNotify.h"

#include "LogClient.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<CDevStateNotify*> s_notifier{nullptr};

} // namespace

bool CDevStateNotify::connectDevSignal(QObject* receiver, const char* slot, int event, bool blocking) const
{
    // The match is literal: "int, int" with a space selects the one-argument signal.
    const bool pair = slot && std::strstr(slot, "int,int");
    const char* signal = nullptr;
    switch (event) {
    case DevInsert:
        signal = pair ? SIGNAL(sigDevInsert(int, int)) : SIGNAL(sigDevInsert(int));
        break;
    case DevReady:
        signal = pair ? SIGNAL(sigDevReady(int, int)) : SIGNAL(sigDevReady(int));
        break;
    case DevOffLine:
        signal = pair ? SIGNAL(sigDevOffLine(int, int)) : SIGNAL(sigDevOffLine(int));
        break;
    default:
        return false;
    }
    // A blocking connection deadlocks when the receiver lives in the emitting thread.
    const auto type = blocking ? Qt::BlockingQueuedConnection : Qt::AutoConnection;
    if (QObject::connect(this, signal, receiver, slot, type))
        return true;
    writeLog(L"connectDevSignal: cannot connect event %d to %ls", event,
             QString::fromLatin1(slot ? slot : "(null)").toStdWString().c_str());
    return false;
}

void setDevStateNotifier(CDevStateNotify* notifier)
{
    s_notifier.store(notifier);
}

CDevStateNotify* devStateNotifier()
{
    return s_notifier.load();
}

bool connectDevSignal(QObject* receiver, int event, const char* slot, bool blocking)
{
    // Loaded once, so the test and the call use the same pointer.
    CDevStateNotify* notifier = devStateNotifier();
    return notifier && notifier->connectDevSignal(receiver, slot, event, blocking);
}

void connectDevSignals(QObject* receiver, const char* slot, bool blocking)
{
    for (int event : {DevOffLine, DevReady, DevInsert})
        connectDevSignal(receiver, event, slot, blocking);
}
