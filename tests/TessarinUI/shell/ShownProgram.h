#pragma once

// The program as a person sees it, in this process: a private installation
// whose resources, style sheet and catalogues are the build's, the folder
// device library over a private devices folder with its own device events,
// and the main window opened by the same function that main uses. Pictures
// are taken from the screen (popups included) and saved to the test's temp
// folder and, when TESSARIN_SCREENSHOT_DIR is set, there too.

#include "ProgramFolder.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CCategoryPage;
class CDetailPage;
class QAbstractButton;
class QLabel;
class QLineEdit;
class CDevMgrPage;
class CMainWin;
class QWidget;

namespace looktest {

class ShownProgram
{
public:
    // languageId as the language menu numbers them (0 English, 2 German).
    explicit ShownProgram(int languageId = 0);
    ~ShownProgram();

    // A device made by make-demo-device, as ./build.sh run makes it, with
    // the tool's options ("--ipad", "--index", "2"); a copy of the one made
    // for the first test that asked (testsupport::makeDemoDevice).
    std::filesystem::path addDemoDevice(const std::string& folderName = "Demo iPhone",
                                        const std::vector<std::string>& options = {});
    std::filesystem::path devicesRoot() const { return m_devices; }
    // A demo device numbered device, made beside the devices folder with the
    // tool's further options and moved in whole, as a device plugged in
    // while the program runs; waits until it is ready and its pages are made.
    // Its folder; an empty path when it did not become ready.
    std::filesystem::path plugDemoDevice(const std::string& folderName, int device,
                                         const std::vector<std::string>& options = {});

    // Style sheet, main window and device layer, as main opens them.
    void open();
    // The two devices of ./build.sh run ("Demo iPhone", device 1, and "Demo
    // iPad", device 2) in their folders, made with the tool's further options
    // (smaller ones: "--photos", "12"), then open() and a wait until both
    // are ready; the folders stay empty paths when they do not become ready.
    struct DemoDevices
    {
        std::filesystem::path phone;
        std::filesystem::path tablet;
    };
    // beforeOpen, when given, runs on the made folders before the program
    // opens (to change their device.ini, say).
    DemoDevices openWithDemoDevices(const std::vector<std::string>& options = {},
                                    const std::function<void(const DemoDevices&)>& beforeOpen = {});
    // Waits until a device is ready and the device page shows it.
    bool waitForDevice(int timeoutMs = 60000);
    // A click on the switch bar's device button; waits until every category
    // of the grid has loaded and the spinners have faded out.
    CCategoryPage* showGrid();
    // open(), the wait for a device and showGrid(); null when no device
    // becomes ready.
    CCategoryPage* openOnGrid();
    // The device chosen as in the switch bar's device menu, then shownGrid().
    CCategoryPage* showGridOf(int device);
    // The grid the device page shows, reached as showGrid() reaches it unless
    // it is shown already, once every category has loaded.
    CCategoryPage* shownGrid();

    CMainWin& window() const { return *m_window; }
    CDevMgrPage& devicePage() const;

    // The screen around the main window with every shown window on it.
    QImage picture() const;
    // Where a widget lies in picture().
    QRect placeOf(const QWidget* widget) const;
    void save(const QImage& image, const QString& name) const;
    QString languageCode() const;

private:
    // Waits until every category of the shown grid has loaded.
    CCategoryPage* loadedGrid();

    ProgramFolder m_program;
    std::filesystem::path m_devices;
    std::unique_ptr<CMainWin> m_window;
};

// A click on the type's picture in its grid tile, where a person clicks,
// once the tile has loaded the type.
void openFromGrid(CCategoryPage* categories, int tile, int type);

// The items a content page lists and their bytes, as its status line sums
// them up when all are ticked (they are unticked again); -1 items for a page
// without a model (none, or one being read again).
std::pair<int, qint64> listedWithBytes(CDetailPage* page);

// Whether a push button's text is shown whole within its contents.
bool textFits(const QAbstractButton* button);
// Whether a line edit's text is shown whole, as the field lays it out.
bool textFits(const QLineEdit* field);
// Whether a label shows its whole text: all its lines when it wraps, else its whole width.
bool textFits(const QLabel* label);

// Replaces a line of a device's device.ini before it is plugged ("\nNotes=0"
// by "\nNotes=1"); false when the file does not hold it.
bool changeFacts(const std::filesystem::path& device, const QByteArray& line, const QByteArray& replacement);

} // namespace looktest
