// The sides of a 1-Click Transfer over folder devices: the device lists
// following devices as they come and go, two lists that never offer the
// same device, the information button, the transfer button that asks the
// selections, and the PC side with its dialogs and its file filter.

#include "transfer/DevEnumList.h"
#include "transfer/LocalBrowse.h"
#include "transfer/PrepareData.h"
#include "transfer/TransferArea.h"

#include "core/controller/DevStateNotify.h"
#include "core/controller/DeviceFacts.h"
#include "core/files/DefaultDirDialog.h"
#include "widgets/DeviceInfoDialog.h"
#include "widgets/PushButton.h"
#include "widgets/SyncButton.h"

#include "DevicePageEnv.h"
#include "ProgramFolder.h"
#include "ScriptedFileDialogs.h"

#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

// A phone and a tablet, both ready unless a test says otherwise.
class DeviceSides : public ::testing::Test
{
protected:
    // The devices are added through a virtual call from SetUp(), not from a constructor, so that a
    // derived fixture's addDevices() is the one that runs. It has to come before start(), which
    // brings up the environment with the devices added so far.
    void SetUp() override
    {
        addDevices();
        env.start();
    }

    // An override calls this one first and then adds its own, so devices 1 and 2 exist in every
    // fixture built on this one. The product type given to device 2 is what the picture checks
    // below rely on to expect the iPad image.
    virtual void addDevices()
    {
        env.addDevice(1, "Demo iPhone");
        env.addDevice(2, "Demo iPad", "11.0").set("Device", "ProductType", "iPad7,5");
    }

    // The order the device controller lists the two in.
    static std::pair<int, int> ordered() { return isDevBefore(2, 1) ? std::pair{2, 1} : std::pair{1, 2}; }

    static QStringList names(const CDevEnumList& list)
    {
        QStringList out;
        for (int i = 0; i < list.comboBox()->count(); ++i)
            out << list.comboBox()->itemText(i);
        return out;
    }

    // Two lists joined as the prepare page joins them in device-to-device mode.
    static void pair(CDevEnumList& source, CDevEnumList& destination)
    {
        // Both lists need the mode as well as the two connections. The destination asks through
        // sigGetSrcDev, whose int reference the source fills in before the emit returns, so that
        // connection has to stay a direct one. The other connection tells the destination when the
        // source's choice has changed.
        source.setDeviceToDevice(true);
        destination.setDeviceToDevice(true);
        QObject::connect(&destination, &CDevEnumList::sigGetSrcDev, &source, &CDevEnumList::onGetCurDev);
        QObject::connect(&source, &CDevEnumList::sigSrcChanged, &destination, &CDevEnumList::onSrcChanged);
    }

    DevicePageEnv env;
};

TEST_F(DeviceSides, TwoListsProposeTwoDevicesAndNeverTheSameOne)
{
    env.setReady(1, true);
    env.setReady(2, true);
    // The expected order comes from isDevBefore() and not from the indexes. If device 2 sorts
    // first, first is 2 and second is 1, and each check below turns round with it.
    const auto [first, second] = ordered();
    CDevEnumList source(true);
    CDevEnumList destination(false);
    pair(source, destination);
    // The source is filled first, because the destination asks for its choice while filling. With
    // both devices ready the source proposes first, which leaves only second for the destination.
    source.refresh();
    destination.refresh();
    EXPECT_EQ(source.devices(), (QList<int>{first, second}));
    EXPECT_EQ(source.currentDevice(), first);
    EXPECT_EQ(destination.devices(), QList<int>{second});
    EXPECT_EQ(destination.currentDevice(), second);
    EXPECT_TRUE(destination.isCurrentSupported());

    // The second device becomes the source: the destination offers the first.
    QSignalSpy changed(&destination, &CDevEnumList::sigItemChanged);
    // Row 1 holds second, as the source lists {first, second}. The destination was on second, so
    // it has to give that device up and move to first without a refresh() from the test.
    source.comboBox()->setCurrentIndex(1);
    EXPECT_EQ(destination.devices(), QList<int>{first});
    EXPECT_EQ(destination.currentDevice(), first);
    EXPECT_GT(changed.count(), 0);
    // The picture follows the chosen device.
    EXPECT_EQ(source.iconPath(), second == 2 ? QStringLiteral("../res/transfer/t_ipad.png")
                                             : QStringLiteral("../res/transfer/t_iphone.png"));
    EXPECT_EQ(destination.iconPath(), first == 2 ? QStringLiteral("../res/transfer/t_ipad.png")
                                                 : QStringLiteral("../res/transfer/t_iphone.png"));
    // The row text is the device's name as deviceName() gives it, and there is one row only, as
    // the source's device is left out.
    EXPECT_EQ(names(destination), QStringList{deviceName(first)});
}

