/*
 * Shows the chosen device's name on a button and opens a menu with one row per device, giving its
 * icon, name and free space and buttons for details and ejecting. The rows are made anew from the
 * controller's list before the menu opens and when the device changes; each carries its device id
 * as action data, from which the slots learn which row was used. A choice goes through
 * CCurrentDevice, whose change signal comes back to update the button. Ejecting runs as an
 * asynchronous task that knows just the device id.
 */
#include "device/DeviceMenu.h"

#include "core/controller/CurrentDevice.h"
#include "core/controller/DevInfo.h"
#include "core/controller/DeviceFacts.h"
#include "core/controller/UIController.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/AsyncExec.h"
#include "core/text/DisplayText.h"
#include "widgets/Box.h"
#include "widgets/DeviceInfoDialog.h"
#include "widgets/TipWindow.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace {

QString rowButtonStyle(const QString& name, const QString& extra)
{
    const QString gap = QStringLiteral("\t\t\t\t\t\t\t  ");
    const QString normal = QStringLiteral(
        "QPushButton{background-color:transparent;%1border-image:url(../res/deviceInfo/%2.png);} ");
    const QString pressed = QStringLiteral("QPushButton:pressed {border-image:url(../res/deviceInfo/%1_hover.png);}");
    const QString hover = QStringLiteral("QPushButton:hover {border-image:url(../res/deviceInfo/%1_press.png);}");
    // Both values are filled in by one call, so a percent sign in extra would not be taken for a
    // placeholder. With name "info" the normal image is ../res/deviceInfo/info.png.
    return resolveStyleSheet(normal.arg(extra, name) + gap + pressed.arg(name) + gap + hover.arg(name));
}

// Asks before ejecting the device of that name (any row of the menu, not
// only the device shown); true for Yes.
bool confirmEject(const QString& device, QWidget* parent)
{
    // The name comes from the device, so it is escaped; a "<" or "&" in it then appears as plain
    // text.
    TipWindow box(QObject::tr("Are you sure you want to eject \"%1\"?").arg(device.toHtmlEscaped()), QObject::tr("Yes"),
                  QObject::tr("No"), parent, QPixmap(resPath(QStringLiteral("../res/widgets/question.png"))));
    return box.exec() == 1;
}

} // namespace

CDevAction::CDevAction(QWidget* parent) : QWidgetAction(parent)
{
    // Without a parent no widgets are built; setDevice() tests for them before it uses them.
    if (!parent)
        return;
    auto* container = new QWidget(parent);
    container->setStyleSheet(QStringLiteral("QWidget:hover{background:rgb(229,243,255);}"));
    container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* outer = new CVBox;
    auto* row = new CHBox;
    outer->addSpacer(1, 15);
    outer->addLayout(row);
    outer->addSpacer(1, 15);

    m_radioLabel = new QLabel;
    m_radioLabel->setFixedSize(20, 20);
    m_iconLabel = new QLabel;
    m_iconLabel->setFixedHeight(50);
    m_iconLabel->setAlignment(Qt::AlignHCenter);
    auto* column = new CVBox;
    row->addSpacer(16, 1);
    row->addWidget(m_radioLabel);
    row->addSpacer(6, 1);
    row->addWidget(m_iconLabel);
    row->addSpacer(8, 1);
    row->addLayout(column);
    row->addSpacer(16, 1);

    m_nameLabel = new QLabel;
    // setDevice() shortens the name to the same 114 pixels, and the free space text to the 160 of
    // its label; change the numbers in pairs.
    m_nameLabel->setFixedWidth(114);
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{font-size:14px;  color:rgb(0,0,0);}"));
    auto* infoButton = new CPushButton;
    infoButton->setFixedSize(14, 14);
    infoButton->setObjectName(QStringLiteral("CDevActionInfo"));
    infoButton->setStyleSheet(rowButtonStyle(QStringLiteral("info"), QString()));
    auto* ejectButton = new CPushButton;
    ejectButton->setFixedSize(14, 14);
    ejectButton->setObjectName(QStringLiteral("CDevActionEject"));
    ejectButton->setStyleSheet(rowButtonStyle(QStringLiteral("eject"), QStringLiteral("margin-left:4px;")));
    auto* nameLine = new CHBox;
    nameLine->addWidget(m_nameLabel);
    nameLine->addWidget(infoButton);
    nameLine->addWidget(ejectButton);
    column->addLayout(nameLine);
    column->addSpacer(2, 1);
    m_usedBar = new QProgressBar;
    m_usedBar->setFixedSize(160, 4);
    m_usedBar->setStyleSheet(
        QStringLiteral("QProgressBar{background:rgb(232,238,245);border: none;border-radius:2px;}\t\t"
                       "QProgressBar::chunk {background: rgb(13, 153, 252);}"));
    column->addWidget(m_usedBar);
    column->addSpacer(2, 1);
    m_freeLabel = new QLabel;
    m_freeLabel->setFixedWidth(160);
    m_freeLabel->setStyleSheet(QStringLiteral("QLabel{font-size:13px;  color:rgb(75,67,77);}"));
    column->addWidget(m_freeLabel);

    connect(infoButton, &QPushButton::clicked, this, &CDevAction::firstClicked);
    connect(ejectButton, &QPushButton::clicked, this, &CDevAction::secondClicked);
    container->setLayout(outer);
    // The action takes ownership of the container and with it of the whole row.
    setDefaultWidget(container);
}

