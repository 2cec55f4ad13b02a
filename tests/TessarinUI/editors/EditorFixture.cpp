#include "EditorFixture.h"

#include "DevBridge.h"

namespace editortest {

std::wstring readText(const CKvID& id, const wchar_t* key)
{
    std::list<CKvVarValue> values;
    if (DevBridge_GetAttributes(id, {key}, &values) != 0 || values.empty())
        return L"<failed>";
    const wchar_t* text = values.front().wstr();
    return text ? text : L"";
}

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
