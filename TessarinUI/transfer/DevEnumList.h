#pragma once

// CDevEnumList: a device side of a 1-Click Transfer: the picture of the
// chosen device, a list of the ready devices and a button that opens the
// chosen device's information. It follows device readiness and removal by
// itself (queued on the GUI thread). In device-to-device mode a source and
// a destination list work together, so that the destination never offers
// the source device: the destination asks for the source (sigGetSrcDev ->
// onGetCurDev of the source list) and follows its changes (sigSrcChanged ->
// onSrcChanged).
//
// Entries carry only the device number; a device that leaves takes its
// entry with it and nothing else of it is kept. The chosen entry is the
// person's choice: when its device leaves, no other device takes its place;
// the list shows that none is chosen until the person chooses one, and says
// which device left (sigChosenLeft).

#include "widgets/DrawLineWidget.h"

class QComboBox;
class QLabel;
class CPushButton;

class CDevEnumList : public CDrawLineWidget
{
    Q_OBJECT

public:
    CDevEnumList(bool isSource, QWidget* parent = nullptr);

    // The chosen device; -1 when none is (the list is empty, or the chosen
    // device left).
    int currentDevice() const;
    // The chosen device runs a supported system; false for an empty list.
    bool isCurrentSupported() const;
    // Adds every ready device, the current one (CCurrentDevice) first: in
    // device-to-device mode a source list in list order, a destination list
    // from the other end.
    void refresh();
    void setDeviceToDevice(bool on) { m_deviceToDevice = on; }
    // A destination list never adds the source device and drops its entry.
    void addDevice(int dev);
    void removeDevice(int dev);
    // The iPad picture for an iPad, else the phone picture.
    void setDeviceIcon(int dev);

    bool isSource() const { return m_isSource; }
    QComboBox* comboBox() const { return m_comboBox; }
    QLabel* iconLabel() const { return m_iconLabel; }
    CPushButton* infoButton() const { return m_infoButton; }
    // The devices listed, in list order.
    QList<int> devices() const;
    // Resource path of the picture shown now.
    QString iconPath() const { return m_iconPath; }
    // What the list shows while no device is chosen.
    static QString noChoiceText();

signals:
    // Source list: the chosen device.
    void sigSrcChanged(int dev);
    // Destination list: asks for the source device (0 when none answers).
    void sigGetSrcDev(int& dev);
    // The current entry changed, also to none.
    void sigItemChanged();
    // The chosen device left; none is chosen now.
    void sigChosenLeft(int dev);

public slots:
    // The current device, 0 without one.
    void onGetCurDev(int& dev);
    // Destination lists: the source became src.
    void onSrcChanged(int src);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onCurrentChanged(int index);
    // Ready adds the device, offline removes it; inserted is ignored.
    void onDevNotify(int dev, int event);
    void onInfoClicked();

private:
    // An open list is laid out again where it stands for the entries it
    // holds now, so that each row drawn is the device a click on it chooses.
    // It is never closed and opened: on X that gives the pointer and
    // keyboard grabs up for a moment, and the lost focus closes it.
    void relayOutShownList();

    QLabel* m_iconLabel = nullptr;
    QComboBox* m_comboBox = nullptr;
    CPushButton* m_infoButton = nullptr;
    QString m_iconPath;
    // Set while the chosen entry is taken out: no other entry becomes chosen.
    bool m_choiceLeaving = false;
    bool m_isSource;
    bool m_deviceToDevice = false;
};
