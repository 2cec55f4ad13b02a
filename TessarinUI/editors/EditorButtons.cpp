/*
 * Builds and wires the button pair that an editor puts at its foot: makeEditorButtons() creates
 * both buttons as children of the dialog, and editorButtonRow() then lays out such a pair.
 */
#include "editors/EditorButtons.h"

#include "widgets/Box.h"
#include "widgets/FakeDlg.h"
#include "widgets/SyncButton.h"

EditorButtons makeEditorButtons(CFakeDlg* dialog, int minimumWidth)
{
    auto* primary = new CSyncButton(QString(), dialog);
    primary->setStylePreset(false);
    auto* cancel = new CPushButton(QString(), dialog);
    // The cast gives the braced list a single element type, without which the loop would not
    // compile.
    for (CPushButton* button : {static_cast<CPushButton*>(primary), cancel}) {
        button->setFixedHeight(30);
        button->setMinimumWidth(minimumWidth);
    }
    QObject::connect(primary, &QPushButton::clicked, dialog, &CFakeDlg::onSaveButtonClicked);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &CFakeDlg::cancel);
    return {primary, cancel};
}

CHBox* editorButtonRow(const EditorButtons& buttons, int spacing)
{
    auto* row = new CHBox;
    row->setSpacing(spacing);
    row->addStretch(1);
    row->addWidget(buttons.first);
    row->addWidget(buttons.second);
    return row;
}
