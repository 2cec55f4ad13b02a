#pragma once

// CSignalCenter: lets item models and detail pages find each other for one
// signal. Emitters and receivers are recorded under a signal signature
// ("2checkedNodesChanged(int)"); every emitter is connected once to every
// receiver of the same signature, whichever registered first. GUI thread only.
//
// Every entry goes when its object is destroyed.
//
// CBaseSignalEmit: the mix-in whose destructor takes a dying page or model
// out of the hub already before its own parts are gone.

#include <QByteArray>
#include <QObject>

#include <map>

class CSignalCenter : public QObject
{
    Q_OBJECT

public:
    static CSignalCenter* instance();

    void addEmitter(QObject* emitter, const char* signal);
    void addReceiver(QObject* receiver, const char* signal, const char* slot, int connectionType);
    // Forgets every entry of object.
    void remove(QObject* object);

private:
    struct Receiver
    {
        QObject* object;
        QByteArray slot;
        Qt::ConnectionType type;
    };
    static void connectPair(QObject* emitter, const QByteArray& signal, const Receiver& receiver);
    void forgetWhenDestroyed(QObject* object);

    std::multimap<QByteArray, QObject*> m_emitters;
    std::multimap<QByteArray, Receiver> m_receivers;
};

class CBaseSignalEmit
{
public:
    explicit CBaseSignalEmit(QObject* self) : m_self(self) { }
    CBaseSignalEmit(const CBaseSignalEmit&) = delete;
    CBaseSignalEmit& operator=(const CBaseSignalEmit&) = delete;
    virtual ~CBaseSignalEmit();

private:
    QObject* m_self;
};
