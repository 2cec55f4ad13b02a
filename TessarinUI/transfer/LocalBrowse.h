#pragma once

// The PC side of a 1-Click Transfer.
//  - CLocalBrowse: the PC picture and a path picker; keeps what the user picked.
//  - CFileFolderSelect: a read-only path field and a browse button; on the
//    source side the button's menu picks a folder or files (filtered by the
//    importable types), on the destination side it picks a folder.
//  - defaultTransferFolder: the remembered source or destination folder.

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

#include <QStringList>

class QAction;
class QLineEdit;
class CPushButton;
class CFileFolderSelect;

// The remembered folder ("srcDefaultDir" or "dstDefaultDir"), else the desktop.
QString defaultTransferFolder(bool source);

class CFileFolderSelect : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    static constexpr int PathWidth = 180;

    CFileFolderSelect(bool isSource, QWidget* parent = nullptr);

    // Shows the folder of path (path itself when it is one) from its start,
    // elided in the middle to what the field can show, with the whole
    // folder as tool tip.
    void setPath(const QString& path);
    // The width the field shows text in.
    int pathTextWidth() const;
    void retranslate() override;

    // The file-dialog filter of "Select file": every importable pattern but apps.
    static QString fileFilter();

    QLineEdit* pathField() const { return m_pathField; }
    CPushButton* browseButton() const { return m_browseButton; }
    QAction* folderAction() const { return m_folderAction; }
    QAction* fileAction() const { return m_fileAction; }

signals:
    // What the user picked; a cancelled dialog gives [""] or [].
    void sigSelected(const QStringList& paths);

public slots:
    void onFolderChange();
    void onFileChange();

private:
    bool m_isSource;
    QAction* m_folderAction = nullptr;
    QAction* m_fileAction = nullptr;
    CPushButton* m_browseButton = nullptr;
    QLineEdit* m_pathField = nullptr;
};

class CLocalBrowse : public CDrawLineWidget
{
    Q_OBJECT

public:
    CLocalBrowse(bool isSource, QWidget* parent = nullptr);

    // Empty until the user picks something.
    QStringList selectedPaths() const { return m_selected; }
    CFileFolderSelect* picker() const { return m_picker; }

public slots:
    void onSelected(const QStringList& list);

private:
    QStringList m_selected;
    CFileFolderSelect* m_picker = nullptr;
};
