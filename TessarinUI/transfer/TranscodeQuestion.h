#pragma once

// The question an import asks before it converts the files the device
// cannot play (songs to MP3, videos to MP4): Transcode, or Skip and leave
// them out. The transfer windows show it as a page of their own; the
// 1-Click Transfer as a dialog. Both show the same picture and text.

#include "widgets/PopupWindow.h"

class CSyncButton;
class QLabel;
class QLayout;

// The question's text: it names files when songs are among them, else
// videos. The video text ends "skipping)" where the page is built and
// "skipping.)" where it is translated again.
QString transcodeQuestionText(bool songsAmong, bool retranslated = false);

// The picture above the information icon and the text; *textLabel is the label of the text.
QLayout* transcodeQuestionLayout(const QString& text, QLabel** textLabel);

// The question as a dialog: exec() answers 1 for Transcode (also Return or
// Enter), 0 for Skip (also Esc), -1 for the title bar's close button.
class CTranscodeQuestion : public CBlockDevOfflinePopWin
{
    Q_OBJECT

public:
    CTranscodeQuestion(bool songsAmong, QWidget* parent);

    CSyncButton* transcodeButton() const { return m_transcode; }
    CSyncButton* skipButton() const { return m_skip; }

private:
    CSyncButton* m_transcode;
    CSyncButton* m_skip;
};
