#pragma once

// A termination request (SIGTERM, SIGINT, SIGHUP) runs the main window's close
// sequence on the GUI thread instead of killing the process.

class CMainWin;

void closeOnTerminationRequest(CMainWin* window);
