#pragma once

// CFailedFilesDialog: the files a transfer could not move, shown inside the
// program ("Details" of a result), one row per file with its type and, where
// known, why it failed; the report file written beside it is named at the
// bottom.

#include "widgets/PopupWindow.h"

#include <QString>
#include <QVector>

class QTreeWidget;

// One file a transfer could not move.
struct FailedFile
{
    QString typeName; // translated; empty when the type is not known
    QString name;
    QString reason; // translated; empty when the library told none
};

class CFailedFilesDialog : public PopupWindow
{
    Q_OBJECT

public:
    CFailedFilesDialog(const QVector<FailedFile>& files, const QString& reportPath, QWidget* parent);

    QTreeWidget* fileList() const { return m_list; }

private:
    QTreeWidget* m_list;
};
