/*
 * Shows a device's name, icon, storage shares and facts in a popup. The constructor builds the
 * labels with placeholders and starts a read on a worker; when that ends, onInitFinished has
 * readValues fetch the values again and refreshDisplay copy them to the labels. Values, captions
 * and labels are matched by position alone, so their lists must keep the same order. The storage
 * bar is a full progress bar whose style sheet paints the shares as a gradient with sharp edges.
 */
#include "widgets/DeviceInfoDialog.h"

#include "core/controller/DevStateNotify.h"
#include "core/controller/DeviceFacts.h"
#include "core/controller/UIController.h"
#include "core/device/DeviceGateway.h"
#include "core/tasks/AsyncExec.h"
#include "core/text/DisplayText.h"
#include "widgets/Box.h"
#include "widgets/ClickLabels.h"
#include "widgets/DrawLineWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSpacerItem>

#include <algorithm>
#include <list>
#include <string>

namespace {

// The order matters to readValues, which picks values by index: 0 is the capacity, 1 the
// secondKey, 2 to 10 the usage sizes and 11 to 20 the texts in the order of factCaptions. Adding
// or moving a key here means checking NumberCount, the share() indexes and the captions too.
std::list<std::wstring> valueKeys(const wchar_t* secondKey)
{
    using namespace DeviceKey;
    return {TotalDataCapacity,
            secondKey,
            TotalPhotoUsage,
            MusicUsage,
            RingtoneUsage,
            VoiceMemoUsage,
            AudiobookUsage,
            MovieUsage,
            MusicVideoUsage,
            TVEpisodeUsage,
            MobileApplicationUsage,
            DeviceName,
            PhoneNumber,
            DeviceGeneralType,
            ProductType,
            SerialNumber,
            DeviceID,
            ModelNumber,
            ProductVersion,
            HardwareModel,
            RegionInfo};
}

// Values before this index are read as numbers, the rest as texts.
constexpr int NumberCount = 11;

} // namespace

QList<StorageStop> storageStops(const std::array<float, 6>& ratios, const QStringList& colours)
{
    QList<StorageStop> stops;
    float p = 0;
    const int last = colours.size() - 1;
    for (int i = 0; i < colours.size() && i <= 5; ++i) {
        if (ratios[i] == 0)
            continue;
        stops.append({p, colours[i]});
        p = std::clamp(p + ratios[i], 0.0f, 1.0f);
        // A sum of rounded floats may miss 1, so the last category's end is set to exactly 1.0.
        stops.append({i == last ? 1.0 : double(p), colours[i]});
        // The tiny step puts two colours almost on the same spot, which gives a sharp edge instead
        // of a blend.
        p = std::min(p + 0.000001f, 1.0f);
    }
    return stops;
}

QString storageBarStyle(const std::array<float, 6>& ratios, const QStringList& colours)
{
    QString style = QStringLiteral("QProgressBar {border: none; }QProgressBar::chunk {background-color: \t\t\t\t\t\t\t "
                                   "qlineargradient(spread:repeat, x1:0, y1:0, x2:1, y2:0");
    const QList<StorageStop> stops = storageStops(ratios, colours);
    for (int i = 0; i < stops.size(); ++i) {
        const bool lastStop = i + 1 == stops.size() && stops[i].position == 1.0;
        style += lastStop ? QStringLiteral(", stop:1 rgb(%1)").arg(stops[i].colour)
                          : QStringLiteral(", stop:%1 rgb(%2)").arg(float(stops[i].position)).arg(stops[i].colour);
    }
    return style + QStringLiteral(")}");
}

std::atomic<int> CGetInfoThread::s_live{0};

CGetInfoThread::CGetInfoThread(int dev) : m_device(dev)
{
    ++s_live;
}

CGetInfoThread::~CGetInfoThread()
{
    --s_live;
}

int CGetInfoThread::liveCount()
{
    return s_live.load();
}

quint64 CGetInfoThread::run()
{
    // The values are dropped here: the dialog repeats the read in readValues, there with
    // AmountDataAvailable as the second key.
    std::list<CKvVarValue> values;
    gateway::deviceValues(m_device, valueKeys(DeviceKey::TotalDataAvailable), &values);
    return 0;
}

