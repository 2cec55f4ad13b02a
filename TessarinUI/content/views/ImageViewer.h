#pragma once

// ImageViewer: the modal photo preview of the picture categories. The
// thumbnail grid opens it on a photo; it walks the rows of the grid's model
// (previous and next skip videos), reads each photo from the device on a
// worker while events run (CGetImageBuffer, at most 670 x 520, falling back
// to the item's thumbnail), keeps what it read in the application's pixmap
// cache, rotates the shown photo in quarter turns and turns a busy
// animation while a photo loads. A load can be overtaken: the user may move
// on meanwhile, and the photo that arrives late is cached but not shown.
// It closes with 0 when its device is removed. GUI thread only.
//
//  - ImageLabel: the picture area; a line of text above the picture (the
//    name while loading, or the failure message).
//  - ImageViewer::BottomArea: previous, next, rotate left, rotate right.

#include "core/tasks/IDObj.h"
#include "core/tasks/SyncTaskMgr.h"
#include "widgets/DrawLineWidget.h"
#include "widgets/PopupWindow.h"

#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <string>

class CIconButton;
class CSyncUI;
class CVBox;
class QLabel;
class QShortcut;

class ImageLabel : public CDrawLineWidget
{
    Q_OBJECT

public:
    static constexpr int AreaWidth = 670;
    static constexpr int AreaHeight = 520;

    explicit ImageLabel(QWidget* parent);

    // Shown above the picture, elided to the area's width; hidden when empty.
    void setText(const QString& text);
    // Stores the picture and shows it, scaled down to fit the area when larger.
    void setPixmap(const QPixmap& picture);
    // true: the failure message and no picture; false: no text, the stored picture.
    void setError(bool error);
    QPixmap pixmap() const { return m_picture; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QString m_fullText;
    QLabel* m_text;
    QLabel* m_pictureLabel;
    CVBox* m_column;
};

class ImageViewer : public PopupWindow, public CThreadOwerObj, public CIDObj
{
    Q_OBJECT

public:
    class BottomArea;

    // id: the root of the grid (its device is watched); current: the item
    // to show first; parentView: the grid, an item view with a CViewObj part.
    ImageViewer(const CKvID& id, const QModelIndex& current, QWidget* parentView);
    ~ImageViewer() override;

    // Shows the current photo, then runs the popup: 0 after the device was
    // removed, else the popup's result.
    int exec() override;

    // The key of an item's picture read from attribute in the pixmap cache.
    static QString cacheKey(const CKvID& item, const std::wstring& attribute);

    ImageLabel* imageLabel() const { return m_label; }
    BottomArea* bottomArea() const { return m_bottom; }
    QModelIndex currentIndex() const { return m_current; }
    // A photo is being read (the busy animation turns) or about to be.
    bool isLoading() const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void prevPix();
    void nextPix();
    void leftRotate();
    void rightRotate();
    void onDeviceOffline(int iDev);
    void onFrameChanged(int frame);
    void onTimeout();

private:
    // The item id of a row, empty unless the parent view has a CViewObj part.
    CKvID itemId(const QModelIndex& index) const;
    QString nameOf(const CKvID& item) const;
    void showCurrent();
    void loadItem(const QModelIndex& index);
    QPixmap fetch(const CKvID& item, const std::wstring& attribute);
    void pictureArrived(const CKvID& item, const QPixmap& picture, const std::wstring& attribute);
    void display(const QPixmap& picture);
    // Moves by delta rows, over videos; stays when no photo lies that way.
    void step(int delta);
    bool photoReachable(const QModelIndex& from, int delta) const;
    void updateButtons(const QModelIndex& index);
    void updateTitle();
    void rotate(qreal degrees);

    QPointer<QWidget> m_parentView;
    QPersistentModelIndex m_current;
    QPersistentModelIndex m_loading;
    QString m_name;
    ImageLabel* m_label;
    BottomArea* m_bottom;
    QShortcut* m_prevKey;
    QShortcut* m_nextKey;
    CSyncUI* m_busy;
    QTimer m_timer;
};

class ImageViewer::BottomArea : public QWidget
{
    Q_OBJECT

public:
    explicit BottomArea(QWidget* parent);

    QSize sizeHint() const override;
    CIconButton* previousButton() const { return m_previous; }
    CIconButton* nextButton() const { return m_next; }
    CIconButton* rotateLeftButton() const { return m_rotateLeft; }
    CIconButton* rotateRightButton() const { return m_rotateRight; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CIconButton* m_previous;
    CIconButton* m_next;
    CIconButton* m_rotateLeft;
    CIconButton* m_rotateRight;
};