// Percentage of the capacity in use, rounded down, or -1 when the capacity is not known. Available
// space is first limited to 0..capacity, so the result stays within 0 to 100: 64000 with 16000
// available gives 48000 * 100 / 64000 = 75, a negative available value gives 100, and one above
// the capacity gives 0.
int CDevAction::usedPercent(int64_t capacity, int64_t available)
{
    if (capacity <= 0)
        return -1;
    const uint64_t total = static_cast<uint64_t>(capacity);
    const uint64_t free = std::min<uint64_t>(static_cast<uint64_t>(std::max<int64_t>(available, 0)), total);
    return static_cast<int>((total - free) * 100 / total);
}

void CDevAction::setDevice(bool selected, const DevInfo& info)
{
    if (!m_radioLabel || !m_nameLabel || !m_usedBar || !m_freeLabel || !m_iconLabel)
        return;
    m_selected = selected;
    m_radioLabel->setPixmap(QPixmap(resPath(selected ? QStringLiteral("../res/widgets/radiobtn_sel.png")
                                                     : QStringLiteral("../res/widgets/radiobtn_unsel.png"))));
    m_iconLabel->setPixmap(deviceIcon(info.devID));
    // The full name is kept for the eject question; the label may get a shortened one.
    m_deviceName = QString::fromStdWString(info.deviceName);
    m_nameLabel->setText(elidedText(m_deviceName, Qt::ElideRight, 114, m_nameLabel->font()));
    m_usedBar->setRange(0, 100);
    m_usedBar->setTextVisible(false);
    const int used = usedPercent(info.totalDataCapacity, info.amountDataAvailable);
    // Without a capacity the bar's value and the free space text are left alone. The clamp below
    // also relies on this, as its upper limit must not be under 0.
    if (used < 0)
        return;
    m_usedBar->setValue(used);
    const int64_t available = std::clamp<int64_t>(info.amountDataAvailable, 0, info.totalDataCapacity);
    const QString free = sizeText(static_cast<quint64>(available)) + QLatin1Char(' ') + QObject::tr("Available");
    m_freeLabel->setText(elidedText(free, Qt::ElideRight, 160, m_freeLabel->font()));
}

void CDevAction::firstClicked()
{
    emit devInfoClicked();
}

void CDevAction::secondClicked()
{
    if (confirmEject(m_deviceName, parentWidget()))
        emit devEjection();
}

CDeviceBtn::CDeviceBtn(const QString& text, QWidget* parent)
    : CPushButton(text, parent), m_menu(new CDevSelMenu(this)), m_fullText(text)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &CDeviceBtn::sigHide, m_menu, &QMenu::hide);
    connect(&CCurrentDevice::instance(), &CCurrentDevice::sigChanged, this, &CDeviceBtn::validateDevice);
}

