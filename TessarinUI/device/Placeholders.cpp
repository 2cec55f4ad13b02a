#include "device/Placeholders.h"

#include "core/tasks/OperationIds.h"
#include "widgets/Box.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel* centredLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

CTransTypeSelect::CTransTypeSelect(QWidget* parent) : CTab(parent)
{
    addTab(centredLabel(QObject::tr("1-Click Transfer")));
}

void CTransTypeSelect::close1Click()
{
    ++m_closeCount;
}

CTransRlt::CTransRlt(QWidget* parent) : QWidget(parent)
{
    hide();
}

void CTransRlt::onClose(CKvID id)
{
    const CKvID own = getID();
    if (id.toInt() != own.toInt() || id.tail().toInt() != own.tail().toInt())
        return;
    hide();
    if (!parent())
        deleteLater();
}

void CTransRlt::onOpenLink(const QString&)
{
}

CTransforWizard::CTransforWizard(bool, QWidget* parent)
    : CFakeDlg(CKvID(-1), parent)
    , m_title(centredLabel(QString()))
    , m_count(centredLabel(QString()))
    , m_result(new CTransRlt(this))
    , m_operationId(newOperationId())
{
    setObjectName(QStringLiteral("TransferWindowStandIn"));
    auto* cancel = new QPushButton(QObject::tr("Cancel"));
    contentLayout->setContentsMargins(20, 20, 20, 20);
    contentLayout->addStretch(1);
    contentLayout->addWidget(m_title);
    contentLayout->addWidget(m_count);
    contentLayout->addWidget(cancel, 0, Qt::AlignCenter);
    contentLayout->addStretch(1);
    connect(cancel, &QPushButton::clicked, this, &CTransforWizard::reject);
    QWidget::hide();
}

CTransforWizard::~CTransforWizard() = default;

void CTransforWizard::retranslate()
{
    m_title->setText(QStringLiteral("<b>%1</b>").arg(title()));
    m_count->setText(m_items < 0
                         ? QString()
                         : QObject::tr("You have selected %1 items:").arg(QStringLiteral("<b>%1</b>").arg(m_items)));
}

bool CTransforWizard::run()
{
    if (QWidget* over = parentWidget())
        setGeometry(over->rect());
    retranslate();
    raise();
    show();
    const int result = exec();
    if (result != 1)
        emit m_result->sigShowTip(CTransRlt::TipCancelled);
    return result == 1;
}

void CTransforWizard::reject()
{
    hide();
}

bool CTransFromDevice::setSrcItems(const std::list<CKvID>& items)
{
    m_srcItems = items;
    setItemCount(static_cast<int>(items.size()));
    return items.empty();
}

CTransDeviceToDevice::CTransDeviceToDevice(bool myDeviceMode, QWidget* parent)
    : CTransFromDevice(myDeviceMode, parent)
{
}

void CTransDeviceToDevice::addDstDevice(int device)
{
    m_devices.append(device);
}

QString CTransDeviceToDevice::title() const
{
    return QObject::tr("Transfer to Other Device");
}

CTransExportToPCWin::CTransExportToPCWin(bool myDeviceMode, QWidget* parent) : CTransFromDevice(myDeviceMode, parent)
{
}

QString CTransExportToPCWin::title() const
{
    return QObject::tr("Transfer to Computer");
}

CTransImportToDevice::CTransImportToDevice(const CKvID& target, bool myDeviceMode, QWidget* parent)
    : CTransforWizard(myDeviceMode, parent), m_target(target)
{
}

QString CTransImportToDevice::title() const
{
    return QObject::tr("Transfer to This Device");
}