TEST_F(DeviceSides, WithOneDeviceTheDestinationStaysEmptyAndTheButtonDisabled)
{
    // Device 2 exists but is never made ready, so the only listed device goes to the source and
    // nothing is left for the destination.
    env.setReady(1, true);
    CDevEnumList source(true);
    CDevEnumList destination(false);
    pair(source, destination);
    source.refresh();
    destination.refresh();
    EXPECT_EQ(source.devices(), QList<int>{1});
    EXPECT_TRUE(destination.devices().isEmpty());
    EXPECT_EQ(destination.currentDevice(), -1);
    EXPECT_FALSE(destination.isCurrentSupported());

    // The button asks the sides, as the prepare page connects them.
    CTransferArea area(TRANS_DEVICE2DEVICE);
    // The listener ands its answer into ok instead of assigning it, so a refusal by another
    // listener of the same signal would stand. Here the source agrees and the destination refuses,
    // which disables the button.
    QObject::connect(&area, &CTransferArea::sigWillGoOn,
                     [&](bool& ok) { ok = ok && source.isCurrentSupported() && destination.isCurrentSupported(); });
    area.onSetEnabled();
    EXPECT_TRUE(area.isButtonDisabled());

    // A second device arrives: it is offered as the destination and the button can be pressed.
    QObject::connect(&destination, &CDevEnumList::sigItemChanged, &area, &CTransferArea::onSetEnabled);
    // Only the destination's sigItemChanged is joined to the button. That is enough here: the
    // arrival fills the destination, its signal makes the area ask again, and both sides now
    // agree.
    env.harness.inject(2, DevReady);
    ASSERT_TRUE(testsupport::waitUntil([&] { return destination.currentDevice() == 2; }));
    EXPECT_FALSE(area.isButtonDisabled());
}

TEST_F(DeviceSides, ADestinationWithoutASourceAsksAndGetsNoDevice)
{
    env.setReady(1, true);
    env.setReady(2, true);
    // The lists are not put in device-to-device mode with pair(); only the question is connected.
    // The source has no rows, so it has no device to name.
    CDevEnumList source(true); // never filled
    CDevEnumList destination(false);
    QVector<int> answers;
    QObject::connect(&destination, &CDevEnumList::sigGetSrcDev, &source, &CDevEnumList::onGetCurDev);
    // Slots run in the order they were connected, so this one sees src after the source has
    // written its answer. Connected the other way round it would record the value the destination
    // started with.
    QObject::connect(&destination, &CDevEnumList::sigGetSrcDev, [&](int& src) { answers << src; });
    destination.refresh();
    // One refresh() asks twice, and both times the answer is 0, which stands for no chosen device.
    // No device has index 0 here, so nothing is left out and both remain on offer.
    EXPECT_EQ(answers, (QVector<int>{0, 0}));
    EXPECT_EQ(destination.devices().size(), 2);
}

