/*
 * Two dialogs that edit or create a bookmark or folder on a device, and the two work objects that
 * write it. Each text change runs canSave, which enables the save button by checkValid. save()
 * packs the fields into a BookmarkInfo and passes it through DO_EXEC to CBookmarkDetailSave or
 * CBookmarkCreateSave, which write the attributes and commit them. The returned status decides
 * whether the dialog ends with 1 or 0. Kind 1 stands for a bookmark with a URL; other kinds carry
 * a name only.
 */
#include "editors/BookmarkDialogs.h"

#include "core/device/DeviceGateway.h"

#include "core/tasks/SyncExec.h"
#include "core/text/DisplayText.h"
#include "core/usage/StatProbeApi.h"
#include "editors/EditorButtons.h"
#include "editors/RecordAccess.h"
#include "widgets/Box.h"
#include "widgets/Edits.h"
#include "widgets/RadioButton.h"
#include "widgets/SyncButton.h"

#include <QLabel>

#include <tuple>

namespace {

const QString kLabelStyle = QStringLiteral("QLabel{color: rgb(151,161,173); font-size: 14px;}");

// "A_NAME", and "URL" for a bookmark, with their texts.
void bookmarkValues(const BookmarkInfo& info, std::list<std::wstring>* keys, std::list<CKvVarValue>* values)
{
    // The two lists run in parallel: the value at a position belongs to the key at the same
    // position, so they must be filled in step.
    keys->push_back(AttrKey::A_NAME);
    values->push_back(CKvVarValue(info.name));
    if (info.kind == 1) {
        keys->push_back(AttrKey::URL);
        values->push_back(CKvVarValue(info.url));
    }
}

QLabel* makeLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setStyleSheet(kLabelStyle);
    return label;
}

CTextEdit* makeTextEditor(QWidget* parent)
{
    auto* editor = new CTextEdit(parent);
    // Pasted formatting is dropped, since only plain text is saved.
    editor->setAcceptRichText(false);
    editor->setFixedHeight(116);
    return editor;
}

bool holdsText(const QString& text)
{
    // Text of blanks alone counts as empty. The trimming serves this test only; save() stores the
    // text as typed.
    return !text.trimmed().isEmpty();
}

} // namespace

quint64 CBookmarkDetailSave::save(BookmarkInfo info)
{
    std::list<std::wstring> keys;
    std::list<CKvVarValue> values;
    bookmarkValues(info, &keys, &values);
    CSaveSteps steps;
    // The commit runs even when setting the attributes failed; both statuses go into steps, whose
    // result is the one the dialog sees.
    steps.note(gateway::setAttributes(info.id, keys, values));
    steps.note(gateway::commit(info.id));
    return steps.result();
}

quint64 CBookmarkCreateSave::create(CKvID parent, BookmarkInfo info)
{
    std::list<std::wstring> keys;
    std::list<CKvVarValue> values;
    bookmarkValues(info, &keys, &values);
    CKvID newId;
    // Without a new item there is nothing to commit: the parent stays as it was.
    if (const DevBridgeStatus created = gateway::createChild(parent, ObjectKind::Any, &newId, keys, values))
        return created;
    // A success without an id is reported as a failure of its own, because there is no item to
    // commit.
    if (newId.isNull())
        return StatusNoNewItem;
    CSaveSteps steps;
    // The id to commit is built from the parent and the new item together.
    steps.note(gateway::commit(parent + newId));
    return steps.result();
}

BookmarkDetailDialog::BookmarkDetailDialog(int kind, const CKvID& item, QWidget* page)
    : CFakeDlg(item, page), m_kind(kind)
{
    // The order matters: loadInfo fills the editors and canSave uses the button, and both are made
    // by buildWidgets. The last call sets the button when loadInfo returned early and no text
    // changed.
    buildWidgets();
    loadInfo();
    canSave();
}

void BookmarkDetailDialog::buildWidgets()
{
    contentLayout->setContentsMargins(20, 30, 20, 16);
    m_nameLabel = makeLabel(this);
    m_nameEdit = makeTextEditor(this);
    auto* nameBox = new CVBox;
    nameBox->addWidget(m_nameLabel);
    nameBox->addWidget(m_nameEdit);
    // Only kind 1 gets a URL label and editor. Code that uses them must test the kind or the
    // pointer first, as the rest of this class does.
    if (m_kind == 1) {
        m_urlLabel = makeLabel(this);
        m_urlEdit = makeTextEditor(this);
        auto* fields = new CVBox;
        fields->addLayout(nameBox);
        fields->addSpacer(1, 28);
        fields->addWidget(m_urlLabel);
        fields->addWidget(m_urlEdit);
        contentLayout->addLayout(fields);
    } else {
        contentLayout->addStretch(1);
        contentLayout->addLayout(nameBox);
        contentLayout->addStretch(1);
    }
    contentLayout->addStretch(1);

    const EditorButtons buttons = makeEditorButtons(this, 80);
    std::tie(m_saveButton, m_cancelButton) = buttons;
    contentLayout->addLayout(editorButtonRow(buttons, 12));

    connect(m_nameEdit, &QTextEdit::textChanged, this, &BookmarkDetailDialog::canSave);
    if (m_urlEdit)
        connect(m_urlEdit, &QTextEdit::textChanged, this, &BookmarkDetailDialog::canSave);
    retranslate();
}

