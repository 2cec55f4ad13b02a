#pragma once

// The device-disconnected notice, shown once per removal: a device is armed
// when it becomes ready, and the first report of its removal with a window
// shows the message box over it and disarms the device; later reports of the
// same removal find it disarmed. GUI thread only.

class QWidget;

// Remembers the device's name for the notice. Also makes device-bound work
// objects (CDeviceBaseExec) report removals here.
void armDisconnectNotice(int device);

// Reports a device's removal: when it is armed, disarms it and, with a
// non-null parent, shows "Device "<name>" disconnected. ..." centred over
// the main window (over the parent's window when there is no main window).
void announceDeviceDisconnect(int device, QWidget* parent);
