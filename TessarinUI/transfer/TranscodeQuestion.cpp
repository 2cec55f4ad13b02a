/*
 * Builds the question whether files should be converted before an import, as a text, as a layout
 * and as a complete dialog. The dialog gets its text from transcodeQuestionText() and hands it to
 * transcodeQuestionLayout(), so that a page using the same two functions looks alike. The answer
 * is the dialog's result code, set by the two buttons.
 */
#include "transfer/TranscodeQuestion.h"

#include "core/settings/ResourceFiles.h"
#include "widgets/Box.h"
#include "widgets/SyncButton.h"

#include <QLabel>
#include <QSpacerItem>

namespace {

// As wide as the transfer window's question.
constexpr int kQuestionMinWidth = 640;

} // namespace

QString transcodeQuestionText(bool songsAmong, bool retranslated)
{
    // Songs take precedence: with songsAmong set, retranslated has no effect. The two video texts
    // are separate keys for tr(), so each needs its own translation entry.
    if (songsAmong)
        return QObject::tr("Some files need to be converted before transferring to play on the device. (Those files "
                           "won't be transferred if skipping)");
    return retranslated ? QObject::tr("Some videos need to be transcoded before transferring to play on the device. "
                                      "(Those videos won't be transferred if skipping.)")
                        : QObject::tr("Some videos need to be transcoded before transferring to play on the device. "
                                      "(Those videos won't be transferred if skipping)");
}

// The layout and its labels are made without a parent. The caller owns them until the layout is
// put into one that belongs to a widget, which then adopts the labels.
QLayout* transcodeQuestionLayout(const QString& text, QLabel** textLabel)
{
    auto* box = new CVBox;
    box->addSpacer(0, 0);
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap(resPath(QStringLiteral("../res/transfer/tips_transcoding.png"))));
    box->addWidget(picture, 0, Qt::AlignHCenter);
    box->addItem(new QSpacerItem(0, 36, QSizePolicy::Expanding, QSizePolicy::Fixed));
    auto* row = new CHBox;
    box->addLayout(row);
    row->addSpacer(0, 0);
    auto* info = new QLabel;
    info->setPixmap(QPixmap(resPath(QStringLiteral("../res/widgets/info.png"))));
    row->addWidget(info, 0, Qt::AlignVCenter);
    row->setSpacing(20);
    auto* label = new QLabel(text);
    label->setMinimumWidth(500);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel{color: rgb(68,76,87); font-size: 16px;}"));
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addSpacer(0, 0);
    box->addSpacer(0, 0);
    // Null is allowed for a caller that won't change the text later, as the dialog below does.
    if (textLabel)
        *textLabel = label;
    return box;
}

CTranscodeQuestion::CTranscodeQuestion(bool songsAmong, QWidget* parent)
    : CBlockDevOfflinePopWin(parent), m_transcode(new CSyncButton(QObject::tr("Transcode"), this)),
      m_skip(new CSyncButton(QObject::tr("Skip"), this))
{
    setTitle(productDisplayName());
    setMinimumWidth(kQuestionMinWidth);
    // At the minimum width the side margins leave at most 640 - 2 * 20 = 600 for the question, of
    // which its text claims 500.
    contentLayout->setContentsMargins(20, 20, 20, 20);
    contentLayout->setSpacing(10);
    contentLayout->addLayout(transcodeQuestionLayout(transcodeQuestionText(songsAmong), nullptr), 1);

    auto* buttons = new CHBox;
    buttons->setSpacing(20);
    buttons->addSpacer(0, 0);
    // The order in this list is the order on screen: Transcode, then Skip.
    for (CSyncButton* button : {m_transcode, m_skip}) {
        button->setFixedHeight(40);
        button->setMinimumWidth(120);
        buttons->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_transcode->setObjectName(QStringLiteral("TranscodeButton"));
    m_skip->setObjectName(QStringLiteral("SkipButton"));
    m_transcode->setStylePreset(false);
    m_skip->setStylePreset(true);
    contentLayout->addLayout(buttons);
    // Return and Enter answer with the default, Esc rejects: Skip.
    m_transcode->setDefault(true);
    m_transcode->setFocus();
    connect(m_transcode, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_skip, &QPushButton::clicked, this, &QDialog::reject);
}
