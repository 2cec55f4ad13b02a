#pragma once

// Test control of the folder-device library: drive the event thread step by
// step, inject events, set the Init answer, hold transfers, and read the log
// of every entry-point call with its arguments. For tests and demos only.

#include "DevBridge.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devbridgetest {

struct Call
{
    uint64_t serial;
    std::string function;   // "DevBridge_GetAttributes"
    std::wstring arguments; // e.g. L"[1][29][1000] {FIRST_NAME}"
    uint64_t thread;        // a hash of the calling thread's id
};

extern "C++" {
// Before Init: the devices root (instead of $TESSARIN_DEVICES_DIR).
void setDevicesRoot(const std::string& root);
// Manual events: the event thread looks for devices only in stepEvents().
// Takes effect at the next Init.
void setManualEvents(bool manual);
// One look for plugged and unplugged devices; returns after the resulting
// events (and injected ones) have been delivered to the sink.
void stepEvents();
// The same without waiting, for a thread whose event loop must keep running
// while the sink's receivers wait for it (a GUI thread): ask for a step, then
// handle events until eventStepDone(ticket).
uint64_t requestEventStep();
bool eventStepDone(uint64_t ticket);
// Delivers one event on the event thread (in manual mode at the next step).
void injectEvent(int32_t device, int event);
// The answer of the first Init and of every later one.
void setInitStatus(DevBridgeStatus first, DevBridgeStatus later);
// Accepts the trust question on the device (as the user taps "Trust").
bool acceptTrust(int32_t device);
// Transfers stop once an operation has moved this many bytes, until
// resumeTransfers() or Cancel (-1: do not stop).
void pauseTransfersAfter(int64_t bytes);
void resumeTransfers();

std::vector<Call> calls();
void clearCalls();
}

} // namespace devbridgetest