DeviceInfoDialog::DeviceInfoDialog(int devID, QWidget* parent)
    : PopupWindow(parent, {}, PopupWindowTitle::CloseButton), devID(devID)
{
    // These lists must be filled before buildLayout, which indexes them to create the labels.
    factCaptions = QStringList{QObject::tr("Device Name"),    QObject::tr("Phone Number"),
                               QObject::tr("Device Model"),   QObject::tr("Product Type"),
                               QObject::tr("Serial Number"),  QObject::tr("UDID"),
                               QObject::tr("Model"),          QObject::tr("Product Version"),
                               QObject::tr("Hardware Model"), QObject::tr("Region")};
    categoryNames = QStringList{QObject::tr("Picture"), QObject::tr("Audio"), QObject::tr("Video"),
                                QObject::tr("App"),     QObject::tr("Other"), QObject::tr("Free Space")};
    colours = QStringList{QStringLiteral("104,192,99"),  QStringLiteral("245,166,35"),  QStringLiteral("255,122,68"),
                          QStringLiteral("101,182,247"), QStringLiteral("139,160,177"), QStringLiteral("232,238,245")};
    buildLayout();
    // Connected before the read starts, so a device that leaves during it can already close the
    // dialog. SLOT() holds the slot's name as text, so the compiler does not notice when
    // onDeviceChanged is renamed.
    connectDevSignal(this, DevOffLine, SLOT(onDeviceChanged(int)), true);
    DO_EXEC_ASYNC(this, std::make_unique<CGetInfoThread>(devID), &CGetInfoThread::run,
                  [this](quint64) { onInitFinished(); });
}

void DeviceInfoDialog::buildLayout()
{
    setFixedSize(580, 420);
    contentLayout->setContentsMargins(16, 16, 16, 16);
    auto* head = new CHBox;
    iconLabel = new QLabel;
    iconLabel->setFixedHeight(50);
    iconLabel->setAlignment(Qt::AlignTop);
    iconLabel->setPixmap(deviceTypeIcon(0));
    head->addWidget(iconLabel, 0, Qt::AlignTop);
    auto* column = new CVBox;
    column->setContentsMargins(8, 0, 0, 10);
    column->setSpacing(12);
    head->addLayout(column);
    nameLabel = new QLabel;
    storageBar = new QProgressBar;
    // The bar stays at 100 of 100 so that its chunk, and with it the gradient, spans the full
    // width.
    storageBar->setMaximum(100);
    storageBar->setValue(100);
    storageBar->setFixedHeight(8);
    storageBar->setTextVisible(false);
    column->addWidget(nameLabel);
    column->addWidget(storageBar);
    auto* legend = new QGridLayout;
    legend->setHorizontalSpacing(6);
    legend->setVerticalSpacing(10);
    const QString legendStyle = QStringLiteral("QLabel{font-size:12px;color:rgb(122,132,144)}");
    for (int i = 0; i < 6; ++i) {
        auto* swatch = new QLabel;
        swatch->setFixedSize(12, 12);
        swatch->setStyleSheet(QStringLiteral("QLabel{background-color:rgb(%1)}").arg(colours[i]));
        // Three categories to a row, each a swatch and a text cell: category 4 lands in row 1,
        // columns 2 and 3.
        legend->addWidget(swatch, i / 3, (i % 3) * 2);
        auto* cell = new CDrawLineWidget;
        auto* cellLayout = new CHBox;
        auto* caption = new QLabel(categoryNames[i]);
        auto* size = new QLabel(QStringLiteral(":--"));
        caption->setStyleSheet(legendStyle);
        size->setStyleSheet(legendStyle);
        cellLayout->addWidget(caption);
        cellLayout->addWidget(size);
        cellLayout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        cell->setLayout(cellLayout);
        legend->addWidget(cell, i / 3, (i % 3) * 2 + 1);
        sizeLabels.append(size);
    }
    column->addLayout(legend);
    contentLayout->addLayout(head);

    factsFrame = new QWidget(this);
    factsFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    factsFrame->setStyleSheet(QStringLiteral("QWidget{ border:1px solid rgb(212,234,255)}"));
    auto* factGrid = new QGridLayout(factsFrame);
    factGrid->setContentsMargins(16, 10, 16, 10);
    // The border:none undoes the frame's QWidget rule, which the child labels would otherwise take
    // on as well.
    const QString factStyle = QStringLiteral("border:none;font-size:12px;color:rgb(75,67,77)");
    for (int j = 0; j < factCaptions.size(); ++j) {
        auto* caption = new QLabel(factCaptions[j] + QLatin1Char(':'));
        auto* value = new QLabel(QStringLiteral("--"));
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        caption->setStyleSheet(factStyle);
        value->setStyleSheet(factStyle);
        factGrid->addWidget(caption, j, 0);
        factGrid->addWidget(value, j, 1);
        factValueLabels.append(value);
    }
    contentLayout->addWidget(factsFrame);
}

void DeviceInfoDialog::onDeviceChanged(int iDev)
{
    if (iDev == devID)
        done(0);
}

