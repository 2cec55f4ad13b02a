/*
 * Keeps a combo box of ready devices in step with device notices, each row holding its device
 * number as user data. Notices reach addDevice or removeDevice, and refresh adds the ready devices
 * in a deliberate order, because an empty combo box without placeholder text chooses the first row
 * it gets. Changes of the current row pass through onCurrentChanged, which sets the picture and
 * emits the signals. Once removeDevice has set the placeholder, added rows are no longer chosen by
 * themselves. A destination list asks for the source in addDevice, so the source should have its
 * choice before the destination is refreshed.
 */
#include "transfer/DevEnumList.h"

#include "core/controller/CurrentDevice.h"
#include "core/controller/DevStateNotify.h"
#include "core/controller/DeviceFacts.h"
#include "core/controller/UIController.h"
#include "core/settings/ResourceFiles.h"
#include "widgets/Box.h"
#include "widgets/DeviceInfoDialog.h"
#include "widgets/PushButton.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QStyledItemDelegate>

#include <algorithm>

CDevEnumList::CDevEnumList(bool isSource, QWidget* parent) : CDrawLineWidget(parent), m_isSource(isSource)
{
    auto* layout = new CVBox;
    setLayout(layout);
    layout->addSpacer(0, 0);
    layout->setSpacing(20);

    m_iconLabel = new QLabel(this);
    layout->addWidget(m_iconLabel, 0, Qt::AlignHCenter);
    setDeviceIcon(-1);

    auto* row = new CDrawLineWidget(this);
    auto* rowBox = new CHBox;
    row->setLayout(rowBox);
    m_comboBox = new QComboBox(row);
    rowBox->addWidget(m_comboBox, 1);
    auto* infoFrame = new CDrawLineWidget(row);
    infoFrame->setFixedSize(36, 36);
    auto* infoBox = new CVBox;
    infoFrame->setLayout(infoBox);
    m_infoButton = new CPushButton(infoFrame);
    m_infoButton->setObjectName(QStringLiteral("CDevEnumListInfoBtn"));
    m_infoButton->setFixedSize(15, 15);
    m_infoButton->setStyleSheet(resolveStyleSheet(QStringLiteral(
        "QPushButton#CDevEnumListInfoBtn{background: transparent; border-image: url(../res/transfer/detail.png);}"
        "QPushButton#CDevEnumListInfoBtn:hover{border-image: url(../res/transfer/detail_hover.png);}"
        "QPushButton#CDevEnumListInfoBtn:pressed{border-image: url(../res/transfer/detail_press.png);}"
        "QPushButton#CDevEnumListInfoBtn:disabled{border-image: url(../res/transfer/detail_disable.png);}")));
    infoBox->addWidget(m_infoButton, 0, Qt::AlignCenter);
    connect(m_infoButton, &QPushButton::clicked, this, &CDevEnumList::onInfoClicked);
    rowBox->addWidget(infoFrame);
    layout->addWidget(row);

    // The combo box's default delegate ignores style sheet rules for its items; a styled delegate
    // follows them.
    m_comboBox->setItemDelegate(new QStyledItemDelegate(m_comboBox));
    m_comboBox->setIconSize(QSize(24, 24));
    // These 210 pixels and the 36 of the info frame make up the 246 fixed for the whole widget
    // below.
    m_comboBox->setFixedSize(210, 36);
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CDevEnumList::onCurrentChanged);

    layout->addSpacer(0, 0);
    // Queued from the device library's thread: the library never waits here.
    // The slot text must hold "int,int" without a blank to get the two-argument signals.
    // clang-format off
    connectDevSignals(this, SLOT(onDevNotify(int,int)), false);
    // clang-format on
    setFixedWidth(246);
}

void CDevEnumList::setDeviceIcon(int dev)
{
    m_iconPath = deviceType(dev) == 1 ? QStringLiteral("../res/transfer/t_ipad.png")
                                      : QStringLiteral("../res/transfer/t_iphone.png");
    m_iconLabel->setPixmap(QPixmap(resPath(m_iconPath)));
}

void CDevEnumList::onCurrentChanged(int index)
{
    // While removeDevice takes out the chosen row, index changes are ignored here; it sends the
    // signals itself once the list has settled.
    if (!m_comboBox || m_choiceLeaving)
        return;
    if (index >= 0) {
        const int dev = m_comboBox->itemData(index, Qt::UserRole).toInt();
        setDeviceIcon(dev);
        if (m_isSource)
            emit sigSrcChanged(dev);
    }
    emit sigItemChanged();
}

void CDevEnumList::onDevNotify(int dev, int event)
{
    if (event == DevReady)
        addDevice(dev);
    else if (event == DevOffLine)
        removeDevice(dev);
}

