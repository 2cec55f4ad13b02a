/*
 * Pairs emitters and receivers through two multimaps keyed by signal signature. Registering on one
 * side connects at once to the matches recorded on the other, and the new record serves later
 * arrivals. remove() drops an object's records but does not disconnect existing Qt connections.
 */
#include "core/tasks/SignalCenter.h"

CSignalCenter* CSignalCenter::instance()
{
    static CSignalCenter hub;
    return &hub;
}

void CSignalCenter::connectPair(QObject* emitter, const QByteArray& signal, const Receiver& receiver)
{
    // UniqueConnection keeps a pair that is registered twice from delivering each signal twice.
    QObject::connect(emitter, signal.constData(), receiver.object, receiver.slot.constData(),
                     static_cast<Qt::ConnectionType>(receiver.type | Qt::UniqueConnection));
}

void CSignalCenter::addEmitter(QObject* emitter, const char* signal)
{
    const QByteArray key(signal);
    m_emitters.emplace(key, emitter);
    forgetWhenDestroyed(emitter);
    auto [first, last] = m_receivers.equal_range(key);
    for (auto it = first; it != last; ++it)
        connectPair(emitter, key, it->second);
}

void CSignalCenter::addReceiver(QObject* receiver, const char* signal, const char* slot, int connectionType)
{
    const QByteArray key(signal);
    const Receiver entry{receiver, QByteArray(slot), static_cast<Qt::ConnectionType>(connectionType)};
    auto [first, last] = m_emitters.equal_range(key);
    for (auto it = first; it != last; ++it)
        connectPair(it->second, key, entry);
    m_receivers.emplace(key, entry);
    forgetWhenDestroyed(receiver);
}

void CSignalCenter::forgetWhenDestroyed(QObject* object)
{
    // An object may be registered under several signatures; this link is still made only once.
    connect(object, &QObject::destroyed, this, &CSignalCenter::remove, Qt::UniqueConnection);
}

void CSignalCenter::remove(QObject* object)
{
    // Compares addresses only, as the object may already be partly destroyed.
    std::erase_if(m_emitters, [object](const auto& entry) { return entry.second == object; });
    std::erase_if(m_receivers, [object](const auto& entry) { return entry.second.object == object; });
}

CBaseSignalEmit::~CBaseSignalEmit()
{
    CSignalCenter::instance()->remove(m_self);
}
