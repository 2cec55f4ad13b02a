#pragma once

// The transfer windows opened as a category detail page opens them: built
// on the page's stack with the page as parent and the my-device flag, given
// the selected items or the destination, connected to the page's close
// request, run; when run() answers false the page gives the result page its
// id (device, data type, operation) and shows it in its own area. The file
// and folder dialogs answer from a script.

#include "transfer/TransforWizard.h"

#include "core/files/DefaultDirDialog.h"

#include "KvID.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <list>

class CVBox;

namespace transfertest {

// Answers the remembering file and folder dialogs in order; an empty
// answer stands for the user closing the dialog. Installed while it lives.
class ScriptedFileDialogs : public IFileDialogRunner
{
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;

    std::deque<QStringList> fileAnswers;
    std::deque<QString> folderAnswers;
    QStringList filtersAsked;

    QString openFileName(QWidget*, const QString&, const QString&, const QString&, QString*,
                         QFileDialog::Options) override;
    QStringList openFileNames(QWidget*, const QString&, const QString& startDir, const QString& filter, QString*,
                              QFileDialog::Options) override;
    QString existingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override;
};

// What one window did, as the page saw it.
struct WindowRun
{
    bool accepted = false;
    CKvID operationId;
    quint64 copyResult = 0;
    QStringList pagesSeen; // page kinds in the order they became current
    bool becameDialog = false;
    bool buttonsInsideWindow = true;
    QPointer<CTransRlt> result; // shown by the page when run() answered false
    QVector<int> tipMasks;
};

class WindowHost : public QWidget
{
    Q_OBJECT

public:
    // The page of a device's category.
    WindowHost(int device, int dataType, QWidget* parent = nullptr);

    WindowRun exportToPc(const std::list<CKvID>& items);
    WindowRun copyToDevice(const std::list<CKvID>& items, int destination);
    WindowRun importInto(const CKvID& target);

    // Runs once, inside the window's loop, as soon as its copy runs.
    std::function<void(CTransforWizard&)> duringCopy;
    // Runs once, inside the window's loop, when the window shows its first page.
    std::function<void(CTransforWizard&)> whenShown;
    // The result pages the page shows, one under the other.
    CVBox* resultArea() const { return m_resultArea; }

signals:
    // The page's own close request (its work objects saw the device go).
    void sigCloseTranWin();

private:
    WindowRun runWindow(CTransforWizard& window);

    int m_device;
    int m_dataType;
    CVBox* m_resultArea;
};

} // namespace transfertest
