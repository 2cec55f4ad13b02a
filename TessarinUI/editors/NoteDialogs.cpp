/*
 * Edits the text of a note or creates a new one, both on the same dialog class. The dialog reads
 * the text from its editor, runSave() passes it to a save object through DO_EXEC, and the returned
 * status becomes the dialog's result, 1 or 0. NoteCreateDialog swaps the target, the save object
 * and the primary button's text.
 */
#include "editors/NoteDialogs.h"

#include "core/device/DeviceGateway.h"

#include "core/tasks/SyncExec.h"
#include "core/text/DisplayText.h"
#include "core/text/NoteText.h"
#include "core/usage/StatProbeApi.h"
#include "editors/EditorButtons.h"
#include "editors/RecordAccess.h"
#include "widgets/Box.h"
#include "widgets/SyncButton.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <tuple>

std::wstring noteSubject(const std::wstring& text)
{
    const QString trimmed = toQString(text).trimmed();
    // Without a line break indexOf() gives -1, for which left() returns the whole text. A text of
    // "Milk ", a line break and "Eggs" is cut at 5 and trimmed to "Milk".
    return toStdWString(trimmed.left(trimmed.indexOf(QLatin1Char('\n'))).trimmed());
}

quint64 CNoteDetailSave::save(NoteInfo info)
{
    CSaveSteps steps;
    steps.note(gateway::setAttributes(info.id, {AttrKey::CONTENT}, {CKvVarValue(info.content)}));
    // The commit runs even when the write failed; both statuses go into steps.
    steps.note(gateway::commit(info.id));
    return steps.result();
}

quint64 CNoteCreateSave::create(CKvID category, NoteInfo info)
{
    CKvID newId;
    const DevBridgeStatus created = gateway::createChild(
        category, ObjectKind::Any, &newId, {AttrKey::SUBJECT, AttrKey::CONTENT},
        {CKvVarValue(noteSubject(info.content)), CKvVarValue(info.content)});
    // Without a new note there is nothing to commit: the category stays as it was.
    if (created != 0)
        return created;
    // A creation that reports success but gives no id counts as failed too, and nothing is
    // committed.
    if (newId.isNull())
        return StatusNoNewItem;
    CSaveSteps steps;
    steps.note(gateway::commit(category));
    return steps.result();
}

NoteDetailDialog::NoteDetailDialog(const CKvID& note, QWidget* page) : CFakeDlg(note, page)
{
    buildWidgets();
    // Filled before the signal is connected, so loading does not trigger canSave(); the call at
    // the end sets the button's first state.
    loadNote();
    connect(m_editor, &QPlainTextEdit::textChanged, this, &NoteDetailDialog::canSave);
    canSave();
}

void NoteDetailDialog::buildWidgets()
{
    contentLayout->setContentsMargins(20, 30, 20, 16);
    m_title = new QLabel(this);
    m_title->setStyleSheet(QStringLiteral("QLabel { color: rgb(151,161,173); font-size: 14px; font-style: bold; }"));
    contentLayout->addWidget(m_title);

    m_editor = new QPlainTextEdit(this);
    m_editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit{border:1px solid rgb(229,229,229);margin-top:16px}"));
    contentLayout->addWidget(m_editor, 1);
    contentLayout->addSpacing(20);

    const EditorButtons buttons = makeEditorButtons(this, 80);
    std::tie(m_saveButton, m_cancelButton) = buttons;
    contentLayout->addLayout(editorButtonRow(buttons, 12));
    retranslate();
}

void NoteDetailDialog::loadNote()
{
    CRecordValues values;
    // When the read fails the editor stays empty, and canSave() then keeps the primary button
    // disabled.
    if (readRecord(getID(), {AttrKey::CONTENT}, &values) == 0)
        m_editor->setPlainText(noteHtmlToText(toQString(values.text(0))));
}

void NoteDetailDialog::canSave()
{
    m_saveButton->setEnabled(!m_editor->toPlainText().trimmed().isEmpty());
}

template <typename Exec, typename Fn, typename... Args>
void NoteDetailDialog::runSave(std::unique_ptr<Exec> exec, Fn fn, Args&&... args)
{
    m_editor->setReadOnly(true);
    m_saveButton->setEnabled(false);
    // Taken before the call, because the dialog may be gone when it returns; in that case no
    // member may be touched any more.
    const LifeGuard alive = lifeGuard();
    const quint64 status = DO_EXEC(m_saveButton->syncUI(), this, std::move(exec), fn, std::forward<Args>(args)...);
    if (!alive)
        return;
    // Only the low 32 bits decide: a status of 0x100000000 still ends with 1.
    done(static_cast<quint32>(status) == 0 ? 1 : 0);
}

void NoteDetailDialog::save()
{
    m_cancelButton->setEnabled(false);
    runSave(std::make_unique<CNoteDetailSave>(), &CNoteDetailSave::save,
            NoteInfo{getID(), toStdWString(m_editor->toPlainText())});
}

void NoteDetailDialog::retranslate()
{
    m_saveButton->setText(buttonText());
    m_cancelButton->setText(QObject::tr("Cancel"));
    m_title->setText(QObject::tr("Note"));
}

QString NoteDetailDialog::buttonText() const
{
    return QObject::tr("Save");
}

// While the base constructor runs, virtual calls reach NoteDetailDialog's own buttonText(), so the
// button first reads "Save" and has to be named again here.
NoteCreateDialog::NoteCreateDialog(const CKvID& category, QWidget* page)
    : NoteDetailDialog(CKvID(), page), m_category(category)
{
    retranslate(); // the primary button reads "Create" from the start
}

void NoteCreateDialog::save()
{
    writeUsageAction(L"my_device_secondary", L"edit", 82);
    // The new note has no id yet; create() uses only the content and puts the note under
    // m_category. Cancel is not disabled here, unlike in the base class's save().
    runSave(std::make_unique<CNoteCreateSave>(), &CNoteCreateSave::create, m_category,
            NoteInfo{CKvID(), toStdWString(editor()->toPlainText())});
}

QString NoteCreateDialog::buttonText() const
{
    return QObject::tr("Create");
}
