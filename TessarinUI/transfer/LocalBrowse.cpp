/*
 * Lets the user pick the PC folder or files of a transfer and shows the folder of the pick. Every
 * dialog goes through one shared CDefaultDirDialog, which is told before each use whether it
 * serves the source or the destination. CFileFolderSelect updates its field from the answer and
 * emits the answer as it came; CLocalBrowse stores it for whoever prepares the copy. The stored
 * list is empty until a first pick, although the field already shows the remembered folder, so
 * readers of the list have to fall back on defaultTransferFolder() themselves.
 */
#include "transfer/LocalBrowse.h"

#include "transfer/TransferFileTypes.h"

#include "core/files/DefaultDirDialog.h"
#include "core/settings/ResourceFiles.h"
#include "widgets/Box.h"
#include "widgets/PushButton.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The two values must differ, as they keep the remembered source folder apart from the remembered
// destination folder.
constexpr int kSourceKind = 0;
constexpr int kDestinationKind = 1;

int dirKind(bool source)
{
    return source ? kSourceKind : kDestinationKind;
}

} // namespace

QString defaultTransferFolder(bool source)
{
    // The dialog object is shared, so its kind is whatever the last caller set. It has to be set
    // before the folder is asked for, or the other side's folder could come back.
    CDefaultDirDialog& dialogs = CDefaultDirDialog::instance();
    dialogs.setDirKind(dirKind(source));
    return dialogs.startDir(QString());
}

// --- CFileFolderSelect

CFileFolderSelect::CFileFolderSelect(bool isSource, QWidget* parent) : CDrawLineWidget(parent), m_isSource(isSource)
{
    auto* layout = new CHBox;
    setLayout(layout);
    layout->addSpacer(0, 0);

    m_pathField = new QLineEdit(this);
    m_pathField->setReadOnly(true);
    m_pathField->setObjectName(QStringLiteral("CFileFolderSelectLineEdit"));
    m_pathField->setStyleSheet(QStringLiteral(
        "QLineEdit#CFileFolderSelectLineEdit{border: 1px solid rgb(229, 229, 229); border-radius: 2px; "
        "background: white;}"
        "QLineEdit#CFileFolderSelectLineEdit:hover, QLineEdit#CFileFolderSelectLineEdit:focus, "
        "QLineEdit#CFileFolderSelectLineEdit:pressed{border: 1px solid rgb(50, 136, 255); outline: none;}"
        "QLineEdit#CFileFolderSelectLineEdit:disabled{background: rgb(249, 249, 249); "
        "border: 1px solid rgb(187, 187, 187);}"));
    layout->addWidget(m_pathField);
    // Comes after the style sheet is set, because setPath() measures the field's frame and font to
    // shorten the text. Measured earlier, the width would be that of the unstyled field.
    setPath(defaultTransferFolder(isSource));

    m_browseButton = new CPushButton(this);
    m_browseButton->setObjectName(QStringLiteral("CFileFolderSelectBtn"));
    layout->addWidget(m_browseButton);
    layout->addSpacer(0, 0);

    // Only the source side creates the two actions. On the destination side they stay null, and
    // the click itself opens the folder dialog.
    if (isSource) {
        m_browseButton->setStyleSheet(resolveStyleSheet(QStringLiteral(
            "QPushButton#CFileFolderSelectBtn{border: 1px solid rgb(229, 229, 229); border-top-right-radius: 2px; "
            "border-bottom-right-radius: 2px; image: url(../res/transfer/tr_openPath.png);}"
            "QPushButton#CFileFolderSelectBtn:hover{border: 1px solid rgb(50, 136, 255); "
            "image: url(../res/transfer/tr_openPathHover.png);}"
            "QPushButton#CFileFolderSelectBtn::menu-indicator{image: none; width: 0px;}")));
        m_browseButton->setFixedSize(50, 36);
        auto* menu = new QMenu(m_browseButton);
        // Both actions start without text; retranslate() supplies it at the end of the constructor
        // and again whenever it is called later.
        m_folderAction = menu->addAction(QIcon(resPath(QStringLiteral("../res/transfer/open_folder.png"))), QString());
        m_fileAction = menu->addAction(QIcon(resPath(QStringLiteral("../res/transfer/fileIcon.png"))), QString());
        menu->setStyleSheet(
            QStringLiteral("QMenu{background: white; border: 1px solid rgb(51, 179, 238);}"
                           "QMenu::item{min-height: 32px; min-width: 100px; font-size: 14px; color: rgb(75, 67, 77); "
                           "background: white; padding: 2px 10px 2px 34px;}"
                           "QMenu::item:selected, QMenu::item:pressed{background: rgb(229, 243, 255);}"
                           "QMenu::icon{padding: 2px 0px 2px 4px;}"));
        m_browseButton->setMenu(menu);
        connect(m_folderAction, &QAction::triggered, this, &CFileFolderSelect::onFolderChange);
        connect(m_fileAction, &QAction::triggered, this, &CFileFolderSelect::onFileChange);
    } else {
        m_browseButton->setStyleSheet(resolveStyleSheet(QStringLiteral(
            "QPushButton#CFileFolderSelectBtn{border: 1px solid rgb(229, 229, 229); border-top-right-radius: 3px; "
            "border-bottom-right-radius: 3px; image: url(../res/transfer/browser.png);}"
            "QPushButton#CFileFolderSelectBtn:hover{border: 1px solid rgb(1, 131, 237); "
            "image: url(../res/transfer/browser_hover.png);}"
            "QPushButton#CFileFolderSelectBtn:pressed{image: url(../res/transfer/browser_press.png);}")));
        m_browseButton->setFixedSize(36, 36);
        connect(m_browseButton, &QPushButton::clicked, this, &CFileFolderSelect::onFolderChange);
    }
    retranslate();
}

