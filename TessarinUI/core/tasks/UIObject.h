#pragma once

// CUIObject: a translatable window part. Every live CUIObject is listed in
// one registry, so that after a language change retranslateAll() reaches
// each of them. GUI thread only.

#include "core/tasks/IDObj.h"

class CUIObject : public CIDObj
{
public:
    // The id is a placeholder made from the current time (seconds since 1970).
    CUIObject();
    explicit CUIObject(const CKvID& id);
    ~CUIObject() override;
    CUIObject(const CUIObject&) = delete;
    CUIObject& operator=(const CUIObject&) = delete;

    // Re-applies every translated text, tool tip and dependent size.
    virtual void retranslate() = 0;

    // Calls retranslate() on every registered object, in address order.
    static void retranslateAll();
};