void DeviceInfoDialog::onInitFinished()
{
    readValues();
    // Needed even though readValues refreshes at its end: with a capacity of 0 or less it returns
    // early, and this call is what brings the name, icon and facts to the labels.
    refreshDisplay();
}

void DeviceInfoDialog::readValues()
{
    deviceType = ::deviceType(devID);
    std::list<CKvVarValue> values;
    gateway::deviceValues(devID, valueKeys(DeviceKey::AmountDataAvailable), &values);
    std::array<int64_t, NumberCount> numbers{};
    factTexts.clear();
    int index = 0;
    for (const CKvVarValue& value : values) {
        if (index < NumberCount) {
            const int64_t* number = value.int64Ptr();
            // A null number or another type leaves the 0 from the initialisation.
            if (number && (value.type() == CKvVarValue::TagInt64 || value.type() == CKvVarValue::TagInt64Alt))
                numbers[index] = *number;
        } else {
            // A null text still adds an entry, so that the later facts stay beside their own
            // captions.
            factTexts.append(value.wstr() ? QString::fromWCharArray(value.wstr()) : QString());
        }
        ++index;
    }
    if (!factTexts.isEmpty())
        deviceName = factTexts.first();

    const int64_t capacity = numbers[0];
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs ordered
    // bounds.
    const int64_t available = std::clamp<int64_t>(numbers[1], 0, std::max<int64_t>(capacity, 0));
    // Sums sizes by their index in valueKeys, counting negative ones as 0.
    auto share = [&](std::initializer_list<int> keys) {
        int64_t sum = 0;
        for (int k : keys)
            sum += std::max<int64_t>(numbers[k], 0);
        return sum;
    };
    const int64_t picture = share({2});
    const int64_t audio = share({3, 4, 5, 6});
    const int64_t video = share({7, 8, 9});
    const int64_t app = share({10});
    // What no category claims: with capacity 100, 40 available and 10, 5, 15 and 10 used, other is
    // 20. The floor of 0 covers categories that add up to more than the used space.
    const int64_t other = std::max<int64_t>(capacity - available - picture - audio - video - app, 0);
    // There is nothing to divide by, so sizes and ratios keep their former content; on a first
    // read the size labels stay at ":--".
    if (capacity <= 0)
        return;
    const std::array<int64_t, 6> shares{picture, audio, video, app, other, available};
    sizeTexts.clear();
    for (int i = 0; i < 6; ++i) {
        ratios[i] = static_cast<float>(double(shares[i]) / double(capacity));
        sizeTexts.append(sizeText(static_cast<quint64>(shares[i])));
    }
    refreshDisplay();
}

void DeviceInfoDialog::refreshDisplay()
{
    setElidedText(nameLabel, deviceName, Qt::ElideRight, 515);
    if (iconLabel)
        iconLabel->setPixmap(deviceTypeIcon(deviceType));
    // The shorter list sets the end, so labels without a text yet keep their placeholder.
    for (int i = 0; i < sizeTexts.size() && i < sizeLabels.size(); ++i)
        sizeLabels[i]->setText(QLatin1Char(':') + sizeTexts[i]);
    for (int j = 0; j < factTexts.size() && j < factValueLabels.size(); ++j) {
        if (j == 0)
            factValueLabels[j]->setText(elidedText(factTexts[j], Qt::ElideRight, 400, factValueLabels[j]->font()));
        else
            factValueLabels[j]->setText(factTexts[j]);
    }
    if (storageBar)
        storageBar->setStyleSheet(storageBarStyle(ratios, colours));
}

QString DeviceInfoDialog::shownName() const
{
    // Taken from the label, so a long name comes back elided.
    return nameLabel->text();
}

QStringList DeviceInfoDialog::shownSizes() const
{
    QStringList out;
    for (QLabel* label : sizeLabels)
        out.append(label->text());
    return out;
}

QStringList DeviceInfoDialog::shownFacts() const
{
    QStringList out;
    for (QLabel* label : factValueLabels)
        out.append(label->text());
    return out;
}

QString DeviceInfoDialog::storageStyle() const
{
    return storageBar->styleSheet();
}

void showDeviceInfoDialog(QWidget* parent, int dev)
{
    if (dev == -1 || !isDeviceReady(dev))
        return;
    // On the heap: the window the dialog belongs to may close while it runs,
    // taking the dialog with it, and exec() then just returns.
    QPointer<DeviceInfoDialog> dialog = new DeviceInfoDialog(dev, parent);
    if (parent)
        QObject::connect(parent, &QObject::destroyed, dialog.data(), &PopupWindow::reject);
    dialog->exec();
    // The QPointer is null if the window has already deleted the dialog, and deleting null does
    // nothing.
    delete dialog.data();
}
