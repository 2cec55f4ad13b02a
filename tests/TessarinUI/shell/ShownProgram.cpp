/*
 * Runs the real main window in the test process on demo devices and gives tests its pages, its
 * tiles and pictures of it. The constructor lays out the program folder and the device folder;
 * devices go in before open(), or through plugDemoDevice() while the window runs. After open() the
 * grid functions click and then wait on the state of the tiles, handling events meanwhile, and
 * give null when the grid is not there. picture(), placeOf() and save() work on what is then
 * shown, and the free functions at the end drive or measure single pages and widgets.
 */
#include "ShownProgram.h"

#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/pages/DetailPage.h"
#include "core/controller/CategoryTraits.h"
#include "core/controller/DataCategory.h"
#include "core/controller/UIController.h"
#include "core/settings/ProgramPaths.h"
#include "core/settings/UiLanguage.h"
#include "core/tasks/CoreMetaTypes.h"
#include "device/CategoryTypeBtn.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "device/DeviceMenu.h"
#include "device/SwitchBar.h"
#include "shell/AppInfo.h"
#include "shell/MainWin.h"
#include "shell/StartUp.h"
#include "widgets/Tab.h"
#include "widgets/TipBar.h"

#include "support/ChildProcess.h"
#include "support/DemoDevice.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <list>

namespace fs = std::filesystem;

namespace looktest {

namespace {

// Looked up once and kept for the whole process. With the program in /suite/bin, config.ini and
// language come from /suite/bin and res from /suite/res.
const fs::path& suiteBin()
{
    static const fs::path bin = testsupport::suiteProgram("TessarinUI").parent_path();
    return bin;
}

bool onRealScreen()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Top-level widgets a person sees: the main window and what opens over it.
QList<QWidget*> shownWindows(const QWidget* main)
{
    // The main window comes first, so that picture() paints the others over it. Desktop widgets
    // are left out because they would stretch the picture's area to the whole screen.
    QList<QWidget*> shown{const_cast<QWidget*>(main)};
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != main && w->isVisible() && !w->isHidden() && w->windowType() != Qt::Desktop)
            shown << w;
    }
    return shown;
}

} // namespace

ShownProgram::ShownProgram(int languageId) : m_devices(testsupport::makeTempDir("devices"))
{
    registerCoreMetaTypes(); // as main does first
    // The shipped settings without the update address: no start-up check
    // reaches out of the test.
    QByteArray config = readAll(QString::fromStdString((suiteBin() / "config.ini").string()));
    // Only the key is renamed; its value stays in the file under a name of its own.
    config.replace("checkNewVersionUrl=", "checkNewVersionUrl.unused=");
    m_program.write(QStringLiteral("config.ini"), config);
    for (const char* library : {"libstatprobe.so", "libKvUserRate.so"})
        m_program.addSuiteFile(library);
    const QString root = m_program.root();
    // QFile::link does not replace an existing entry, so the folder's own res has to go first. The
    // links lead into the suite: whatever is written below them changes the suite's files.
    QDir(root + QStringLiteral("/res")).removeRecursively();
    EXPECT_TRUE(QFile::link(QString::fromStdString((suiteBin().parent_path() / "res").string()),
                            root + QStringLiteral("/res")));
    EXPECT_TRUE(QFile::link(QString::fromStdString((suiteBin() / "language").string()),
                            m_program.bin() + QStringLiteral("/language")));
    qputenv("TESSARIN_DEVICES_DIR", QByteArray::fromStdString(m_devices.string()));
    qputenv("TESSARIN_FAKE_STATPROBE_LOG", (root + QStringLiteral("/usage.log")).toUtf8());
    useAppInfoAsLanguageSource();
    CAppInfo::instance().setLanguage(languageId, true);
    // The pointer rests in a corner, so that no tile shows its hover face.
    QCursor::setPos(0, 0);
}

ShownProgram::~ShownProgram()
{
    if (m_window) {
        CUIController::instance()->uninit();
        m_window.reset();
    }
    // CAppInfo is one instance for the whole process, so the language is put back for the next
    // test, even when open() was never called.
    CAppInfo::instance().setLanguage(0, true);
}

// Builds the device directly in the device folder, where a running window could meet it half made;
// use plugDemoDevice() after open(). A failure is recorded, but the path is returned all the same.
fs::path ShownProgram::addDemoDevice(const std::string& folderName, const std::vector<std::string>& options)
{
    const fs::path folder = m_devices / folderName;
    EXPECT_TRUE(testsupport::makeDemoDevice(folder, options)) << folderName;
    return folder;
}

