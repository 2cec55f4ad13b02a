#pragma once

// Tells that the Apple software on the PC is too old, with a link to the
// current version.

#include "widgets/PopupWindow.h"

class CLowItunesVersion : public PopupWindow
{
    Q_OBJECT
public:
    explicit CLowItunesVersion(QWidget* parent);

public slots:
    void onOpenLink(const QString& link);
};
