#pragma once

// C1ClickPlan: what the 1-Click wizard asks its prepare page, by calls.
// prepare() asks the side selection first (it fills both sides), then the
// type selection (it puts the gathered content into them). The other
// answers come from the type selection alone. A page that has gone answers
// nothing (empty sides and lists, device -1).
//
// OneClickObstacle: the bits of the mask that ends a load
// (C1ClickPreparePage::sigAboutToTransfer) and that the tip pages clear
// one by one.

#include "transfer/LeftOutFiles.h"
#include "transfer/PrepareData.h"

#include "KvID.h"

#include <QPointer>
#include <QStringList>
#include <QVector>

class C1ClickPreparePage;
class CSrcSelect;
class CTypeSelect;

enum OneClickObstacle : int
{
    NoObstacle = 0x1, // the mask of a load that found nothing in the way
    BackupEncrypted = 0x2, // messages and voice mails come from an encrypted backup
    ContactsInICloud = 0x4, // the source keeps its contacts in iCloud
    NotesInICloud = 0x8, // the source keeps its notes in iCloud
};

class C1ClickPlan
{
public:
    C1ClickPlan() = default;
    explicit C1ClickPlan(C1ClickPreparePage* page);

    // The two sides of the copy. May wait (the type selection checks PC
    // files on the task framework): callers test their own life after it.
    void prepare(CPrepareData* src, CPrepareData* des) const;
    // The category groups the user ticked, in display order.
    QVector<int> selectedGroups() const;
    // The PC files of the source that nothing takes.
    QVector<LeftOutFile> notTaken() const;
    // The source's categories found kept in iCloud.
    QVector<CKvID> iCloudCategories() const;
    // The source device; -1 for none.
    int sourceDevice() const;

private:
    QPointer<CSrcSelect> m_sides;
    QPointer<CTypeSelect> m_content;
};