fs::path ShownProgram::plugDemoDevice(const std::string& folderName, int device,
                                      const std::vector<std::string>& options)
{
    std::vector<std::string> all{"--index", std::to_string(device)};
    all.insert(all.end(), options.begin(), options.end());
    // Made beside the device folder and then renamed into it, so the device appears there whole in
    // one step. Both places share a parent folder, which keeps the rename within one file system.
    const fs::path made = m_devices.parent_path() / ("made " + folderName);
    if (!testsupport::makeDemoDevice(made, all))
        return {};
    const fs::path folder = m_devices / folderName;
    fs::rename(made, folder);
    // Being listed is not enough: the main window must also have made the device's pages. Needs
    // open() first, and an empty path tells the caller that the device was not made or not taken
    // in.
    const bool ready = testsupport::waitUntil(
        [this, device] {
            const std::vector<int> devices = CUIController::instance()->getDevList(-1);
            return std::find(devices.begin(), devices.end(), device) != devices.end()
                   && !devicePage().categories()->pagesOf(device).isEmpty();
        },
        60000);
    return ready ? folder : fs::path();
}

void ShownProgram::open()
{
    m_window = openMainWindow();
    m_window->move(0, 0);
    // On a real screen, a grab taken before the window is exposed would show what was there before
    // it.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
}

ShownProgram::DemoDevices ShownProgram::openWithDemoDevices(const std::vector<std::string>& options,
                                                            const std::function<void(const DemoDevices&)>& beforeOpen)
{
    // The device's own options come first and the caller's follow, the same ones for both devices.
    const auto with = [&options](std::vector<std::string> own) {
        own.insert(own.end(), options.begin(), options.end());
        return own;
    };
    const fs::path phone = addDemoDevice("Demo iPhone", with({"--index", "1"}));
    const fs::path tablet = addDemoDevice("Demo iPad", with({"--ipad", "--index", "2", "--name", "Demo iPad"}));
    // Last chance to change the device folders, for example with changeFacts(), before the window
    // and its device layer start.
    if (beforeOpen)
        beforeOpen({phone, tablet});
    open();
    // Both ready, and taken in by the main window: their pages made and their
    // disconnect notices armed.
    if (!waitForDevice() || !testsupport::waitUntil([this] {
            return CUIController::instance()->getDevList(-1).size() == 2
                   && !devicePage().categories()->pagesOf(1).isEmpty()
                   && !devicePage().categories()->pagesOf(2).isEmpty();
        }))
        return {};
    return {phone, tablet};
}

// Valid only between open() and the end of the window, since m_window is used unchecked.
CDevMgrPage& ShownProgram::devicePage() const
{
    return *m_window->devicePage();
}

bool ShownProgram::waitForDevice(int timeoutMs)
{
    // Both must hold: the device area shows its OneClick page and the button has a device number
    // above 0. A timeout only returns false and records no failure.
    return testsupport::waitUntil(
        [this] {
            return devicePage().pageStack()->currentIndex() == CDevMgrPage::OneClick
                   && devicePage().switchBar()->deviceButton()->currentDevice() > 0;
        },
        timeoutMs);
}

CCategoryPage* ShownProgram::showGrid()
{
    CDeviceBtn* button = devicePage().switchBar()->deviceButton();
    QTest::mouseClick(button, Qt::LeftButton);
    return loadedGrid();
}

CCategoryPage* ShownProgram::openOnGrid()
{
    open();
    if (!waitForDevice())
        return nullptr;
    return showGrid();
}

// Eight category loads of a demo device; generous, since whole suites run
// side by side on a loaded machine.
constexpr int LoadedGridTimeoutMs = 120000;

