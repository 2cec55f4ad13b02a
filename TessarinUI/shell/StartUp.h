#pragma once

// The life of TessarinUI from its entry point to its exit, in steps that
// tests run one by one.

#include <QtGlobal>

#include <memory>

class CApp;
class CMainWin;

// Before any Qt object: the executable's folder as working folder, and Qt's
// automatic screen scaling.
void prepareProcessEnvironment();

// Qt's messages, the image decoders' among them (libjpeg's "Corrupt JPEG
// data", libpng's errors come as Qt's warnings), go to the program's log
// instead of its standard error.
void logQtMessages();

// First thing in the process: every thread allocates from one arena, so
// that memory freed by short-lived workers is reused, also by the GUI thread.
void limitAllocatorArenas();

// False when the low 16 bits of the device library's start-up status say
// the Apple driver software is missing (0x150, 0x151).
bool isDriverReady(quint32 status);

// Starts the device layer behind the modal splash window; the status.
quint32 startDeviceLayer(CMainWin& window);

// The style sheet, then the main window with the device layer started behind
// the splash; the window is shown on the page the start-up status chooses,
// then the video libraries load on a worker (VideoLibraryPreload.h).
std::unique_ptr<CMainWin> openMainWindow();

// What follows the event loop: instance lock, usage values and sending,
// device layer shut-down. The window is destroyed by its owner afterwards.
void shutDown(CMainWin& window);

// Everything after the application object exists; the exit code.
int runTessarinUI(CApp& app);
