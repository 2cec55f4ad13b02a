#pragma once

// CreatePlaylistDialog: asks for the name of a new playlist and creates it
// under the music category of a device, with the given songs in it. The
// device work runs on a worker (CDoCreatePlaylistExec) while the dialog
// handles events and its OK button turns. A name that a playlist of the
// device already has is refused: the dialog stays open, says so under the
// name and keeps OK off until the name changes. exec():
//   1  the creation ran (whatever the device answered: the caller refreshes
//      and shows what the device holds);
//   0  the device was removed (also while the creation ran), or Esc;
//  -1  the title bar's close button.
// GUI thread only.

#include "core/tasks/IDObj.h"
#include "core/tasks/SyncTaskMgr.h"
#include "widgets/PopupWindow.h"

#include <list>

class CLineEdit;
class CSyncButton;
class QLabel;

class CreatePlaylistDialog : public PopupWindow, public CThreadOwerObj, public CIDObj
{
    Q_OBJECT

public:
    // musicCategory: (device, 3), the parent of the new playlist.
    CreatePlaylistDialog(const CKvID& musicCategory, QWidget* parent);
    ~CreatePlaylistDialog() override;

    void setSongs(std::list<CKvID> songs) { m_songs = std::move(songs); }
    CLineEdit* nameEdit() const { return m_name; }
    CSyncButton* okButton() const { return m_ok; }
    // Says why a name was refused; hidden while the name is not refused.
    QLabel* messageLabel() const { return m_message; }

protected slots:
    virtual void save();

private slots:
    void textChanged(const QString& text);
    void onSaveButtonClicked();
    void onDeviceOffline(int iDev);

private:
    void refuseName(const QString& name);

    CLineEdit* m_name;
    CSyncButton* m_ok;
    QLabel* m_message;
    // The name the device's playlists already have, as last typed.
    QString m_refusedName;
    std::list<CKvID> m_songs;
    bool m_closedForRemoval = false;
};
