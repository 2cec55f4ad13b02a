#include "transfer/FailedFilesDialog.h"

#include "widgets/Box.h"
#include "widgets/SyncButton.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Wide enough for a long file name beside its type.
constexpr int kDialogWidth = 620;
constexpr int kDialogHeight = 420;
// A long file name leaves room for the reason beside it (the whole name is its tooltip).
constexpr int kNameColumnMaxWidth = 300;

} // namespace

CFailedFilesDialog::CFailedFilesDialog(const QVector<FailedFile>& files, const QString& reportPath, QWidget* parent)
    : PopupWindow(parent), m_list(new QTreeWidget(this))
{
    setTitle(QObject::tr("Details"));
    setFixedSize(kDialogWidth, kDialogHeight);
    contentLayout->setContentsMargins(20, 16, 20, 16);
    contentLayout->setSpacing(10);

    auto* heading = new QLabel(QObject::tr("The following files transfer failed:"), this);
    heading->setWordWrap(true);
    contentLayout->addWidget(heading);

    m_list->setObjectName(QStringLiteral("FailedFileList"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHeaderLabels({QObject::tr("Type"), QObject::tr("File name"), QObject::tr("Reason")});
    m_list->header()->setStretchLastSection(true);
    for (const FailedFile& file : files) {
        auto* row = new QTreeWidgetItem({file.typeName, file.name, file.reason});
        row->setToolTip(1, file.name);
        row->setToolTip(2, file.reason);
        m_list->addTopLevelItem(row);
    }
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    m_list->setColumnWidth(1, std::min(m_list->columnWidth(1), kNameColumnMaxWidth));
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
