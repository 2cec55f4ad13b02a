#pragma once

// CCategoryTypeBtn: one painted button of the category grid. It covers one
// or more data types; while hovered it shows a cell per type, and the cell
// rectangles painted last are the hit areas that decide which type a press
// opens. A spinner runs until the types have loaded, then fades out. The
// names it paints carry the item counts known so far: "Music (12)".

#include "widgets/PushButton.h"

#include <QMap>
#include <QRect>
#include <QVector>

#include <map>

class CSyncUI;
class QPainter;

class CCategoryTypeBtn : public CIdBtn
{
    Q_OBJECT

public:
    static constexpr int LargeSize = 280;
    static const QSize SmallSize;

    explicit CCategoryTypeBtn(QWidget* parent = nullptr);

    // The type pressed last when it has loaded, else -1.
    int currentType() const;
    void setBusy(bool busy);
    void setTypes(const QVector<int>& types);
    void setSupported(bool supported);
    void setLoaded(int type, bool loaded);
    void startLoading();
    // Starts the spinner's fade, unless it has started since startLoading().
    void finishLoading();
    // The number of items of a type, as its list loaded.
    void setCount(int type, int count);

    // A type's name with its count once known; the Music cell counts the
    // songs (the all-songs list) once they are known.
    QString typeCaption(int type) const;
    // The button's name with the sum of its types' counts once all are known
    // (albums, which hold photos counted already, left out).
    QString nameCaption() const;

    bool isIdle() const { return m_idle; }
    bool isLoaded(int type) const;
    int animationFrame() const { return m_frame; }
    int hoverType() const { return m_hoverType; }
    QMap<int, QRect> hitAreas() const { return m_hitAreas; }
    // 128 while loading, falling to 0 as the spinner fades out.
    int veilAlpha() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void onFrameChanged(int frame);

private:
    bool isLarge() const;
    QString headerIconPath(bool hovered, bool pressed) const;
    QPixmap typePixmap(int type, bool hovered) const;
    void paintFrame(QPainter& painter, const QRect& rect, bool filled) const;
    void paintHeader(QPainter& painter, QRect rect) const;
    void paintTypeCells(QPainter& painter, int columns, const QPixmap& overlay);
    QString buttonName() const;
    // -1 while unknown.
    int shownCount(int type) const;

    int m_clickType = -1;
    bool m_idle = false;
    bool m_supported = true;
    int m_hoverType = -1;
    std::map<int, bool> m_loaded;
    QVector<int> m_types;
    QMap<int, QRect> m_hitAreas;
    QMap<int, int> m_counts;
    int m_frame = -1;
    CSyncUI* m_animation;
};
