#pragma once

// The video conversion library and the FFmpeg libraries, loaded on a worker
// once the main window is shown: the first song or video a session copies
// would otherwise wait for them (0.2 s on an idle core, up to 0.8 s on a
// busy one), and then costs what later ones cost.

#include "core/tasks/BaseExec.h"

#include <QtGlobal>

class CThreadOwerObj;

class CVideoLibraryPreload : public CBaseExecClass
{
public:
    // Worker: loads them; 0, or 1 when the conversion library cannot be loaded.
    quint64 run();
};

// GUI thread, once the main window is shown: starts the load, owned by the window.
void startVideoLibraryPreload(CThreadOwerObj* window);
