/*
 * Runs four process-wide preparations before the application object exists, then returns
 * runTessarinUI's exit code.
 */
#include "core/tasks/CoreMetaTypes.h"
#include "shell/App.h"
#include "shell/StartUp.h"

int main(int argc, char** argv)
{
    limitAllocatorArenas();
    logQtMessages();
    registerCoreMetaTypes();
    prepareProcessEnvironment();
    CApp app(argc, argv);
    return runTessarinUI(app);
}
