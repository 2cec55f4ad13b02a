/*
 * Asks for a name, runs the creation and either closes or returns to editing. OK locks the input
 * and waits for the result; a taken name goes through refuseName(), which stores it so that
 * textChanged() can keep OK off while the text still matches. A device removal can end the dialog
 * during that wait, so save() checks for it before acting on the result.
 */
#include "content/pages/CreatePlaylistDialog.h"

#include "content/jobs/ItemExecs.h"
#include "core/controller/DevStateNotify.h"
#include "core/tasks/SyncExec.h"
#include "widgets/Box.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/Edits.h"
#include "widgets/SyncButton.h"

#include "ContainerName.h"

#include <QLabel>
#include <QPointer>
#include <QSpacerItem>

CreatePlaylistDialog::CreatePlaylistDialog(const CKvID& musicCategory, QWidget* parent)
    : PopupWindow(parent, {}, PopupWindowTitle::CloseButton), CIDObj(musicCategory)
{
    connectDevSignal(this, DevOffLine, SLOT(onDeviceOffline(int)), true);

    auto* row = new CHBox;
    row->setSpacing(10);
    row->addWidget(new QLabel(QObject::tr("Playlist name")), 0, Qt::AlignVCenter);
    m_name = new CLineEdit;
    m_name->setObjectName(QStringLiteral("CreatePlaylistName"));
    row->addWidget(m_name, 1, Qt::AlignVCenter);
    connect(m_name, &QLineEdit::textChanged, this, &CreatePlaylistDialog::textChanged);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("CreatePlaylistMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("QLabel#CreatePlaylistMessage{color:#e0433e;}"));
    m_message->hide();

    m_ok = new CSyncButton(QObject::tr("OK"), nullptr);
    // The name starts empty, and textChanged() runs only once it is edited.
    m_ok->setEnabled(false);
    m_ok->setMinimumWidth(90);
    m_ok->setFixedHeight(30);
    connect(m_ok, &QPushButton::clicked, this, &CreatePlaylistDialog::onSaveButtonClicked);
    auto* bottom = new CHBox;
    bottom->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Maximum));
    bottom->addWidget(m_ok);

    contentLayout->setContentsMargins(20, 32, 20, 20);
    contentLayout->addLayout(row);
    contentLayout->addSpacing(10);
    contentLayout->addWidget(m_message);
    contentLayout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Maximum, QSizePolicy::Expanding));
    contentLayout->addLayout(bottom);

    setTitle(QObject::tr("Create Playlist"));
    setFixedSize(400, 240);
}

CreatePlaylistDialog::~CreatePlaylistDialog() = default;

void CreatePlaylistDialog::textChanged(const QString& text)
{
    // Nothing counts as refused until a first refusal has stored a name.
    const bool refused = !m_refusedName.isEmpty() && widetext::sameContainerName(text, m_refusedName);
    m_message->setVisible(refused);
    // A name of blanks alone trims to nothing and keeps OK off.
    m_ok->setEnabled(!text.trimmed().isEmpty() && !refused);
}

void CreatePlaylistDialog::onSaveButtonClicked()
{
    save();
}

void CreatePlaylistDialog::save()
{
    // Events are still handled during the wait, so this stops edits and a second click from
    // starting another creation.
    m_name->setEnabled(false);
    m_ok->setEnabled(false);
    const QString name = m_name->text().trimmed();
    // Taken before the wait: the dialog may be destroyed during it, and then no member may be
    // touched.
    const auto alive = lifeGuard();
    const quint64 result = DO_EXEC(m_ok->syncUI(), this, std::make_unique<CDoCreatePlaylistExec>(),
                                   &CDoCreatePlaylistExec::run, getID(), name, m_songs);
    // A removal of the device meanwhile closed the dialog with 0 for good.
    if (!alive || m_closedForRemoval)
        return;
    if (result == StatusNameTaken)
        refuseName(name);
    else
        done(1);
}

void CreatePlaylistDialog::refuseName(const QString& name)
{
    // Stored before textChanged() runs below, which compares against it.
    m_refusedName = name;
    m_message->setText(QObject::tr("A playlist named \"%1\" already exists. Please choose another name.").arg(name));
    // Enabled first, since a disabled field cannot take the focus.
    m_name->setEnabled(true);
    m_name->setFocus();
    m_name->selectAll();
    // The text itself has not changed, so no signal would show the message; the direct call does.
    textChanged(m_name->text());
}

void CreatePlaylistDialog::onDeviceOffline(int iDev)
{
    if (iDev != getID().toInt())
        return;
    // Read before closing, and guarded because the parent may go while the dialog closes.
    const QPointer<QWidget> owner = parentWidget();
    // Tells a save() that is still waiting not to follow this 0 with done(1).
    m_closedForRemoval = true;
    done(0);
    announceDeviceDisconnect(iDev, owner);
}