TEST_F(DeviceSides, RowsComeAndGoWithTheDevices)
{
    env.setReady(1, true);
    CDevEnumList list(false);
    list.refresh();
    ASSERT_EQ(list.devices(), QList<int>{1});
    QSignalSpy changed(&list, &CDevEnumList::sigItemChanged);

    env.harness.inject(2, DevReady);
    ASSERT_TRUE(testsupport::waitUntil([&] { return list.devices().size() == 2; }));
    // The order is written out and not taken from ordered(): device 2 arrived after refresh() had
    // listed device 1, so its row comes second. The arrival also leaves the choice on device 1.
    EXPECT_EQ(names(list), (QStringList{QStringLiteral("Demo iPhone"), QStringLiteral("Demo iPad")}));
    EXPECT_EQ(list.currentDevice(), 1);

    // An inserted device is not listed before it is ready.
    env.harness.inject(2, DevInsert);
    // Nothing is expected to change, so there is no condition to wait for. One pass over the
    // pending events is enough to show that DevInsert adds no further row.
    QApplication::processEvents();
    EXPECT_EQ(list.devices().size(), 2);

    // The chosen device leaves: its row goes, no other device is chosen in
    // its place, and the list says which device left.
    QSignalSpy left(&list, &CDevEnumList::sigChosenLeft);
    env.harness.inject(1, DevOffLine);
    ASSERT_TRUE(testsupport::waitUntil([&] { return list.devices() == QList<int>{2}; }));
    // A row for device 2 is still there, yet nothing is chosen. An index of -1 with rows left is a
    // regular state of the list, in which the combo box shows its placeholder text.
    EXPECT_EQ(list.currentDevice(), -1);
    EXPECT_FALSE(list.isCurrentSupported());
    EXPECT_EQ(list.comboBox()->placeholderText(), CDevEnumList::noChoiceText());
    EXPECT_GT(changed.count(), 0);
    ASSERT_EQ(left.count(), 1);
    // Taking the entry out also empties the spy, so the isEmpty() check further down covers only
    // what is emitted after this point.
    EXPECT_EQ(left.takeFirst().at(0).toInt(), 1);

    // The device back is listed, not chosen; the person chooses the other one.
    env.harness.inject(1, DevReady);
    ASSERT_TRUE(testsupport::waitUntil([&] { return list.devices().size() == 2; }));
    EXPECT_EQ(list.currentDevice(), -1);
    // Each row carries its device's index as item data, so findData() finds the row wherever it
    // stands. A fixed row number would depend on the order in which the devices came back.
    list.comboBox()->setCurrentIndex(list.comboBox()->findData(2));
    EXPECT_EQ(list.currentDevice(), 2);
    EXPECT_EQ(list.iconPath(), QStringLiteral("../res/transfer/t_ipad.png"));

    // A device that was not chosen leaves without a word.
    env.harness.inject(1, DevOffLine);
    ASSERT_TRUE(testsupport::waitUntil([&] { return list.devices() == QList<int>{2}; }));
    EXPECT_EQ(list.currentDevice(), 2);
    EXPECT_TRUE(left.isEmpty());

    env.harness.inject(2, DevOffLine);
    ASSERT_TRUE(testsupport::waitUntil([&] { return list.devices().isEmpty(); }));
    EXPECT_EQ(list.currentDevice(), -1);
    // The start value -5 shows that the slot really writes its answer. With nothing chosen
    // currentDevice() gives -1 while onGetCurDev() gives 0, so the two must not be compared with
    // each other.
    int current = -5;
    list.onGetCurDev(current);
    EXPECT_EQ(current, 0);
}

// A third device besides the phone and the tablet.
class ThreeDeviceSides : public DeviceSides
{
protected:
    // The base call keeps the phone and the tablet. With a third device there is always a spare
    // one, which a list could wrongly take when the chosen device leaves.
    void addDevices() override
    {
        DeviceSides::addDevices();
        env.addDevice(3, "Delta");
    }
};

