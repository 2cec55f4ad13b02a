#pragma once

// CSwitchBar: the strip at the top of the device page with three mode
// buttons (1-Click Transfer, the device button with its menu arrow, Video
// Downloader). The button of the page shown is marked; a mode button asks
// for its page (sigSwitchPage), a device chosen in the menu is announced
// (sigDevChange).

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

class CDeviceBtn;
class CPushButton;
class ClickableQLabel;
class QLabel;
class QPushButton;

class CSwitchBar : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    // Page numbers of the device page that the bar asks for.
    enum Page
    {
        DevicePage = 2,
        DownloadPage = 3,
        OneClickPage = 4
    };

    explicit CSwitchBar(QWidget* parent = nullptr);

    // Adapts to the ready devices; the argument is not used.
    void refreshDevices(int dev);
    int currentDevice() const;
    int markedPage() const { return m_markedPage; }
    void retranslate() override;
    void setVisible(bool visible) override;

    CDeviceBtn* deviceButton() const { return m_deviceBtn; }
    CPushButton* oneClickButton() const { return m_oneClickBtn; }
    CPushButton* downloadButton() const { return m_downloadBtn; }

signals:
    void sigSwitchPage(int page);
    void sigDevChange(int dev);

public slots:
    void onFirstBtnClicked();
    void onSecondBtnClicked();
    void onThirdBtnClicked();
    void onArrowClicked();
    void onDevChanged(int dev);
    void swithTo(int pageIndex);
    void onGetSelectedDev(int& dev);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setModeButtonStyle(QPushButton* button, int paddingRight, bool active);
    void updateModeButtons(int page);
    // The device name may use the width the rest of the row leaves.
    void updateDeviceNameRoom();

    CDeviceBtn* m_deviceBtn = nullptr;
    ClickableQLabel* m_arrow = nullptr;
    CPushButton* m_oneClickBtn = nullptr;
    CPushButton* m_downloadBtn = nullptr;
    QLabel* m_deviceMarker = nullptr;
    QLabel* m_oneClickMarker = nullptr;
    QLabel* m_downloadMarker = nullptr;
    // No button is marked until the first switch.
    int m_markedPage = -1;
};