void CFileFolderSelect::retranslate()
{
    // Null on the destination side, which has no menu.
    if (m_folderAction)
        m_folderAction->setText(QObject::tr("Select folder"));
    if (m_fileAction)
        m_fileAction->setText(QObject::tr("Select file"));
}

QString CFileFolderSelect::fileFilter()
{
    // Qt reads the patterns from between the parentheses, so these must stay outside the
    // translated word.
    return QObject::tr("All") + QLatin1Char('(') + importFilePatterns(true, true) + QLatin1Char(')');
}

void CFileFolderSelect::onFolderChange()
{
    CDefaultDirDialog& dialogs = CDefaultDirDialog::instance();
    dialogs.setDirKind(dirKind(m_isSource));
    // The start folder is passed empty, which leaves its choice to the dialog object and the kind
    // set just before.
    const QString folder = dialogs.getExistingDirectory(nullptr, QString(), QString(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        setPath(folder);
    // Emitted after a cancelled dialog too, then as a list holding one empty string. The field
    // keeps its old text in that case, and CSrcSelect::onPrepareSrc() skips the empty path.
    emit sigSelected(QStringList{folder});
}

void CFileFolderSelect::onFileChange()
{
    CDefaultDirDialog& dialogs = CDefaultDirDialog::instance();
    dialogs.setDirKind(dirKind(m_isSource));
    const QStringList files = dialogs.getOpenFileNames(nullptr, QString(), QString(), fileFilter(), nullptr, {});
    // Several files can come back, but the field has room for one folder, so the first file stands
    // for them all. The signal still carries the whole list.
    if (!files.isEmpty())
        setPath(files.first());
    emit sigSelected(files);
}

int CFileFolderSelect::pathTextWidth() const
{
    // As the line edit lays out its text: inside its frame, text margins
    // and two pixels on either side.
    m_pathField->ensurePolished();
    QStyleOptionFrame option;
    option.initFrom(m_pathField);
    // initFrom() copies the widget's state; the rectangle and frame width are then set explicitly,
    // since the contents rectangle is worked out from them.
    option.rect = QRect(QPoint(), m_pathField->size());
    option.lineWidth = m_pathField->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_pathField);
    const QRect contents = m_pathField->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_pathField);
    const QMargins margins = m_pathField->textMargins();
    // The 4 is the two pixels on each side. A contents rectangle 178 pixels wide without text
    // margins, for example, leaves 174 for the text.
    return contents.width() - margins.left() - margins.right() - 4;
}

void CFileFolderSelect::setPath(const QString& path)
{
    if (!m_pathField)
        return;
    // The size is fixed before the text is set, because pathTextWidth() reads the field's current
    // size to decide where to elide.
    m_pathField->setFixedSize(PathWidth, 36);
    const QFileInfo info(path);
    // Anything that is not an existing folder is treated as a file and shown by its parent: for a
    // file C:/Music/a.mp3 the field shows C:/Music, while C:/Music itself is shown unchanged.
    const QString folder = info.isDir() ? path : info.dir().path();
    m_pathField->setToolTip(folder);
    // Elided to what the field shows, and shown from its start.
    m_pathField->setText(m_pathField->fontMetrics().elidedText(folder, Qt::ElideMiddle, pathTextWidth()));
    m_pathField->setCursorPosition(0);
}

// --- CLocalBrowse

CLocalBrowse::CLocalBrowse(bool isSource, QWidget* parent) : CDrawLineWidget(parent)
{
    auto* layout = new CVBox;
    setLayout(layout);
    layout->addSpacer(0, 0);
    layout->setSpacing(20);
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(resPath(QStringLiteral("../res/transfer/t_pc.png"))));
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    m_picker = new CFileFolderSelect(isSource, this);
    layout->addWidget(m_picker, 0, Qt::AlignHCenter);
    layout->addSpacer(0, 0);
    setFixedWidth(246);
    connect(m_picker, &CFileFolderSelect::sigSelected, this, &CLocalBrowse::onSelected);
}

void CLocalBrowse::onSelected(const QStringList& list)
{
    // Each pick replaces the one before, and the list is kept unfiltered, so it may hold the empty
    // string of a cancelled folder dialog.
    m_selected = list;
}