void CDevEnumList::addDevice(int dev)
{
    int src = 0;
    if (!m_isSource) {
        // The answer is written through the reference, so the source list's slot must run
        // directly, before emit returns.
        emit sigGetSrcDev(src);
        if (dev == src)
            return;
    }
    if (!m_comboBox)
        return;
    bool listed = false;
    // Only noted in the loop and removed after it, since removing a row here would shift the rows
    // still to be visited.
    int srcEntry = -1;
    for (int i = 0; i < m_comboBox->count(); ++i) {
        const int entry = m_comboBox->itemData(i, Qt::UserRole).toInt();
        if (entry == dev)
            listed = true;
        if (!m_isSource && entry == src)
            srcEntry = i;
    }
    // Goes before the adding: if the source was the only row, the list is empty for a moment and
    // the new device becomes the choice, unless the placeholder is set.
    if (srcEntry >= 0)
        m_comboBox->removeItem(srcEntry);
    if (!listed)
        m_comboBox->addItem(QIcon(deviceIcon(dev)), deviceName(dev), dev);
    if (srcEntry >= 0 || !listed)
        relayOutShownList();
}

void CDevEnumList::removeDevice(int dev)
{
    const int index = m_comboBox ? m_comboBox->findData(dev, Qt::UserRole) : -1;
    if (index < 0)
        return;
    // The choice stays on its device, but its index can move, say from 2 to 1 when row 0 goes, so
    // onCurrentChanged may run again for the same device.
    if (index != m_comboBox->currentIndex()) {
        m_comboBox->removeItem(index);
        relayOutShownList();
        return;
    }
    // The choice leaves with its device. With a placeholder the combo box
    // chooses no device by itself, not even the next one added to it.
    m_choiceLeaving = true;
    m_comboBox->setPlaceholderText(noChoiceText());
    m_comboBox->removeItem(index);
    // Clears any row the removal made current; the signals follow only after this, so their
    // receivers find currentDevice() at -1.
    m_comboBox->setCurrentIndex(-1);
    m_choiceLeaving = false;
    setDeviceIcon(-1);
    relayOutShownList();
    emit sigItemChanged();
    emit sigChosenLeft(dev);
}

void CDevEnumList::relayOutShownList()
{
    if (m_comboBox->view()->isVisible())
        m_comboBox->showPopup();
}

QString CDevEnumList::noChoiceText()
{
    return QObject::tr("Choose a device");
}

void CDevEnumList::changeEvent(QEvent* event)
{
    // Translates the text only if it is already set: setting it earlier would keep the combo box
    // from choosing the first device added.
    if (event->type() == QEvent::LanguageChange && m_comboBox && !m_comboBox->placeholderText().isEmpty())
        m_comboBox->setPlaceholderText(noChoiceText());
    CDrawLineWidget::changeEvent(event);
}

void CDevEnumList::refresh()
{
    CUIController* controller = CUIController::instance();
    if (!controller)
        return;
    std::vector<int> devs = controller->getDevList(-1);
    // With devices ordered 1, 2, 3 a source list adds 1 first and a destination list 3.
    if (m_deviceToDevice) {
        // The destination starts from the other end, so the two lists
        // propose two different devices.
        if (m_isSource)
            std::stable_sort(devs.begin(), devs.end(), [](int a, int b) { return isDevBefore(a, b); });
        else
            std::stable_sort(devs.begin(), devs.end(), [](int a, int b) { return isDevBefore(b, a); });
    }
    // The device the window shows is proposed first, except as the other
    // device of a device-to-device transfer.
    if (m_isSource || !m_deviceToDevice) {
        const int shown = CCurrentDevice::instance().device();
        // The other devices keep their order: 1, 2, 3 with 2 shown becomes 2, 1, 3, and nothing
        // moves if the shown device is not among them.
        std::stable_partition(devs.begin(), devs.end(), [shown](int dev) { return dev == shown; });
    }
    // Devices already listed are not added twice, and rows of devices absent from devs are not
    // removed here.
    for (int dev : devs)
        addDevice(dev);
    setDeviceIcon(currentDevice());
}

void CDevEnumList::onSrcChanged(int src)
{
    if (m_isSource || !m_comboBox)
        return;
    // If the source changes from 1 to 2 while 2 is chosen here, row 2 goes and refresh offers 1
    // again.
    if (m_comboBox->currentIndex() >= 0 && m_comboBox->currentData(Qt::UserRole).toInt() == src)
        m_comboBox->removeItem(m_comboBox->currentIndex());
    refresh();
}

void CDevEnumList::onGetCurDev(int& dev)
{
    // Without a current row the data is an invalid QVariant, which toInt turns into 0, whereas
    // currentDevice() gives -1.
    if (m_comboBox)
        dev = m_comboBox->currentData(Qt::UserRole).toInt();
}

int CDevEnumList::currentDevice() const
{
    if (!m_comboBox || m_comboBox->currentIndex() < 0)
        return -1;
    return m_comboBox->currentData(Qt::UserRole).toInt();
}

bool CDevEnumList::isCurrentSupported() const
{
    return currentDevice() != -1 && isSupportedDev(currentDevice());
}

QList<int> CDevEnumList::devices() const
{
    QList<int> out;
    for (int i = 0; m_comboBox && i < m_comboBox->count(); ++i)
        out.append(m_comboBox->itemData(i, Qt::UserRole).toInt());
    return out;
}

void CDevEnumList::onInfoClicked()
{
    showDeviceInfoDialog(this, currentDevice());
}
