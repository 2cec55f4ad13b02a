#include "transfer/FailedFilesDialog.h"

#include "widgets/Box.h"
#include "widgets/SyncButton.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Wide enough for a long file name beside its type, and wider with reasons
// beside them, which wrap within their column onto three lines (a reason
// that names a setting quotes its whole text).
constexpr int kDialogWidth = 620;
constexpr int kDialogWithReasonsWidth = 900;
constexpr int kDialogHeight = 420;
constexpr int kReasonWidth = 330;
const QString kRowsOfThreeLines = QStringLiteral("QTreeView::item { height: 56px; }");

// The name column holds file names: a PC file, which a transfer names by
// its path, shows its name, the path in its tooltip.
QString shownName(const QString& name)
{
    return QDir::isAbsolutePath(name) ? QFileInfo(name).fileName() : name;
}

} // namespace

CFailedFilesDialog::CFailedFilesDialog(const QVector<FailedFile>& files, const QString& reportPath, QWidget* parent)
    : PopupWindow(parent), m_list(new QTreeWidget(this))
{
    setTitle(QObject::tr("Details"));
    const bool anyReason = std::any_of(files.begin(), files.end(),
                                       [](const FailedFile& file) { return !file.reason.isEmpty(); });
    setFixedSize(anyReason ? kDialogWithReasonsWidth : kDialogWidth, kDialogHeight);
    contentLayout->setContentsMargins(20, 16, 20, 16);
    contentLayout->setSpacing(10);

    auto* heading = new QLabel(QObject::tr("The following files transfer failed:"), this);
    heading->setWordWrap(true);
    contentLayout->addWidget(heading);

    m_list->setObjectName(QStringLiteral("FailedFileList"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHeaderLabels({QObject::tr("Type"), QObject::tr("File name"), QObject::tr("Reason")});
    for (const FailedFile& file : files) {
        // Each cell whole in its tooltip, where the list shortens or wraps it.
        auto* row = new QTreeWidgetItem({file.typeName, shownName(file.name), file.reason});
        row->setToolTip(1, QDir::toNativeSeparators(file.name));
        row->setToolTip(2, file.reason);
        m_list->addTopLevelItem(row);
    }
    m_list->resizeColumnToContents(0);
    // The name takes the room the type and the reason leave; it gives up its
    // middle, never its extension, before the reason is cut.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->setTextElideMode(Qt::ElideMiddle);
    if (anyReason) {
        m_list->header()->resizeSection(2, kReasonWidth);
        m_list->setWordWrap(true);
        m_list->setStyleSheet(kRowsOfThreeLines);
    } else {
        m_list->setColumnHidden(2, true);
    }
    contentLayout->addWidget(m_list, 1);

    // Where the same list was written, selectable for a copy.
    auto* place = new QLabel(QDir::toNativeSeparators(reportPath), this);
    place->setObjectName(QStringLiteral("ReportPath"));
    place->setTextInteractionFlags(Qt::TextSelectableByMouse);
    place->setStyleSheet(QStringLiteral("QLabel { color: rgb(151,161,173); }"));
    contentLayout->addWidget(place);

    auto* row = new CHBox;
    row->addSpacer(0, 0);
    auto* ok = new CSyncButton(QObject::tr("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setStylePreset(false);
    ok->setMinimumWidth(90);
    ok->setFixedHeight(32);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    contentLayout->addLayout(row);
}
