#include "widgets/TipLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocument>

#include <cmath>

namespace {

// Narrowest width of the sentence beside its links.
constexpr int MinSentenceWidth = 40;

// A word-wrapped label that asks for its text on one line and lets a layout
// narrow it to MinSentenceWidth, wrapping (or at last cutting) the text.
class CSentenceLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        QTextDocument document;
        document.setDefaultFont(font());
        document.setDocumentMargin(0);
        if (textFormat() == Qt::RichText)
            document.setHtml(text());
        else
            document.setPlainText(text());
        const int margins = contentsMargins().left() + contentsMargins().right() + 2 * margin();
        // One pixel more than the ideal width, lest rounding wrap the last word.
        const int width = static_cast<int>(std::ceil(document.idealWidth())) + margins + 1;
        return {width, heightForWidth(width)};
    }

    QSize minimumSizeHint() const override { return {MinSentenceWidth, fontMetrics().height()}; }
};

// The run of anchors, with the spaces between them, that ends a text.
const QRegularExpression& trailingLinks()
{
    static const QRegularExpression links(QStringLiteral("(\\s*<a\\b[^>]*>[^<]*</a>)+\\s*$"));
    return links;
}

} // namespace

CTipLine::CTipLine(QWidget* parent) : QWidget(parent), m_sentence(new CSentenceLabel(this)), m_links(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_sentence->setWordWrap(true);
    m_links->setTextFormat(Qt::RichText);
    m_links->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    layout->addWidget(m_sentence);
    // Right after the sentence, beside its last line when it wraps.
    layout->addWidget(m_links, 0, Qt::AlignBottom);
    layout->addStretch(1);
    connect(m_sentence, &QLabel::linkActivated, this, &CTipLine::linkActivated);
    connect(m_links, &QLabel::linkActivated, this, &CTipLine::linkActivated);
}

void CTipLine::setText(const QString& html)
{
    m_text = html;
    m_sentence->setTextFormat(Qt::mightBeRichText(html) ? Qt::RichText : Qt::PlainText);
    const QRegularExpressionMatch links = trailingLinks().match(html);
    const int split = links.hasMatch() ? links.capturedStart() : html.size();
    m_sentence->setText(html.left(split));
    m_links->setText(html.mid(split).trimmed());
    m_sentence->setVisible(split > 0);
    m_links->setVisible(split < html.size());
}
