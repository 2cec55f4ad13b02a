#pragma once

// The two buttons at the foot of every editor: the primary one, which shows
// the busy animation while the save runs, and Cancel.

#include <utility>

class CFakeDlg;
class CHBox;
class CPushButton;
class CSyncButton;

using EditorButtons = std::pair<CSyncButton*, CPushButton*>;

// The primary button (to the dialog's save) and Cancel (to its cancel),
// both 30 pixels high and at least minimumWidth wide; texts are set later.
EditorButtons makeEditorButtons(CFakeDlg* dialog, int minimumWidth);
// A row of a growing gap followed by both buttons, spacing apart.
CHBox* editorButtonRow(const EditorButtons& buttons, int spacing);
