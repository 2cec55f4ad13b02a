#pragma once

// Plain text of a note's HTML body, shown in the notes list and edited in
// the note editor, with the small scanner helpers it is built from.

#include <QChar>
#include <QString>

// Each block between "<div>" and "</div>" becomes one line, with "<br>" a
// line break and "&nbsp;" a blank; blanks after a block are dropped and no
// line break follows the last one. Text outside blocks (a stray "</div>"
// included) is kept as it is, and an unclosed block at the end keeps its text.
QString noteHtmlToText(const QString& html);

// Whether text continues at pos with pattern; a pattern running past the end
// of text matches when the characters there agree. False for pos outside text.
bool matchAt(const QString& text, const QString& pattern, int pos);
// The first position at or after pos that holds no blank, or the length;
// pos itself when outside text.
int skipBlanks(const QString& text, int pos);
// A blank, a line feed or a tab.
bool isBlank(QChar c);
