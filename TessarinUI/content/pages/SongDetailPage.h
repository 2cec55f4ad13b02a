#pragma once

// SongDetailPage: the songs of one playlist (or of the whole music
// category) on the music page: the thumbnail grid and the table over one
// song model, without a tool bar or status bar of its own; its counts go to
// the status bar of the music page that holds it. GUI thread only.

#include "content/pages/DetailPage.h"

class SongDetailPage : public CDetailPage
{
    Q_OBJECT

public:
    // playlist: (device, 3, key), or (device, 0) for all songs.
    SongDetailPage(const CKvID& playlist, QWidget* parent);

    void buildPages() override;
    QString noItemText() override;
    // The status bar of the enclosing music page; none outside one.
    CStatusBar* statusBar() override;

public slots:
    // The views page, or the empty notice when the playlist has no songs.
    void reShow();

protected:
    void showEvent(QShowEvent* event) override;
    QWidget* createViewsPage() override;
};
