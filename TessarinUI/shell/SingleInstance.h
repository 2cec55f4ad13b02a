#pragma once

// The single-instance guard: the instance lock "Korvane_Tessarin" held from
// start-up until after the event loop, and the channel through which a second
// start brings the running main window to the front (and through which the
// running window can be asked to close as its title bar closes it).

class CMainWin;

// Takes the instance lock; false when this is the only instance (the lock is
// now held), true when another instance holds it.
bool createInstanceMutex();
// Gives the instance lock up.
void closeInstanceMutex();
// True when another instance runs; its window was brought to the front or
// "%1 is running." was shown.
bool ensureSingleInstance();
// Lets later starts reach this main window; call while holding the lock.
void listenForActivation(CMainWin* mainWindow);
