#include "editors/EditorButtons.h"

#include "widgets/SyncButton.h"

std::pair<CSyncButton*, CPushButton*> makeEditorButtons(QWidget* parent, int minimumWidth)
{
    auto* primary = new CSyncButton(QString(), parent);
    primary->setStylePreset(false);
    auto* cancel = new CPushButton(QString(), parent);
    for (CPushButton* button : {static_cast<CPushButton*>(primary), cancel}) {
        button->setFixedHeight(30);
        button->setMinimumWidth(minimumWidth);
    }
    return {primary, cancel};
}
