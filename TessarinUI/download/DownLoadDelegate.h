#pragma once

// CDownLoadDelegate: paints the download rows and handles their buttons.
// Painting a row first polls its task in the device library (file facts,
// then progress), so the rows follow the busy animation's frames: every
// frame asks the page to repaint (sigFrame). Buttons: 0 close (running),
// 1 redownload (failed), 2 view (finished on the PC), 3 delete (failed or
// finished).

#include "download/DownLoadData.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>

#include <array>
#include <memory>

class CDownLoadlistModel;
class CPushButton;
class CSyncUI;
class QProgressBar;

class CDownLoadDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Button
    {
        CloseButton = 0,
        RedownloadButton = 1,
        ViewButton = 2,
        DeleteButton = 3
    };
    static constexpr int RowHeight = 74;

    // page: the download page, which parents the device refreshes.
    CDownLoadDelegate(CDownLoadlistModel* model, QWidget* page);
    ~CDownLoadDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Reads the task's file facts (unless skipInfo, or all are known) and its
    // progress into row, and of a failed row why it failed; true when the row
    // has just finished.
    static bool pollTask(CDownLoadData& row, bool skipInfo);
    // Asks the library once why the row's download failed.
    static void readFailure(CDownLoadData& row);
    // The button's place in a row's rectangle; empty for an unknown number.
    static QRect buttonRect(int button, const QRect& row);
    // The buttons a row shows, in test order.
    static QList<int> buttonsOf(const CDownLoadData& row);

    CSyncUI* animation() const { return m_animation.get(); }

signals:
    // Every animation frame.
    void sigFrame();

private:
    void paintRunning(QPainter* painter, const QRect& rect, CDownLoadData row, bool hovered) const;
    void paintFinished(QPainter* painter, const QRect& rect, const CDownLoadData& row, bool hovered) const;
    void paintFailed(QPainter* painter, const QRect& rect, const CDownLoadData& row, bool hovered) const;
    void paintName(QPainter* painter, const QRect& rect, const QString& name) const;
    void paintButton(QPainter* painter, int button, const QRect& row, bool hovered) const;
    bool testButton(int button, QEvent* event, const QRect& row, const QModelIndex& index);
    void runAction(int button, int row);
    void refreshDevice(int device) const;

    CDownLoadlistModel* m_model;
    QPointer<QWidget> m_page;
    std::unique_ptr<CSyncUI> m_animation;
    QTimer m_fallbackFrames; // when the animation file cannot be played
    std::array<std::unique_ptr<CPushButton>, 4> m_buttons;
    std::unique_ptr<QProgressBar> m_progressBar;
    std::array<int, 4> m_masks{{0, 0, 0, 0}};
    int m_pressedRow = -1;
    int m_pressedButton = -1;
    int m_hoveredRow = -1;
};
