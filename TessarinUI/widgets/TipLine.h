#pragma once

// CTipLine: a rich-text sentence and the links that end it, side by side.
// The links keep their whole width; the sentence takes one line when there
// is room, wraps when there is not, and at the narrowest is cut, so that a
// long sentence (a German one, long file names) never pushes the links out
// of a narrow window. text() is the whole text as it was set.

#include <QString>
#include <QWidget>

class QLabel;

class CTipLine : public QWidget
{
    Q_OBJECT

public:
    explicit CTipLine(QWidget* parent = nullptr);

    // The anchors (<a ...>...</a>) that end html are shown apart from the
    // sentence before them.
    void setText(const QString& html);
    QString text() const { return m_text; }

    QLabel* sentenceLabel() const { return m_sentence; }
    // Empty when the text ends in no link.
    QLabel* linksLabel() const { return m_links; }

signals:
    void linkActivated(const QString& link);

private:
    QString m_text;
    QLabel* m_sentence;
    QLabel* m_links;
};
