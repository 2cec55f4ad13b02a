#include "App.h"
#include "StartUp.h"

int main(int argc, char** argv)
{
    prepareProcessEnvironment();
    CApp app(argc, argv);
    return runTessarinUI(app);
}