// One device chosen per side of a device-to-device transfer: when either
// chosen device leaves, neither side takes another device in its place,
// and the transfer button stays disabled until the person chooses.
TEST_F(ThreeDeviceSides, AChosenDeviceThatLeavesIsReplacedOnNeitherSide)
{
    // Device 3 leaves in both cases, and the numbers tell which side had chosen it. The text only
    // labels the trace of a failed check.
    struct Case
    {
        const char* leaving;
        int source;
        int destination;
    };
    for (const Case& c : {Case{"source", 3, 2}, Case{"destination", 1, 3}}) {
        SCOPED_TRACE(c.leaving);
        // The ready states are set anew for each case, because the case before ended with device 3
        // not ready.
        for (int dev : {1, 2, 3})
            env.setReady(dev, true);
        CDevEnumList source(true);
        CDevEnumList destination(false);
        pair(source, destination);
        source.refresh();
        destination.refresh();
        // The source is chosen first, since its change alters the rows of the destination. In the
        // first case source 3 leaves 1 and 2 on offer, so 2 can be found; in the second, source 1
        // leaves 2 and 3.
        source.comboBox()->setCurrentIndex(source.comboBox()->findData(c.source));
        destination.comboBox()->setCurrentIndex(destination.comboBox()->findData(c.destination));
        ASSERT_EQ(source.currentDevice(), c.source);
        ASSERT_EQ(destination.currentDevice(), c.destination);
        CTransferArea area(TRANS_DEVICE2DEVICE);
        QObject::connect(&area, &CTransferArea::sigWillGoOn,
                         [&](bool& ok) { ok = ok && source.isCurrentSupported() && destination.isCurrentSupported(); });
        // Either list can lose its device, so both have to make the area ask again. With only one
        // connected, the button would stay enabled in the case where the other list loses its
        // choice.
        for (CDevEnumList* list : {&source, &destination})
            QObject::connect(list, &CDevEnumList::sigItemChanged, &area, &CTransferArea::onSetEnabled);
        area.onSetEnabled();
        ASSERT_FALSE(area.isButtonDisabled());

        QSignalSpy left(c.source == 3 ? &source : &destination, &CDevEnumList::sigChosenLeft);
        // The ready state is withdrawn before the event is sent, so a list that looks the device
        // up while handling the event no longer finds it ready.
        env.setReady(3, false);
        env.harness.inject(3, DevOffLine);
        ASSERT_TRUE(testsupport::waitUntil([&] { return left.count() == 1; }));
        EXPECT_EQ(left.first().at(0).toInt(), 3);
        // The side that had device 3 goes to -1 and the other keeps its choice. In the first case
        // device 1 is free and the source must not take it; in the second device 2 is free and the
        // destination must not take it.
        EXPECT_EQ(source.currentDevice(), c.source == 3 ? -1 : c.source);
        EXPECT_EQ(destination.currentDevice(), c.destination == 3 ? -1 : c.destination);
        EXPECT_FALSE(source.devices().contains(3));
        EXPECT_FALSE(destination.devices().contains(3));
        EXPECT_TRUE(area.isButtonDisabled());
    }
}

TEST_F(DeviceSides, AListGoneBeforeItsQueuedDeviceEventsIsLeftAlone)
{
    env.setReady(1, true);
    env.setReady(2, true);
    auto* list = new CDevEnumList(true);
    list->refresh();
    // The library's thread reports both devices gone; the list is closed
    // before the GUI thread gets to the events.
    std::thread([] {
        // A signal emitted outside the receiver's thread is queued by an automatic connection. The
        // join() makes sure both emits are over before the list is deleted, and nothing is
        // delivered until processEvents() runs.
        emit devStateNotifier()->sigDevOffLine(1, DevOffLine);
        emit devStateNotifier()->sigDevOffLine(2, DevOffLine);
    }).join();
    delete list;
    QApplication::processEvents();

    // The signals above left the ready states alone, so a new list starts with both devices. The
    // same kind of event then removes device 1 from it, which shows that the events do reach a
    // list that is still alive.
    CDevEnumList other(true);
    other.refresh();
    std::thread([] { emit devStateNotifier()->sigDevOffLine(1, DevOffLine); }).join();
    QApplication::processEvents();
    EXPECT_EQ(other.devices(), QList<int>{2});
}