CCategoryPage* ShownProgram::loadedGrid()
{
    // Null when the current widget is no category page; this case returns without a recorded
    // failure.
    auto* page = qobject_cast<CCategoryPage*>(devicePage().categories()->currentWidget());
    if (!page)
        return nullptr;
    const QList<int> categories{CT_Audio,   CT_Picture, CT_Video,   CT_Contact,
                                CT_Message, CT_App,     CT_Podcast, CT_MoreDisplay};
    const bool loaded = testsupport::waitUntil(
        [&] {
            // Idle alone is not enough: the animation must also stand at frame 7. One tile short
            // of either makes the whole poll false, and all eight are looked at again.
            for (int category : categories) {
                CCategoryTypeBtn* tile = page->grid()->button(category);
                if (!tile->isIdle() || tile->animationFrame() != 7)
                    return false;
            }
            return true;
        },
        LoadedGridTimeoutMs);
    if (!loaded) {
        // Which tiles are still loading, and which of their types have not come.
        std::string state;
        for (int category : categories) {
            const CCategoryTypeBtn* tile = page->grid()->button(category);
            state += "\n  tile " + std::to_string(category) + (tile->isIdle() ? " idle" : " busy") + ", frame "
                     + std::to_string(tile->animationFrame()) + ", types not loaded:";
            for (int type : gridTypes(category))
                if (!tile->isLoaded(type))
                    state += " " + std::to_string(type);
        }
        const int device = page->getID().toInt();
        // Records the failure without leaving the function, so the caller still gets null. The
        // bracket opened by "(shown" or "(hidden" is closed by the tip bar's part, as in "(hidden,
        // no load running)".
        ADD_FAILURE() << "the grid of device " << device << " did not load in " << LoadedGridTimeoutMs << " ms"
                      << (page->grid()->isVisible() ? " (shown" : " (hidden")
                      << (page->grid()->isLoading() ? ", loading" : ", no load running")
                      << (page->grid()->tipBar()->isVisible() ? ", unsupported)" : ")") << ", page "
                      << devicePage().pageStack()->currentIndex() << " of the device area"
                      << (CUIController::instance()->isDevReady(device) ? ", device ready" : ", device not ready")
                      << state;
    }
    return loaded ? page : nullptr;
}

CCategoryPage* ShownProgram::showGridOf(int device)
{
    CDeviceBtn* button = devicePage().switchBar()->deviceButton();
    // The page and the button must agree on the device; while only one has changed, the switch is
    // not complete.
    const auto chosen = [&] {
        auto* page = qobject_cast<CCategoryPage*>(devicePage().categories()->currentWidget());
        return page && page->getID().toInt() == device && button->currentDevice() == device;
    };
    // Chosen again until the device page has taken the device in (the bar and the pages follow the choice).
    testsupport::waitUntil([&] {
        // The condition acts as well as checks: each poll that finds another device sends the
        // button's signal again, as a choice of the device would, and then looks once more at
        // once.
        if (!chosen())
            emit button->sigDevChanged(device);
        return chosen();
    });
    return shownGrid();
}

CCategoryPage* ShownProgram::shownGrid()
{
    // On the device page already, the button would open the device menu.
    return devicePage().switchBar()->markedPage() == CSwitchBar::DevicePage ? loadedGrid() : showGrid();
}

QImage ShownProgram::picture() const
{
    // The smallest rectangle around all shown frames, in screen coordinates. A main window of 900
    // x 600 at (0, 0) and a dialog of 200 x 150 at (850, 500) give 1050 x 650.
    QRect area;
    const QList<QWidget*> shown = shownWindows(m_window.get());
    for (QWidget* w : shown)
        area |= w->frameGeometry();
    // Lets pending paint events run, so that the picture shows the current state.
    QCoreApplication::processEvents();
    if (onRealScreen())
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage();
    // Without a window system every window is drawn in its place.
    QImage image(area.size(), QImage::Format_RGB32);
    // Parts of the area that no window covers stay black.
    image.fill(Qt::black);
    QPainter painter(&image);
    for (QWidget* w : shown)
        painter.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
    return image;
}

QRect ShownProgram::placeOf(const QWidget* widget) const
{
    QRect area;
    for (QWidget* w : shownWindows(m_window.get()))
        area |= w->frameGeometry();
    // Uses the same area as picture(), so the rectangle fits that picture as long as no window
    // opens, closes or moves between the two calls. With the area starting at (10, 20), a widget
    // at (110, 70) on the screen lies at (100, 50).
    return QRect(widget->mapToGlobal(QPoint(0, 0)) - area.topLeft(), widget->size());
}

