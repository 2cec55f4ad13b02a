#include "core/text/NoteText.h"

namespace {

const QString kBlockStart = QStringLiteral("<div>");
const QString kBlockEnd = QStringLiteral("</div>");

// Whether the whole of tag stands at pos, ending at or before end.
bool tagAt(const QString& text, const QString& tag, int pos, int end)
{
    return pos + tag.size() <= end && matchAt(text, tag, pos);
}

// A block's text with its line breaks and hard blanks made plain.
QString blockText(const QString& html, int from, int to)
{
    static const QString lineBreak = QStringLiteral("<br>");
    static const QString hardBlank = QStringLiteral("&nbsp;");
    QString out;
    out.reserve(to - from);
    for (int p = from; p < to;) {
        if (tagAt(html, lineBreak, p, to)) {
            out += QLatin1Char('\n');
            p += lineBreak.size();
        } else if (tagAt(html, hardBlank, p, to)) {
            out += QLatin1Char(' ');
            p += hardBlank.size();
        } else {
            out += html.at(p++);
        }
    }
    return out;
}

} // namespace

QString noteHtmlToText(const QString& html)
{
    QString out;
    const int length = html.size();
    int p = 0;
    int blockFrom = 0;
    bool inBlock = false;
    while (p < length) {
        // Tags count only when whole: a text ending in "<d" keeps it.
        if (tagAt(html, kBlockStart, p, length)) {
            blockFrom = p + kBlockStart.size();
            inBlock = true;
        }
        // A closing tag outside a block is ordinary text.
        if (!inBlock || !tagAt(html, kBlockEnd, p, length)) {
            if (!inBlock)
                out += html.at(p);
            ++p;
            continue;
        }
        out += blockText(html, blockFrom, p);
        p = skipBlanks(html, p + kBlockEnd.size());
        if (p != length)
            out += QLatin1Char('\n');
        inBlock = false;
    }
    // The text of a block that the body never closes is kept, so that saving
    // the editor's text does not delete it.
    if (inBlock)
        out += blockText(html, blockFrom, length);
    return out;
}

bool matchAt(const QString& text, const QString& pattern, int pos)
{
    if (pos < 0 || pos >= text.size())
        return false;
    for (int k = 0; k < pattern.size() && pos + k < text.size(); ++k) {
        if (text.at(pos + k) != pattern.at(k))
            return false;
    }
    return true;
}

int skipBlanks(const QString& text, int pos)
{
    if (pos < 0 || pos >= text.size())
        return pos;
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    return pos;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
}