void BookmarkDetailDialog::loadInfo()
{
    CRecordValues values;
    // When the name cannot be read the fields stay blank, and Save stays disabled until something
    // is typed.
    if (readRecord(getID(), {AttrKey::A_NAME}, &values) != 0 || values.size() == 0)
        return;
    m_nameEdit->setPlainText(toQString(values.text(0)));
    // The URL is a separate read, so an item whose URL cannot be read still shows its name.
    if (m_kind == 1 && readRecord(getID(), {AttrKey::URL}, &values) == 0)
        m_urlEdit->setPlainText(toQString(values.text(0)));
}

bool BookmarkDetailDialog::checkValid()
{
    // One filled field is enough: a bookmark with a blank name and a URL can be saved, while a
    // folder needs its name.
    return holdsText(m_nameEdit->toPlainText()) || (m_urlEdit && holdsText(m_urlEdit->toPlainText()));
}

void BookmarkDetailDialog::canSave()
{
    m_saveButton->setEnabled(checkValid());
}

void BookmarkDetailDialog::save()
{
    writeUsageAction(L"my_device_secondary", L"edit", 83);
    m_cancelButton->setEnabled(false);
    // Blocks further input while the save runs. Nothing enables the dialog again, because success
    // and failure both end in done().
    setEnabled(false);
    BookmarkInfo info;
    info.id = getID();
    info.kind = m_kind;
    info.name = toStdWString(m_nameEdit->toPlainText());
    if (m_urlEdit)
        info.url = toStdWString(m_urlEdit->toPlainText());
    // Taken before DO_EXEC because the dialog may be destroyed by the time it returns. After that
    // call no member may be touched unless alive holds.
    const LifeGuard alive = lifeGuard();
    const quint64 status = DO_EXEC(m_saveButton->syncUI(), this, std::make_unique<CBookmarkDetailSave>(),
                                   &CBookmarkDetailSave::save, info);
    // Only the low 32 bits of the result are judged: 0 ends the dialog with 1, a status such as 5
    // ends it with 0.
    if (alive)
        done(static_cast<quint32>(status) == 0 ? 1 : 0);
}

void BookmarkDetailDialog::retranslate()
{
    m_nameLabel->setText(QObject::tr("Name"));
    if (m_urlLabel)
        m_urlLabel->setText(QObject::tr("URL"));
    m_saveButton->setText(saveButtonText());
    m_cancelButton->setText(QObject::tr("Cancel"));
}

QString BookmarkDetailDialog::saveButtonText() const
{
    return QObject::tr("Save");
}

BookmarkCreateDialog::BookmarkCreateDialog(const CKvID& parent, QWidget* page) : CFakeDlg(parent, page)
{
    buildWidgets();
    // Connected before the clicked signal is emitted below, which relies on displayCreateFolder
    // being attached.
    connect(m_folderRadio, &QAbstractButton::clicked, this, &BookmarkCreateDialog::displayCreateFolder);
    connect(m_bookmarkRadio, &QAbstractButton::clicked, this, &BookmarkCreateDialog::displayCreateBookmark);
    connect(m_titleEdit, &QLineEdit::textChanged, this, &BookmarkCreateDialog::textChanged);
    connect(m_urlEdit, &QLineEdit::textChanged, this, &BookmarkCreateDialog::textChanged);
    // Opens in folder mode: no URL row, an empty title, Create disabled.
    emit m_folderRadio->clicked(false);
    // setChecked sends toggled but not clicked, so this line alone would not run
    // displayCreateFolder; the emit before it does.
    m_folderRadio->setChecked(true);
    // Clearing fields that are already empty sends no textChanged, so the first state of Create
    // has to be set here.
    canSave();
}

