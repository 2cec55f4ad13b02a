#pragma once

// CMediaDetailPage: the detail page of the categories whose items are files
// (songs, ringtones, audiobooks, voice memos, videos; the photo, album,
// podcast and playlist pages build on it). Its thumbnail page puts a
// "Select all" box above the grid, which follows the model's check marks
// with the status line: checked when every item is (also for none), partly
// checked when some are, unchecked when none is. Checking or unchecking it by hand checks or
// clears every item; the partial state, which only the page sets, does
// nothing. GUI thread only.

#include "content/pages/DetailPage.h"

class CCheckBox;

class CMediaDetailPage : public CDetailPage
{
    Q_OBJECT

public:
    CMediaDetailPage(const CKvID& id, QWidget* parent);

    // Clears every check mark (through "Select all"), then the base reset.
    void reset() override;
    void retranslate() override;
    // The box's state from the model's check marks.
    void updateSelectAll();
    CCheckBox* selectAllBox() const { return m_selectAll; }
    // The status line and the box.
    void showSelection() override;

protected:
    // "Select all" over a thumbnail grid.
    QWidget* createIconPage() override;

private slots:
    void onSelectAllChanged(int state);

private:
    CCheckBox* m_selectAll = nullptr;
};
