#pragma once

// Stand-ins for the pages of later subsystems that the device page hosts.
// Each carries only the calls and signals the device page relies on.
//  - CTransTypeSelect: the 1-Click Transfer mode page.

#include "widgets/Tab.h"

class CTransTypeSelect : public CTab
{
    Q_OBJECT

public:
    explicit CTransTypeSelect(QWidget* parent = nullptr);
    // Ends a running 1-Click wizard (the stand-in has none to end).
    void close1Click();
    int closeCount() const { return m_closeCount; }

signals:
    void sigHideToolbar(bool hide);

private:
    int m_closeCount = 0;
};
