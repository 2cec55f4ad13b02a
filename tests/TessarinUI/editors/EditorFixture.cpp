/*
 * Puts one folder device behind the controller harness and steps it after each change of
 * connection, so tests meet a settled state.
 */
#include "EditorFixture.h"

namespace editortest {

EditorDevice::EditorDevice() : phone(harness.addDevice(Device))
{
    page.resize(800, 600);
}

void EditorDevice::plugIn()
{
    harness.start();
    harness.step();
}

void EditorDevice::replug()
{
    phone.setConnected(false);
    harness.step();
    phone.setConnected(true);
    harness.step();
}

} // namespace editortest
