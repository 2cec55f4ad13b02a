#pragma once

// CFailedFilesDialog: the files a transfer could not move, shown inside the
// program ("Details" of a result), one row per file: its type, its name
// (a PC file's name, its whole path in the tooltip) and, when one is known,
// the reason; the report file written beside it is named at the bottom.

#include "widgets/PopupWindow.h"

#include <QString>
#include <QVector>

class QTreeWidget;

// One file a transfer could not move.
struct FailedFile
{
    QString typeName; // translated; empty when the type is not known
    QString name; // as the transfer named it: a PC file by its path, a device's item by its name
    QString reason; // translated; empty when none is known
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
