/*
 * Lists CUIObjects in a set from construction to destruction. retranslateAll() walks a copy, so a
 * retranslate() may create or destroy objects; those created meanwhile are not visited.
 */
#include "core/tasks/UIObject.h"

#include <QDateTime>

#include <set>
#include <vector>

namespace {

std::set<CUIObject*>& registry()
{
    // Built on first use, so even objects constructed during static initialisation find it.
    static std::set<CUIObject*> objects;
    return objects;
}

} // namespace

CUIObject::CUIObject() : CUIObject(CKvID(static_cast<int32_t>(QDateTime::currentDateTime().toSecsSinceEpoch())))
{
}

CUIObject::CUIObject(const CKvID& id) : CIDObj(id)
{
    registry().insert(this);
}

CUIObject::~CUIObject()
{
    registry().erase(this);
}

void CUIObject::retranslateAll()
{
    // An object destroyed by another's retranslate() is skipped.
    const std::vector<CUIObject*> objects(registry().begin(), registry().end());
    for (CUIObject* object : objects) {
        if (registry().count(object))
            object->retranslate();
    }
}
