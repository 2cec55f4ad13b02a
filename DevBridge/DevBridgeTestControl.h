#pragma once

// Test control of the folder-device library: drive the event thread step by
// step, inject events, set the Init answer, hold calls and transfers, make
// chosen calls fail, and read the log of every entry-point call with its
// arguments. For tests and demos only; README.md ("Test control") has
// examples. Every test process starts with no hold and no failure.

#include "DevBridge.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devbridgetest {

struct Call
{
    uint64_t serial;
    std::string function; // "DevBridge_GetAttributes"
    std::wstring arguments; // e.g. L"[1][29][1000] {FIRST_NAME}"
    uint64_t thread; // a hash of the calling thread's id
};

// Which calls a hold or an injected failure applies to. Empty fields match
// every call of the function.
struct CallMatch
{
    // The exported name: "DevBridge_LoadCategory", "DevBridge_GetAttributes" ...
    std::string function{};
    // Only calls that name this key: GetAttributes, GetAttributesOfMany,
    // SetAttributes, SetAttribute, GetDeviceValues and GetDownloadInfo (e.g. L"A_ICON").
    std::wstring key{};
    // Only calls on an id that starts with these segments, e.g. [1][13] for
    // the camera roll of device 1. Calls on lists match when one id of the
    // list does; destinations and containers count as ids of the call. Ids
    // are compared as the caller passed them (a relative id is one segment).
    CKvID idPrefix{};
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

// Holds: from now on, matching calls wait (after they were logged, before
// they do anything) until releaseCalls(). A held call also ends early:
//  - DevBridge_Cancel of its operation id (LoadCategory, ImportFiles,
//    ExportItems, CopyItems, RunDownloadTask): transfers answer 2, the
//    others makeStatus(ordinal, 2), e.g. 0xE0002 for LoadCategory; its
//    progress record reads finished and failed;
//  - a device its ids name goes offline (unplugged): makeStatus(ordinal, 0x48);
//  - DevBridge_Uninit: makeStatus(ordinal, 0x40).
// While a call with an operation id is held, GetProgress answers its
// initial record (phase -2, not finished).
void holdCalls(const CallMatch& match);
// Ends the holds of a function ("" = every hold); its waiting calls go on.
void releaseCalls(const std::string& function = {});
// Calls of a function ("" = any) waiting in a hold now.
int heldCalls(const std::string& function = {});
// Waits until at least count calls of the function wait in a hold; false
// after timeoutMs. From a GUI thread poll heldCalls() while handling events.
bool waitForHeldCalls(int count, const std::string& function = {}, int timeoutMs = 10000);

// Failures: the next count matching calls (-1: every one until cleared)
// answer status and do nothing else: out-arguments stay untouched, and an
// operation id reads finished and failed. A held call is failed after it is
// released. Tests run as root, where read-only files cannot make writes fail.
void failCalls(const CallMatch& match, DevBridgeStatus status, int count = 1);
void clearFailures();

// Every control to its default: holds released, failures cleared,
// transfers resumed.
void resetControls();

std::vector<Call> calls();
void clearCalls();
}

} // namespace devbridgetest
