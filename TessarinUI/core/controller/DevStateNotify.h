#pragma once

// CDevStateNotify: device arrival, readiness and removal as Qt signals,
// emitted on the device library's thread (or the thread that drops a device).
// For each event the one-argument form goes first, then (device, event).
//
// connectDevSignal / connectDevSignals subscribe a receiver's slot by its
// signature text ("1onDevOffline(int)", "1onDevStateChg(int,int)"); a slot
// whose text holds "int,int" gets the two-argument form. Blocking
// subscriptions make the emitting thread wait until the slot has run.

#include "DevBridgeTypes.h"

#include <QObject>

class CDevStateNotify : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Connects receiver's slot to the signal of event (DevEvent); false when
    // the event is unknown or Qt refused the signature.
    bool connectDevSignal(QObject* receiver, const char* slot, int event, bool blocking) const;

signals:
    void sigDevInsert(int device, int iState);
    void sigDevInsert(int device);
    void sigDevReady(int device, int iState);
    void sigDevReady(int device);
    void sigDevOffLine(int device, int iState);
    void sigDevOffLine(int device);
};

// The notifier the device controller publishes while it exists (null before).
void setDevStateNotifier(CDevStateNotify* notifier);
CDevStateNotify* devStateNotifier();

// Through the published notifier; nothing without one.
bool connectDevSignal(QObject* receiver, int event, const char* slot, bool blocking);
// Offline, then ready, then insert, each in its (device, event) form as the slot takes it.
void connectDevSignals(QObject* receiver, const char* slot, bool blocking);
