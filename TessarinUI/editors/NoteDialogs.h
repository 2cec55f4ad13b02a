#pragma once

// The note editors: NoteDetailDialog changes the text of one note of a
// device, NoteCreateDialog writes a new note into a notes category. Both
// show the note as plain text and save through a work object on a worker
// thread; exec() answers 1 when the note was saved, else 0.

#include "core/tasks/BaseExec.h"
#include "widgets/FakeDlg.h"

#include <QObject>

#include <string>

class CPushButton;
class CSyncButton;
class QLabel;
class QPlainTextEdit;

struct NoteInfo
{
    CKvID id; // empty for a new note
    std::wstring content; // the body
};

// The subject of a new note: its first non-blank line, whole and trimmed.
std::wstring noteSubject(const std::wstring& text);

// Writes the body of an existing note and commits it.
class CNoteDetailSave : public QObject, public CBaseExecClass
{
    Q_OBJECT
public:
    quint64 save(NoteInfo info);
};

// Creates a note with its subject and body in a notes category and commits it.
class CNoteCreateSave : public QObject, public CBaseExecClass
{
    Q_OBJECT
public:
    quint64 create(CKvID category, NoteInfo info);
};

class NoteDetailDialog : public CFakeDlg
{
    Q_OBJECT
public:
    NoteDetailDialog(const CKvID& note, QWidget* page);

    QPlainTextEdit* editor() const { return m_editor; }
    CSyncButton* saveButton() const { return m_saveButton; }
    CPushButton* cancelButton() const { return m_cancelButton; }

public slots:
    // The primary button follows whether the text holds more than blanks.
    void canSave();
    void save() override;

protected:
    void retranslate() override;
    virtual QString buttonText() const;
    // Locks the editor and the primary button, runs the save, ends the dialog.
    template <typename Exec, typename Fn, typename... Args>
    void runSave(std::unique_ptr<Exec> exec, Fn fn, Args&&... args);

private:
    void buildWidgets();
    void loadNote();

    QLabel* m_title = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    CSyncButton* m_saveButton = nullptr;
    CPushButton* m_cancelButton = nullptr;
};

class NoteCreateDialog : public NoteDetailDialog
{
    Q_OBJECT
public:
    // category: the notes category the note is created in.
    NoteCreateDialog(const CKvID& category, QWidget* page);

public slots:
    void save() override;

protected:
    QString buttonText() const override;

private:
    CKvID m_category;
};
