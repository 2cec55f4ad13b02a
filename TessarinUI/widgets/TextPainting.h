#pragma once

// Painting one line of text into a rectangle, elided when it does not fit.
// The text is shaped once: an elided line is drawn from the glyphs of the
// whole text (the part before the ellipsis, the ellipsis, the part after
// it), not laid out again as a new string. Views that paint the same cells
// again keep the shaped lines in an ElidedTextCache, so that a row that
// stays in view is not shaped again.

#include <QCache>
#include <QFont>
#include <QGlyphRun>
#include <QRect>
#include <QString>
#include <QVector>
#include <Qt>

class QPaintDevice;
class QPainter;

// One line of text shaped for a font and elided to a width as
// QFontMetrics::elidedText elides it.
class ElidedLine
{
public:
    ElidedLine(const QString& text, const QFont& font, QPaintDevice* device, int width, Qt::TextElideMode mode);

    // The text drawn: the whole text, or its ends around the ellipsis.
    QString text() const { return m_text; }
    qreal width() const { return m_width; }
    // Drawn with the painter's pen, aligned in rect (horizontal and vertical flags).
    void draw(QPainter* painter, const QRect& rect, int alignment) const;

private:
    struct Piece
    {
        QGlyphRun glyphs;
        qreal offset = 0; // added to the glyphs' own x positions
    };

    QVector<Piece> m_pieces;
    QString m_text;
    qreal m_width = 0;
    qreal m_height = 0;
    // Text that runs right to left, or a width narrower than the ellipsis:
    // drawn as QPainter draws the elided string.
    bool m_drawnByPainter = false;
};

// The lines last drawn, by text, width and elide mode, for one font and
// paint device resolution; at most Capacity lines (least recently drawn go
// first). GUI thread only.
class ElidedTextCache
{
public:
    static constexpr int Capacity = 2000;

    // The line for text in width with the painter's font; shaped on a miss.
    const ElidedLine& line(QPainter* painter, const QString& text, int width, Qt::TextElideMode mode);
    int size() const { return m_lines.size(); }
    void clear() { m_lines.clear(); }

private:
    struct Key
    {
        QString text;
        int width;
        int mode;
        bool operator==(const Key& other) const
        {
            return width == other.width && mode == other.mode && text == other.text;
        }
    };
    friend uint qHash(const Key& key, uint seed) { return qHash(key.text, seed) ^ uint(key.width * 31 + key.mode); }

    QCache<Key, ElidedLine> m_lines{Capacity};
    QFont m_font;
    int m_dpi = 0;
};

// Draws text with the painter's font and pen, aligned in rect by alignment
// (horizontal and vertical flags), elided with mode when wider than rect;
// with a cache, a line drawn before is not shaped again.
void drawElidedText(QPainter* painter, const QRect& rect, int alignment, const QString& text, Qt::TextElideMode mode,
                    ElidedTextCache* cache = nullptr);
