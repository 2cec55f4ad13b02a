/*
 * Shapes a line of text once with QTextLayout and, when it is too wide, builds the elided line
 * from glyph runs of that same layout. cutFor() picks the characters to keep, the ElidedLine
 * constructor turns them and the ellipsis into pieces with horizontal offsets, and draw() only
 * places those pieces. Right-to-left text and widths below the ellipsis go through QFontMetrics
 * and QPainter instead. drawElidedText() is the way in, either shaping a line for one call or
 * taking it from an ElidedTextCache.
 */
#include "widgets/TextPainting.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace {

constexpr QChar kEllipsis(0x2026);

// Whether any character of text runs right to left (or opens such a run):
// its visual order differs from the order of its characters.
bool hasRightToLeft(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        uint code = text.at(i).unicode();
        // The Hebrew block starts at 0x0590 and no right-to-left character lies below it, so
        // Latin, Greek and Cyrillic text skips the direction lookup.
        if (code < 0x0590)
            continue;
        // Some right-to-left scripts lie beyond 0xFFFF, so a surrogate pair is joined before its
        // direction is looked up.
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        switch (QChar::direction(code)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirFSI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// text laid out on one line without wrapping.
void layOutLine(QTextLayout& layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // The line is given no width of its own, so its natural width can be measured against the
    // wanted one afterwards.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

// Where QFontMetrics::elidedText cuts a text that is wider than its width:
// the text keeps [0, left) and [right, size); x gives the width of the
// characters before a position. Cuts fall on grapheme boundaries.
struct Cut
{
    int left;
    int right;
};

// Needs left-to-right text, where x grows with the position, and a text wider than available.
// Example with 8 characters of 10 px and 40 px available: ElideRight accepts 10, 20 and 30, stops
// at 40 because the comparison is strict, and returns {3, 8}. If not even the first grapheme fits,
// nothing but the ellipsis remains.
Cut cutFor(const QTextLayout& layout, const QTextLine& line, qreal available, Qt::TextElideMode mode)
{
    const int size = layout.text().size();
    const qreal whole = line.naturalTextWidth();
    const auto x = [&](int position) { return line.cursorToX(position); };
    const auto nextBoundary = [&](int position) {
        do
            ++position;
        while (position < size && !layout.isValidCursorPosition(position));
        return position;
    };
    const auto previousBoundary = [&](int position) {
        do
            --position;
        while (position > 0 && !layout.isValidCursorPosition(position));
        return position;
    };
    if (mode == Qt::ElideRight) {
        int position = 0;
        int next = 0;
        do {
            position = next;
            next = nextBoundary(next);
        } while (next < size && x(next) < available);
        return {position, size};
    }
    if (mode == Qt::ElideLeft) {
        int position = size;
        int next = size;
        do {
            position = next;
            next = previousBoundary(next);
        } while (next > 0 && whole - x(next) < available);
        return {0, position};
    }
    // ElideMiddle takes one grapheme from each end per round. In the example above, 10 + 10 fits
    // and 20 + 20 does not, giving {1, 7}. The ends cannot cross, since together they would then
    // be at least as wide as the whole text.
    int left = 0;
    int right = size;
    int nextLeft = 0;
    int nextRight = size;
    do {
        left = nextLeft;
        right = nextRight;
        nextLeft = nextBoundary(nextLeft);
        nextRight = previousBoundary(nextRight);
    } while (nextLeft < size && nextRight > 0 && x(nextLeft) + (whole - x(nextRight)) < available);
    return {left, right};
}

} // namespace

ElidedLine::ElidedLine(const QString& text, const QFont& font, QPaintDevice* device, int width, Qt::TextElideMode mode)
    : m_text(text)
{
    QTextLayout layout(text, font, device);
    layOutLine(layout);
    const QTextLine line = layout.lineAt(0);
    // Leaves no pieces and zero width, so draw() paints nothing.
    if (!line.isValid())
        return;
    m_height = line.height();
    m_width = line.naturalTextWidth();
    // A single character is kept whole even when it is wider than the width.
    if (m_width <= width || mode == Qt::ElideNone || text.size() <= 1) {
        for (const QGlyphRun& run : layout.glyphRuns())
            m_pieces.append({run, 0});
        return;
    }
    // The ellipsis character when the font itself has it, else three dots.
    const QString ellipsis = QRawFont::fromFont(font).supportsCharacter(kEllipsis) ? QString(kEllipsis)
                                                                                   : QStringLiteral("...");
    QTextLayout dots(ellipsis, font, device);
    layOutLine(dots);
    const qreal ellipsisWidth = dots.lineAt(0).naturalTextWidth();
    const qreal available = width - ellipsisWidth;
    // Cutting by x positions fails where visual and character order differ, and a negative width
    // leaves no room for the ellipsis.
    if (available < 0 || hasRightToLeft(text)) {
        m_text = QFontMetrics(font, device).elidedText(text, mode, width);
        m_drawnByPainter = true;
        return;
    }
    const Cut cut = cutFor(layout, line, available, mode);
    const qreal leftWidth = line.cursorToX(cut.left);
    m_text = text.left(cut.left) + ellipsis + text.mid(cut.right);
    // With the {1, 7} cut and a 10 px ellipsis this is 10 + 10 + (80 - 70) = 30.
    m_width = leftWidth + ellipsisWidth + (m_width - line.cursorToX(cut.right));
    if (cut.left > 0) {
        for (const QGlyphRun& run : layout.glyphRuns(0, cut.left))
            m_pieces.append({run, 0});
    }
    for (const QGlyphRun& run : dots.glyphRuns())
        m_pieces.append({run, leftWidth});
    if (cut.right < text.size()) {
        // Glyphs after the cut still carry their x from the whole text. With the {1, 7} cut the
        // shift is 10 + 10 - 70 = -50, which moves the last character from 70 to 20, right behind
        // the ellipsis.
        const qreal shift = leftWidth + ellipsisWidth - line.cursorToX(cut.right);
        for (const QGlyphRun& run : layout.glyphRuns(cut.right, text.size() - cut.right))
            m_pieces.append({run, shift});
    }
}

void ElidedLine::draw(QPainter* painter, const QRect& rect, int alignment) const
{
    if (m_drawnByPainter) {
        painter->drawText(rect, alignment, m_text);
        return;
    }
    qreal x = rect.left();
    if (alignment & Qt::AlignHCenter)
        x += (rect.width() - m_width) / 2;
    else if (alignment & Qt::AlignRight)
        x += rect.width() - m_width;
    // y is the top of the line, not its baseline: the glyph positions from the layout already
    // include the ascent.
    qreal y = rect.top();
    if (alignment & Qt::AlignVCenter)
        y += (rect.height() - m_height) / 2;
    else if (alignment & Qt::AlignBottom)
        y += rect.height() - m_height;
    for (const Piece& piece : m_pieces)
        painter->drawGlyphRun(QPointF(x + piece.offset, y), piece.glyphs);
}

// The cache owns the line returned. The reference holds only until the next call of line() or
// clear(), either of which may delete it.
const ElidedLine& ElidedTextCache::line(QPainter* painter, const QString& text, int width, Qt::TextElideMode mode)
{
    // Lines shaped for another font or resolution are of no use any more.
    const int dpi = painter->device() ? painter->device()->logicalDpiY() : 0;
    // Font and resolution are not part of the key, so a change of either must empty the cache.
    // Views that alternate fonts on one cache would shape their lines anew each time.
    if (dpi != m_dpi || painter->font() != m_font) {
        m_lines.clear();
        m_font = painter->font();
        m_dpi = dpi;
    }
    const Key key{text, width, mode};
    if (const ElidedLine* found = m_lines.object(key))
        return *found;
    auto* made = new ElidedLine(text, m_font, painter->device(), width, mode);
    // Each line costs 1, so the insertion may push out older lines but not the one just made.
    m_lines.insert(key, made);
    return *made;
}

void drawElidedText(QPainter* painter, const QRect& rect, int alignment, const QString& text, Qt::TextElideMode mode,
                    ElidedTextCache* cache)
{
    if (!painter || text.isEmpty() || rect.width() <= 0)
        return;
    if (cache) {
        cache->line(painter, text, rect.width(), mode).draw(painter, rect, alignment);
        return;
    }
    ElidedLine(text, painter->font(), painter->device(), rect.width(), mode).draw(painter, rect, alignment);
}
