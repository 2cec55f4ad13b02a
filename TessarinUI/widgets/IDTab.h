#pragma once

// CIDTab: a page stack that carries the id of the device or category whose
// pages it holds.

#include "core/tasks/IDObj.h"
#include "widgets/Tab.h"

class CIDTab : public CTab, public CIDObj
{
    Q_OBJECT

public:
    explicit CIDTab(const CKvID& id, QWidget* parent = nullptr);
};
