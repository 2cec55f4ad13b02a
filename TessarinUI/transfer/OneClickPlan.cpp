/*
 * Passes the wizard's questions on to the page's two selections, held by guarded pointers that
 * turn null when the widgets go. Each answer starts out empty or as -1 and is handed over by
 * reference to be filled in.
 */
#include "transfer/OneClickPlan.h"

#include "transfer/OneClickPreparePage.h"

C1ClickPlan::C1ClickPlan(C1ClickPreparePage* page)
    : m_sides(page ? page->srcSelect() : nullptr), m_content(page ? page->typeSelect() : nullptr)
{
}

void C1ClickPlan::prepare(CPrepareData* src, CPrepareData* des) const
{
    if (m_sides)
        m_sides->onPrepareSrc(*src, *des);
    // Must come second: it replaces the source folder or device put in by the side selection with
    // the items found.
    if (m_content)
        m_content->onPrepareSrc(*src, *des);
}

QVector<int> C1ClickPlan::selectedGroups() const
{
    QVector<int> groups;
    if (m_content)
        m_content->onGetSelectedCategoryType(groups);
    return groups;
}

QVector<LeftOutFile> C1ClickPlan::notTaken() const
{
    QStringList files;
    if (m_content)
        m_content->onGetNotTaken(files);
    QVector<LeftOutFile> leftOut;
    // Only the path is given, so the type stays -1 and the reason None.
    for (const QString& file : files)
        leftOut.append({file});
    return leftOut;
}

QVector<CKvID> C1ClickPlan::iCloudCategories() const
{
    QVector<CKvID> categories;
    if (m_content)
        m_content->onGetiCloudSwitchOnTypes(categories);
    return categories;
}

int C1ClickPlan::sourceDevice() const
{
    int device = -1;
    if (m_content)
        m_content->onGetSrcDevID(device);
    return device;
}