TEST_F(DeviceSides, TheInfoButtonOpensTheChosenDevicesInformation)
{
    env.setReady(1, true);
    env.setReady(2, true);
    testsupport::PopupAnswerer answerer;
    QString shownName;
    // The answer is prepared before the click because it runs while the dialog is open, inside
    // mouseClick(). The locals it captures by reference are therefore still alive.
    answerer.answerNext(testsupport::PopupAnswer::run([&](QWidget* popup) {
        auto* dialog = qobject_cast<DeviceInfoDialog*>(popup);
        // A failed ASSERT returns from this lambda only, not from the test. The name then stays
        // empty, so the comparison after the click fails as well.
        ASSERT_NE(dialog, nullptr);
        // The facts arrive from a thread of the dialog's.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !dialog->shownName().isEmpty(); }));
        // The name is copied before the close button is pressed, since the dialog may not outlive
        // the press.
        shownName = dialog->shownName();
        testsupport::PopupAnswer::press(QStringLiteral("PopupWindow_CloseButton")).apply(popup);
    }));
    QWidget window;
    auto* list = new CDevEnumList(true, &window);
    list->refresh();
    // Device 2 is chosen explicitly, as the one proposed by refresh() depends on the controller's
    // order. The name seen in the dialog then proves that the button goes by the choice.
    list->comboBox()->setCurrentIndex(list->comboBox()->findData(2));
    window.show();
    QTest::mouseClick(list->infoButton(), Qt::LeftButton);
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.seen()[0].className, QStringLiteral("DeviceInfoDialog"));
    EXPECT_EQ(shownName, QStringLiteral("Demo iPad"));

    // Nothing to show for an empty list.
    CDevEnumList empty(false);
    // This list was never refreshed, so it has no current device. The count staying at 1 means
    // that no second popup appeared.
    QTest::mouseClick(empty.infoButton(), Qt::LeftButton);
    EXPECT_EQ(answerer.count(), 1);
}

TEST_F(DeviceSides, TheWindowClosingUnderTheInformationEndsItSafely)
{
    env.setReady(1, true);
    // The window is a bare pointer because the answer below deletes it in the middle of the test.
    // The list is its child and goes with it.
    auto* window = new QWidget;
    auto* list = new CDevEnumList(true, window);
    list->refresh();
    window->show();
    // The wizard goes while the information is open (its device left), and
    // its window with it.
    testsupport::PopupAnswerer answerer;
    // A QPointer turns null when its widget is destroyed, so it can be asked about the dialog
    // after the dialog has gone.
    QPointer<QWidget> shown;
    answerer.answerNext(testsupport::PopupAnswer::run([&](QWidget* popup) {
        shown = popup;
        delete window;
    }));
    // The window, the list and the button are destroyed before this emit returns. Nothing after
    // this line may use window or list, only the answerer and the QPointer.
    emit list->infoButton()->clicked();
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_TRUE(shown.isNull()) << "the dialog went with its window";
}

TEST(TransferArea, TheButtonNamesTheDirectionAndStartsLoading)
{
    struct Case
    {
        int mode;
        const char* text;
    };
    for (const Case& c :
         {Case{TRANS_PC2DEVICE, "Import"}, Case{TRANS_DEVICE2DEVICE, "Copy"}, Case{TRANS_DEVICE2PC, "Transfer"}}) {
        CTransferArea area(c.mode);
        EXPECT_EQ(area.button()->text(), QLatin1String(c.text));
        // Both signals write into one list, so their order can be checked too: going back is
        // switched off before the transfer starts. Two separate counters would not show that.
        QStringList order;
        QObject::connect(&area, &CTransferArea::sigDisableBack,
                         [&](bool on) { order << (on ? "back off" : "back on"); });
        QObject::connect(&area, &CTransferArea::sigStartTrans, [&] { order << "start"; });
        QTest::mouseClick(area.button(), Qt::LeftButton);
        EXPECT_EQ(order, (QStringList{"back off", "start"}));
    }

    CTransferArea area(TRANS_PC2DEVICE);
    area.show();
    EXPECT_EQ(area.layout()->contentsMargins(), QMargins(20, 0, 20, 40));
    // The tip takes its room from the bottom margin, which shrinks from 40 to 10 while the other
    // three sides stay as they are.
    area.setLowTipShown(true);
    EXPECT_EQ(area.layout()->contentsMargins(), QMargins(20, 0, 20, 10));
    // The listener reads this variable anew at each question. Changing it does nothing to the
    // button by itself; only the next onSetEnabled() asks again and applies the answer.
    bool allowed = false;
    QObject::connect(&area, &CTransferArea::sigWillGoOn, [&](bool& ok) { ok = ok && allowed; });
    area.onSetEnabled();
    EXPECT_TRUE(area.isButtonDisabled());
    allowed = true;
    area.onSetEnabled();
    EXPECT_FALSE(area.isButtonDisabled());
}