void CDeviceBtn::showDeviceMenu()
{
    const QPoint at = mapToGlobal(QPoint(0, geometry().height()));
    // Rebuilt right before opening, so the rows show the devices and free space of this moment.
    // exec() then returns when the menu closes.
    rebuildMenu();
    m_menu->exec(at);
}

void CDeviceBtn::validateDevice()
{
    const int current = CCurrentDevice::instance().device();
    // With no current device the button keeps the last name.
    if (current != -1)
        setDevice(current);
}

void CDeviceBtn::setDevice(int dev)
{
    QString text = QObject::tr("No device");
    if (dev != -1) {
        // Set before rebuildMenu(), which marks the row whose id equals m_device. For -1 just the
        // text changes.
        m_device = dev;
        text = deviceName(dev);
        rebuildMenu();
    }
    m_fullText = text;
    showText();
}

void CDeviceBtn::setTextRoom(int width)
{
    m_textRoom = width;
    showText();
}

void CDeviceBtn::showText()
{
    ensurePolished(); // the font of the style sheet, which draws the text
    // Shortened from the full text each time, so a wider button gets its letters back. The tooltip
    // appears only when something was cut.
    const QString shown = elidedText(m_fullText, Qt::ElideRight, m_textRoom, font());
    setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}

void CDeviceBtn::rebuildMenu()
{
    CUIController* controller = CUIController::instance();
    if (!controller || !m_menu)
        return;
    m_menu->clear();
    // The rows belong to the button, so clear() takes them out of the menu without deleting them.
    // They go with deleteLater() because this can run inside a row's own signal: choosing a device
    // changes the current one, which leads back here through validateDevice().
    for (QObject* old : findChildren<CDevAction*>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    for (int dev : controller->getDevList(-1)) {
        DevInfo info;
        // A device whose data cannot be read gets no row.
        if (!controller->devInfo(dev, &info, false))
            continue;
        auto* action = new CDevAction(this);
        action->setData(dev);
        action->setDevice(dev == m_device, info);
        m_menu->addAction(action);
        connect(action, &QAction::triggered, this, &CDeviceBtn::onDevChanged);
        connect(action, &CDevAction::devInfoClicked, this, &CDeviceBtn::onDevInfoClicked);
        connect(action, &CDevAction::devEjection, this, &CDeviceBtn::onDevEjection);
    }
}

int CDeviceBtn::senderDevice() const
{
    // sender() is valid only while a slot runs on a row's signal, so this helper must be called
    // from such a slot. -1 stands for no row or no usable id.
    auto* action = qobject_cast<CDevAction*>(sender());
    if (!action)
        return -1;
    bool ok = false;
    const int dev = action->data().toInt(&ok);
    return ok ? dev : -1;
}

void CDeviceBtn::onDevChanged()
{
    m_menu->hide();
    const int dev = senderDevice();
    // A device whose pages are not made yet cannot be shown.
    if (dev < 0 || !CCurrentDevice::instance().choose(dev))
        return;
    // Sent after a successful choice, so receivers find dev already current.
    emit sigDevChanged(dev);
    emit swithTo(2);
}

void CDeviceBtn::onDevInfoClicked()
{
    const int dev = senderDevice();
    if (dev >= 0)
        showDeviceInfoDialog(this, dev);
}

void CDeviceBtn::onDevEjection()
{
    const int dev = senderDevice();
    if (dev < 0)
        return;
    // The task holds the id and not the button, and its result is ignored.
    DO_EXEC_ASYNC(this, std::make_unique<CIngoreDevThread>(dev), &CIngoreDevThread::run, [](quint64) {});
}

void CDeviceBtn::hideEvent(QHideEvent* event)
{
    // Closes an open menu together with its button.
    emit sigHide();
    CPushButton::hideEvent(event);
}

CIngoreDevThread::CIngoreDevThread(int dev) : m_device(dev)
{
}

quint64 CIngoreDevThread::run()
{
    // A result of -1 turns into the largest quint64 value here.
    return static_cast<quint64>(ejectDevice(m_device));
}

int ejectDevice(int dev)
{
    CUIController* controller = CUIController::instance();
    if (!controller)
        return -1;
    // 0 means that the request was passed on, not that the device is gone; -1 above means there
    // was no controller to ask.
    controller->dropDevice(dev);
    return 0;
}