void BookmarkCreateDialog::buildWidgets()
{
    contentLayout->setContentsMargins(20, 24, 20, 20);
    // The fields share one width and are right-aligned, so their left edges line up too, however
    // long the translated labels are.
    constexpr int fieldWidth = 276;
    m_typeLabel = new QLabel(this);
    m_titleLabel = new QLabel(this);
    m_urlLabel = new QLabel(this);
    m_folderRadio = new CustomRadioBtn(QString(), this);
    m_bookmarkRadio = new CustomRadioBtn(QString(), this);
    m_titleEdit = new CLineEdit(this);
    m_urlEdit = new CLineEdit(this);

    auto* types = new QWidget(this);
    auto* typeRow = new CHBox;
    typeRow->addWidget(m_folderRadio);
    typeRow->addSpacing(54);
    typeRow->addWidget(m_bookmarkRadio);
    typeRow->addStretch(1);
    types->setLayout(typeRow);
    types->setFixedWidth(fieldWidth);
    // The height is the sum of both hints although the buttons stand side by side: two hints of 18
    // give a row of 36.
    types->setFixedHeight(m_folderRadio->sizeHint().height() + m_bookmarkRadio->sizeHint().height());
    m_titleEdit->setFixedWidth(fieldWidth);
    m_urlEdit->setFixedWidth(fieldWidth);

    const auto addRow = [this](QLabel* label, QWidget* field) {
        auto* row = new CHBox;
        row->addWidget(label);
        row->addStretch(1);
        row->addWidget(field, 0, Qt::AlignRight);
        contentLayout->addLayout(row);
    };
    addRow(m_typeLabel, types);
    contentLayout->addSpacing(20);
    addRow(m_titleLabel, m_titleEdit);
    contentLayout->addSpacing(20);
    addRow(m_urlLabel, m_urlEdit);
    contentLayout->addSpacer(1, 10);

    auto* buttons = new CHBox;
    buttons->setSpacing(20);
    buttons->addStretch(1);
    std::tie(m_createButton, m_cancelButton) = makeEditorButtons(this, 90);
    buttons->addWidget(m_createButton);
    buttons->addSpacing(20);
    buttons->addWidget(m_cancelButton);
    contentLayout->addLayout(buttons);
    retranslate();
}

// Runs on each click, also on the type already chosen, so typed text is cleared then as well.
// Clearing a filled field sends textChanged, which disables Create again.
void BookmarkCreateDialog::displayCreateFolder()
{
    m_urlLabel->hide();
    m_urlEdit->hide();
    m_urlEdit->clear();
    m_titleEdit->clear();
}

void BookmarkCreateDialog::displayCreateBookmark()
{
    m_urlLabel->show();
    m_urlEdit->show();
    m_urlEdit->clear();
    m_titleEdit->clear();
}

bool BookmarkCreateDialog::checkValid()
{
    // The URL counts only in bookmark mode, where its field is shown; there it is enough without a
    // title.
    return holdsText(m_titleEdit->text()) || (m_bookmarkRadio->isChecked() && holdsText(m_urlEdit->text()));
}

void BookmarkCreateDialog::canSave()
{
    m_createButton->setEnabled(checkValid());
}

void BookmarkCreateDialog::textChanged(const QString&)
{
    canSave();
}

void BookmarkCreateDialog::save()
{
    m_cancelButton->setEnabled(false);
    setEnabled(false);
    BookmarkInfo info;
    // For a folder, kind and url keep the defaults of BookmarkInfo and the URL field is not read.
    if (m_bookmarkRadio->isChecked()) {
        info.kind = 1;
        info.url = toStdWString(m_urlEdit->text());
    }
    info.name = toStdWString(m_titleEdit->text());
    // As in the detail dialog, the guard must exist before the call. getID() passed below is the
    // parent that will hold the new item, not an item being edited.
    const LifeGuard alive = lifeGuard();
    const quint64 status = DO_EXEC(m_createButton->syncUI(), this, std::make_unique<CBookmarkCreateSave>(),
                                   &CBookmarkCreateSave::create, getID(), info);
    if (alive)
        done(static_cast<quint32>(status) == 0 ? 1 : 0);
}

// buildWidgets calls this for the first texts too, since the labels and radio buttons are created
// empty; all of them must exist by then.
void BookmarkCreateDialog::retranslate()
{
    m_typeLabel->setText(QObject::tr("Type"));
    m_titleLabel->setText(QObject::tr("Title"));
    m_createButton->setText(saveButtonText());
    m_cancelButton->setText(QObject::tr("Cancel"));
    m_urlLabel->setText(QObject::tr("URL"));
    m_bookmarkRadio->setText(QObject::tr("Bookmark"));
    m_folderRadio->setText(QObject::tr("Folder"));
}

QString BookmarkCreateDialog::saveButtonText() const
{
    return QObject::tr("Create");
}