void ShownProgram::save(const QImage& image, const QString& name) const
{
    QStringList folders{QDir::tempPath() + QStringLiteral("/screenshots")};
    const QString extra = qEnvironmentVariable("TESSARIN_SCREENSHOT_DIR");
    if (!extra.isEmpty())
        folders << extra;
    // Language and platform are part of the name, so runs that differ in either do not overwrite
    // each other's pictures.
    const QString file = QStringLiteral("%1-%2-%3.png").arg(name, languageCode(), QGuiApplication::platformName());
    for (const QString& folder : folders) {
        // A folder that cannot be made ends save() here and skips the remaining folders; a picture
        // that cannot be written is recorded and the loop goes on.
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(image.save(folder + QLatin1Char('/') + file)) << folder.toStdString();
    }
}

QString ShownProgram::languageCode() const
{
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // argument.
    return ::languageCode(CAppInfo::instance().languageId());
}

void openFromGrid(CCategoryPage* categories, int tile, int type)
{
    CCategoryTypeBtn* button = categories->grid()->button(tile);
    // A tile opens a type once it has loaded and its spinner is gone; a person
    // waits for that too (the grid reloads when it is shown again).
    EXPECT_TRUE(testsupport::waitUntil([button, type] { return button->isIdle() && button->isLoaded(type); }))
        << "type " << type << " of tile " << tile << " never loaded";
    // A click sent by a test brings no hover with it, so the tile is told that the pointer entered
    // and is drawn once before its hit areas are read.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(button, &enter);
    button->grab();
    const QMap<int, QRect> areas = button->hitAreas();
    // A type with an area of its own is clicked in the middle of it: an area of 40 x 30 at (10,
    // 20) gives (29, 34). Without one, the click goes to the middle of the tile.
    const QPoint at = areas.contains(type) ? areas[type].center() : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

// Replaces text in the device's device.ini. False means that the file could not be read or
// written, or that the text was not in it, so a test should check the result.
bool changeFacts(const std::filesystem::path& device, const QByteArray& line, const QByteArray& replacement)
{
    QFile facts(QString::fromStdString((device / "device.ini").string()));
    if (!facts.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = facts.readAll();
    facts.close();
    if (!text.contains(line))
        return false;
    // Replaces every occurrence and matches parts of lines too, so the text given should be long
    // enough to be unique.
    text.replace(line, replacement);
    return facts.open(QIODevice::WriteOnly | QIODevice::Truncate) && facts.write(text) == text.size();
}

// Gives the number and total bytes of a page's items as the page itself reports them for checked
// items. No page or model gives -1, which differs from the 0 of an empty list.
std::pair<int, qint64> listedWithBytes(CDetailPage* page)
{
    if (!page || !page->model())
        return {-1, 0};
    QVector<CKvID> items;
    for (int row = 0; row < page->model()->rowCount(); ++row) {
        const CKvID id = page->model()->index(row, 0).data(ItemIdRole).value<CKvID>();
        // Items are device, type and key; headings have fewer segments.
        if (id.size() > 8)
            items.append(id);
    }
    // Everything is checked only to be counted and is unchecked below, so items that were checked
    // before the call end up unchecked as well.
    page->model()->setCheckStates(items, ItemChecked);
    std::list<CKvID> checked;
    qint64 bytes = 0;
    page->checkedItems(checked, bytes);
    page->model()->setCheckStates(items, ItemUnchecked);
    return {static_cast<int>(checked.size()), bytes};
}

bool textFits(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    int room = contents.width();
    // An icon takes its width and 4 pixels of gap: contents of 100 with an icon of 16 leave 80 for
    // the text.
    if (!button->icon().isNull())
        room -= button->iconSize().width() + 4;
    return button->fontMetrics().horizontalAdvance(button->text()) <= room;
}

bool textFits(const QLineEdit* field)
{
    // As the line edit lays out its text: inside its frame, text margins and
    // two pixels on either side.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    // The style takes the frame off the contents by this width, so it must be set before the
    // rectangle is asked for.
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    // The 4 is two pixels on each side: contents of 120 with margins of 5 and 5 leave 120 - 10 - 4
    // = 106 for the text.
    return field->fontMetrics().horizontalAdvance(field->text())
           <= contents.width() - margins.left() - margins.right() - 4;
}

bool textFits(const QLabel* label)
{
    // Wrapped text runs out of height, not width, so the height needed at the present width
    // decides: two lines of 15 need a label at least 30 high. Unwrapped text is measured by its
    // width alone.
    if (label->wordWrap())
        return label->height() >= label->heightForWidth(label->width());
    return label->width() >= label->sizeHint().width();
}

} // namespace looktest
