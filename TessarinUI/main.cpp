#include "shell/App.h"
#include "shell/StartUp.h"

int main(int argc, char** argv)
{
    prepareProcessEnvironment();
    CApp app(argc, argv);
    return runTessarinUI(app);
}