// --- the PC side

class PcSide : public ::testing::Test
{
protected:
    // A new fixture is built for each test, and mkpath() also succeeds when a folder already
    // exists. Only folders are made here; no test puts files into them.
    PcSide()
    {
        base = QString::fromStdString(testsupport::makeTempDir("pc").string());
        QDir().mkpath(base + "/Holiday");
        QDir().mkpath(QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0));
    }

    // As members, the program folder and the scripted dialogs are in place before a test builds
    // its pickers, and they outlive them, since the pickers are locals of the test body.
    ProgramFolder program;
    ScriptedFileDialogs dialogs;
    QString base;
};

TEST_F(PcSide, PicksOfTheSourceSideAndWhatTheFieldShows)
{
    CLocalBrowse side(true);
    CFileFolderSelect* picker = side.picker();
    // The checks read the tool tip because it holds the whole path, while the text of the field
    // may be shortened to fit.
    EXPECT_EQ(picker->pathField()->toolTip(), defaultTransferFolder(true));
    EXPECT_TRUE(side.selectedPaths().isEmpty());
    EXPECT_EQ(picker->folderAction()->text(), QStringLiteral("Select folder"));
    EXPECT_EQ(picker->fileAction()->text(), QStringLiteral("Select file"));

    // Files: the field shows their folder, the selection the files.
    dialogs.answers << base + "/Holiday/a.jpg|" + base + "/Holiday/b.mov";
    picker->fileAction()->trigger();
    EXPECT_EQ(side.selectedPaths(), (QStringList{base + "/Holiday/a.jpg", base + "/Holiday/b.mov"}));
    EXPECT_EQ(picker->pathField()->toolTip(), base + "/Holiday");
    EXPECT_EQ(dialogs.filters.last(), CFileFolderSelect::fileFilter());

    // A cancelled dialog empties the selection and leaves the field.
    picker->fileAction()->trigger();
    EXPECT_TRUE(side.selectedPaths().isEmpty());
    picker->folderAction()->trigger();
    // A cancelled folder dialog leaves one empty path, whereas a cancelled file dialog leaves no
    // path at all. Code that tells a cancelled pick from a real one has to allow for both forms.
    EXPECT_EQ(side.selectedPaths(), QStringList{QString()});
    EXPECT_EQ(picker->pathField()->toolTip(), base + "/Holiday");

    // A folder, remembered as the source folder.
    dialogs.answers << base;
    picker->folderAction()->trigger();
    EXPECT_EQ(side.selectedPaths(), QStringList{base});
    EXPECT_EQ(defaultTransferFolder(true), base);
    // The cancelled dialogs are recorded as well, so the four triggers give four kinds, in the
    // order they were opened.
    EXPECT_EQ(dialogs.kinds, (QStringList{"files", "files", "folder", "folder"}));
}

