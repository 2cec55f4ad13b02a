#pragma once

// CTransImportToDevice: the window that imports PC files into a category
// (or one of its playlists). It asks for the files, keeps those whose
// extension the category takes, and hands them to the copy engine; the
// others are named in the result with the reason. Files of record
// categories (notes, messages, contacts, calendars) must include one of the
// program's own HTML exports of that kind, which counts as many items as
// records it holds. Songs and videos the device cannot play are converted on
// the way; the window asks first whether to convert or to leave them out,
// unless the setting leaves them out (then they are named in the result).

#include "transfer/TransWindows.h"

#include <QSet>
#include <QStringList>

class CTransImportToDevice : public CTransWin<QString>
{
    Q_OBJECT

public:
    CTransImportToDevice(const CKvID& target, bool myDeviceMode, QWidget* parent);

    bool run() override;
    bool chooseSources(bool add) override;
    void addSrcItems(const QVariantList& list) override;
    QVariantList sourceList() override;
    quint64 doTransfer() override;
    void onCancelClicked() override;
    void onConfirm() override;
    virtual int targetType() const;

    // Shows the window, then runs its modal loop.
    int exec() override;

private:
    // The type the target stores its files under (a playlist: songs).
    int storedType() const;
    // Leaves out the videos that would have to be converted; the result
    // names them with the reason.
    void skipTranscoding();

    CKvID m_target;
    QStringList m_pendingPaths;
    // Every path listed so far; a scan is handed a copy and leaves them out.
    QSet<QString> m_knownPaths;
};
