#pragma once

// The two buttons at the foot of every editor: the primary one, which shows
// the busy animation while the save runs, and Cancel.

#include <utility>

class CPushButton;
class CSyncButton;
class QWidget;

// The primary button and Cancel, both 30 pixels high and at least
// minimumWidth wide; their texts are set later.
std::pair<CSyncButton*, CPushButton*> makeEditorButtons(QWidget* parent, int minimumWidth);