TEST_F(PcSide, TheDestinationSidePicksAFolderWithItsButton)
{
    CLocalBrowse side(false);
    // The destination takes folders only, so there is nothing to choose between: the button has no
    // menu and no actions, and a click on it opens the folder dialog directly.
    EXPECT_EQ(side.picker()->folderAction(), nullptr);
    EXPECT_EQ(side.picker()->browseButton()->menu(), nullptr);
    dialogs.answers << base + "/Holiday";
    QTest::mouseClick(side.picker()->browseButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.kinds, QStringList{"folder"});
    EXPECT_EQ(side.selectedPaths(), QStringList{base + "/Holiday"});
    EXPECT_EQ(defaultTransferFolder(false), base + "/Holiday");
    EXPECT_NE(defaultTransferFolder(true), base + "/Holiday") << "the source folder is kept apart";
}

TEST_F(PcSide, ALongFolderIsElidedInTheMiddle)
{
    // The run of 60 letters makes the path too long for the field whatever the temporary folder is
    // called, so the shortening is certain to happen.
    const QString deep = base + "/" + QString(60, QLatin1Char('x')) + "/Summer photos of the family";
    QDir().mkpath(deep);
    CFileFolderSelect picker(true);
    // Given the path of a file, the picker shows the folder that holds it, so the last part is
    // dropped before the text is shortened. The file itself is never created.
    picker.setPath(deep + "/IMG_0001.JPG");
    const QString shown = picker.pathField()->text();
    EXPECT_EQ(picker.pathField()->toolTip(), deep);
    // This is the single ellipsis character, not three dots. The next two checks find the path's
    // first four and last three characters still there, so the cut lies between them.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(deep.left(4)));
    EXPECT_TRUE(shown.endsWith(deep.right(3)));
    // The whole elided text fits the field, shown from its start.
    EXPECT_EQ(picker.pathField()->size(), QSize(CFileFolderSelect::PathWidth, 36));
    // The room for text is smaller than the field, so the shortened text is measured against
    // pathTextWidth() and not against the full width.
    EXPECT_LT(picker.pathTextWidth(), CFileFolderSelect::PathWidth);
    EXPECT_LE(picker.pathField()->fontMetrics().horizontalAdvance(shown), picker.pathTextWidth());
    // A line edit scrolls to keep its cursor in view, and setting a text leaves the cursor at the
    // end. Position 0 keeps the start of the path visible.
    EXPECT_EQ(picker.pathField()->cursorPosition(), 0);
}

struct FilterCase
{
    const char* file;
    bool offered;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of FilterCase.
// Without it a failed case would print the raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* out)
{
    *out << c.file;
}

class SelectFileFilter : public ::testing::TestWithParam<FilterCase>
{
};

// What "Select file" offers, as Qt's dialog matches the filter.
TEST_P(SelectFileFilter, OffersTheImportableFilesButApps)
{
    const QString filter = qtDialogFilter(CFileFolderSelect::fileFilter());
    ASSERT_TRUE(filter.startsWith(QStringLiteral("All(")));
    QFileDialog dialog;
    // The file system model is a child of Qt's own dialog widget only. With a native dialog
    // findChild() would have nothing to find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(filter);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // QDir::match() ignores case, so IMG_0001.JPG is matched by a lower-case pattern too. It needs
    // the whole name to match, so a file called just mp3, without a dot, is not offered.
    EXPECT_EQ(QDir::match(model->nameFilters(), QLatin1String(GetParam().file)), GetParam().offered);
}

// The generator turns file names into case names, because GoogleTest takes only letters, digits
// and underscores there and wants each name to be unique.
INSTANTIATE_TEST_SUITE_P(Files, SelectFileFilter,
                         ::testing::Values(FilterCase{"IMG_0001.JPG", true}, FilterCase{"clip.mov", true},
                                           FilterCase{"song.mp3", true}, FilterCase{"tone.m4r", true},
                                           FilterCase{"contact.html", true}, FilterCase{"memo.amr", false},
                                           FilterCase{"book.epub", true}, FilterCase{"game.ipa", false},
                                           FilterCase{"notes.txt", false}, FilterCase{"archive.zip", false},
                                           FilterCase{"mp3", false}),
                         [](const auto& info) { return testsupport::caseName(info.param.file); });

} // namespace
