/*
 * Shows a contact in a form, gathers the user's changes in the widgets and in lists of removed
 * ids, and writes them to the device only on save. The constructor builds the widgets before it
 * loads, since loading fills them and their change signals lead to canSave(). Pictures are decoded
 * on a worker and return through a callback; m_portraitChanged keeps a late stored picture from
 * covering a newer choice. During a save, CSaveExec asks the dialog for its fields through
 * blocking signals, so widgets are read on the dialog's own thread. The create dialog first makes
 * an empty contact, then runs the same save on it.
 */
#include "editors/ContactDialogs.h"

#include "core/files/DefaultDirDialog.h"
#include "core/files/OutsideFile.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/AsyncExec.h"
#include "core/tasks/SyncExec.h"
#include "core/text/DisplayText.h"
#include "core/usage/StatProbeApi.h"
#include "editors/ContactRows.h"
#include "editors/EditorButtons.h"
#include "editors/RecordAccess.h"
#include "widgets/Box.h"
#include "widgets/ClickLabels.h"
#include "widgets/Edits.h"
#include "widgets/IconButton.h"
#include "widgets/SyncButton.h"

#include "PictureLimits.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <tuple>

namespace {

const QString kDefaultPortrait = QStringLiteral("../res/tableList/contact_addphoto.png");

// Built at each call and not kept as a global, because a QPixmap needs the application object to
// exist first.
QPixmap defaultPortrait()
{
    return QPixmap(resPath(kDefaultPortrait));
}

// The normal picture fills the first two of the four places, so callers name only three files.
QIcon stateIcon(const QString& normal, const QString& active, const QString& selected)
{
    return makeStateIcon({resPath(normal), resPath(normal), resPath(active), resPath(selected)});
}

CIconButton* makeIconButton(const QIcon& icon, QWidget* parent)
{
    auto* button = new CIconButton(parent);
    button->setIcon(icon);
    button->setFixedSize(20, 20);
    return button;
}

// The name fields take the header's room beside the labels, at least this.
constexpr int MinNameFieldWidth = 100;
// The white the editor keeps at its left and right sides, as the other editors do.
constexpr int SideMargin = 20;
// What the scroll bar of the rows takes at the dialog's right side: the
// style sheet's 8 pixels and 2 apart.
constexpr int ScrollBarRoom = 10;

// Largest picture file taken from the PC for a portrait.
constexpr qint64 MaxPortraitFileBytes = 64 << 20;

// Whether the reader's picture may be decoded: its size, from the header,
// is known and within MaxDecodedPicturePixels.
bool decodable(QImageReader& reader)
{
    const QSize size = reader.size();
    // isValid() also accepts a width or height of 0, hence the extra tests; readScaled() divides
    // by the width. The product is formed in 64 bits: 70000 x 70000 is 4,900,000,000, more than an
    // int holds.
    return size.isValid() && size.width() > 0 && size.height() > 0
           && static_cast<long long>(size.width()) * size.height() <= MaxDecodedPicturePixels;
}

// The picture read by reader, scaled to the portrait's width.
QImage readScaled(QImageReader& reader)
{
    if (!decodable(reader))
        return QImage();
    const QSize size = reader.size();
    // The height follows the picture's proportions: 400 x 300 becomes 72 wide and 300 * 72 / 400 =
    // 54 high. The fraction is cut off, so a very flat picture of 10000 x 100 comes to 0.72, thus
    // 0, and is refused below.
    const int height = static_cast<int>(size.height() * double(ContactDetailDialog::PortraitSize) / size.width());
    if (height <= 0)
        return QImage();
    reader.setScaledSize(QSize(ContactDetailDialog::PortraitSize, height));
    return reader.read();
}

// Decodes a portrait on a worker: a picture file chosen on the PC, or the
// bytes stored with the contact.
class CPortraitExec : public CBaseExecClass
{
public:
    // The status is 0 even when decoding failed; the callbacks recognise a failure by the null
    // image().
    quint64 loadFile(QString path)
    {
        m_image = loadHeadPixImage(path);
        return 0;
    }
    quint64 readStored(QByteArray bytes)
    {
        m_image = readStoredPortrait(bytes);
        return 0;
    }
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
};

} // namespace

// Tries the bytes twice, first with the format the file name suggests, then by content. The file
// is read only once, and both attempts go through readScaled(), so the pixel limit holds for each.
QImage loadHeadPixImage(const QString& path)
{
    QByteArray bytes;
    if (!readOutsideFile(path, bytes, MaxPortraitFileBytes))
        return QImage();
    QBuffer byName(&bytes);
    // The suffix is lowered to match Qt's format names: "photo.JPG" gives "jpg".
    QImageReader named(&byName, QFileInfo(path).suffix().toLower().toUtf8());
    QImage image = readScaled(named);
    if (image.isNull()) {
        // A file whose name does not tell its format: decided by its content.
        QBuffer byContent(&bytes);
        // A second buffer starts at the first byte again, wherever the first reader stopped.
        QImageReader content(&byContent);
        content.setDecideFormatFromContent(true);
        image = readScaled(content);
    }
    return image;
}

QImage readStoredPortrait(const QByteArray& bytes)
{
    // QBuffer wants a non-const array; this copy shares its data with bytes, so it costs little.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!decodable(reader))
        return QImage();
    // Both sides are forced to 72, unlike in readScaled(): a stored picture of 400 x 300 is
    // squeezed to 72 x 72.
    reader.setScaledSize(QSize(ContactDetailDialog::PortraitSize, ContactDetailDialog::PortraitSize));
    return reader.read();
}

// The last canSave() is needed because loaded rows are not connected to it: for a contact holding
// nothing but a phone number, Save would otherwise stay disabled from the earlier calls.
ContactDetailDialog::ContactDetailDialog(const CKvID& contact, QWidget* page)
    : CFakeDlg(contact, page), m_operation(contact)
{
    setFixedWidth(360);
    buildWidgets();
    loadBaseInfo();
    loadInfoLists();
    canSave();
}

void ContactDetailDialog::buildWidgets()
{
    // The right margin is only 20 - 10 = 10 pixels. The header, the rows and the button row each
    // add the missing 10 themselves, so that the scroll bar can stand in that strip.
    contentLayout->setContentsMargins(SideMargin, 22, SideMargin - ScrollBarRoom, 20);

    m_portrait = new ClickableQLabel(this);
    m_portrait->setFixedSize(PortraitSize, PortraitSize);
    m_portrait->setAlignment(Qt::AlignCenter);
    // The mask is cut from rect(), so the fixed size has to be set before it. Clicks outside the
    // circle do not reach the label.
    m_portrait->setMask(QRegion(m_portrait->rect(), QRegion::Ellipse));
    m_editPortrait = makeIconButton(stateIcon(QStringLiteral("../res/tableList/edit.png"),
                                              QStringLiteral("../res/tableList/edit_hover.png"),
                                              QStringLiteral("../res/tableList/edit_press.png")),
                                    this);
    m_removePortrait = makeIconButton(stateIcon(QStringLiteral("../res/tableList/delete.png"),
                                                QStringLiteral("../res/tableList/delete_hover.png"),
                                                QStringLiteral("../res/tableList/delete_press.png")),
                                      this);
    auto* portraitButtons = new CHBox;
    portraitButtons->addStretch(1);
    portraitButtons->addWidget(m_editPortrait);
    portraitButtons->addSpacing(8);
    portraitButtons->addWidget(m_removePortrait);
    portraitButtons->addStretch(1);
    auto* portraitColumn = new CVBox;
    portraitColumn->setSpacing(6);
    portraitColumn->addWidget(m_portrait);
    portraitColumn->addLayout(portraitButtons);
    portraitColumn->addStretch(1);

    auto* labels = new CVBox;
    labels->setSpacing(10);
    auto* editors = new CVBox;
    editors->setSpacing(10);
    // Takes the member pointers by reference and sets them. Labels and editors sit in two separate
    // columns and line up only because both use a height of 26 and a spacing of 10; change these
    // together.
    const auto addField = [&](QLabel*& label, CLineEdit*& editor) {
        label = new QLabel(this);
        label->setFixedHeight(26);
        labels->addWidget(label);
        editor = new CLineEdit(this);
        editor->setFixedHeight(26);
        editor->setMinimumWidth(MinNameFieldWidth);
        editors->addWidget(editor);
        connect(editor, &QLineEdit::textChanged, this, &ContactDetailDialog::textChanged);
    };
    addField(m_firstNameLabel, m_firstName);
    addField(m_lastNameLabel, m_lastName);
    addField(m_companyLabel, m_company);
    labels->addStretch(1);
    editors->addStretch(1);

    auto* header = new CHBox;
    header->addLayout(portraitColumn);
    header->addSpacing(22);
    header->addLayout(labels);
    header->addSpacing(12);
    // The fields take what the labels of the language leave them and end
    // where the rows below end beside their scroll bar.
    header->addLayout(editors, 1);
    header->addSpacing(ScrollBarRoom);
    contentLayout->addLayout(header);
    contentLayout->addSpacing(24);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QWidget { background-color: rgb(255, 255, 255) }"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As wide as the area shows it, also beside its scroll bar: nothing is
    // hidden sideways. Its rows end where the name fields end, whether the
    // scroll bar shows (it scrolls: its range is not empty) or not.
    auto* content = new QWidget;
    auto* column = new CVBox;
    content->setLayout(column);
    QScrollBar* bar = scroll->verticalScrollBar();
    // Splits the 10 pixels between bar and margin: a shown bar of 8 leaves a margin of 2, a hidden
    // one a margin of 10.
    const auto keepScrollBarRoom = [column, bar](int, int maximum) {
        const int shownBar = maximum > 0 ? bar->sizeHint().width() : 0;
        column->setContentsMargins(0, 0, std::max(ScrollBarRoom - shownBar, 0), 0);
    };
    // Called once by hand, since rangeChanged comes only when the range differs from its initial
    // one.
    keepScrollBarRoom(0, 0);
    // With the layout as context object, the connection ends when the layout is destroyed, so the
    // lambda never uses a dead column.
    connect(bar, &QScrollBar::rangeChanged, column, keepScrollBarRoom);

    const QIcon addIcon = stateIcon(QStringLiteral("../res/tableList/add_normal.png"),
                                    QStringLiteral("../res/tableList/add_active.png"),
                                    QStringLiteral("../res/tableList/add_selected.png"));
    // The rows layout starts empty and is nested in the column of content, which makes content its
    // parentWidget(); addRow() relies on that.
    const auto addSection = [&](QLabel*& label, CIconButton*& add, InfoWidgetLayout*& rows) {
        auto* sectionHeader = new CHBox;
        sectionHeader->setSpacing(5);
        label = new QLabel(content);
        add = makeIconButton(addIcon, content);
        sectionHeader->addWidget(label);
        sectionHeader->addWidget(add);
        sectionHeader->addStretch(1);
        column->addLayout(sectionHeader);
        column->addSpacing(5);
        rows = new InfoWidgetLayout;
        column->addLayout(rows);
        column->addSpacing(10);
    };
    addSection(m_phoneLabel, m_addPhone, m_phones);
    addSection(m_emailLabel, m_addEmail, m_emails);
    auto* noteHeader = new CHBox;
    m_noteLabel = new QLabel(content);
    noteHeader->addWidget(m_noteLabel);
    noteHeader->addStretch(1);
    column->addLayout(noteHeader);
    column->addSpacing(5);
    m_note = new CTextEdit(content);
    // The note is saved as plain text, so formatting from pasted text is not taken in either.
    m_note->setAcceptRichText(false);
    m_note->setFixedHeight(90);
    m_note->setStyleSheet(QStringLiteral("QTextEdit { border: 1px solid rgb(187, 187, 187); }"));
    column->addWidget(m_note);
    column->addStretch(1);
    // From here the scroll area owns content, which had no parent until now.
    scroll->setWidget(content);
    contentLayout->addWidget(scroll, 1);
    contentLayout->addSpacing(20);

    const EditorButtons buttons = makeEditorButtons(this, 90);
    std::tie(m_saveButton, m_cancelButton) = buttons;
    CHBox* buttonRow = editorButtonRow(buttons, 20);
    // The buttons end where the fields end.
    buttonRow->addSpacing(ScrollBarRoom);
    contentLayout->addLayout(buttonRow);

    connect(m_portrait, &ClickableQLabel::clicked, this, &ContactDetailDialog::selectHeadPix);
    connect(m_editPortrait, &QPushButton::clicked, this, &ContactDetailDialog::selectHeadPix);
    connect(m_removePortrait, &QPushButton::clicked, this, &ContactDetailDialog::removeHeadPix);
    connect(m_addPhone, &QPushButton::clicked, this, &ContactDetailDialog::addPhoneNumber);
    connect(m_addEmail, &QPushButton::clicked, this, &ContactDetailDialog::addEmailAddress);
    connect(m_note, &QTextEdit::textChanged, this, &ContactDetailDialog::canSave);
    // Comes last because it sets texts on the labels and buttons created above.
    retranslate();
}

void ContactDetailDialog::showPortrait(const QPixmap& picture)
{
    m_portrait->setPixmap(picture);
}

// Fills the form from the device. When the read fails, getBaseInfo() returns empty values and the
// form stays blank.
void ContactDetailDialog::loadBaseInfo()
{
    const ContactBaseInfo info = m_operation.getBaseInfo();
    // The stored picture is decoded off this thread; until then, and when it
    // is no picture or too large, the default one shows. Its bytes are kept
    // as they are.
    m_imageBytes = info.image;
    showPortrait(defaultPortrait().scaled(m_portrait->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // This QByteArray constructor copies the bytes, so the worker does not depend on info, which
    // ends with this function.
    if (info.image.size() > 0)
        m_readingStoredPicture = DO_EXEC_ASYNC(
            this, std::make_unique<CPortraitExec>(), &CPortraitExec::readStored,
            [this](CPortraitExec& exec, quint64) { storedPortraitRead(exec.image()); },
            QByteArray(reinterpret_cast<const char*>(info.image.data()), static_cast<int>(info.image.size())));
    // Setting a text emits textChanged and so runs hasContent(), which also looks at m_imageBytes;
    // those bytes are therefore stored before this point.
    m_firstName->setText(toQString(info.firstName));
    m_lastName->setText(toQString(info.lastName));
    m_company->setText(toQString(info.company));
    m_note->setPlainText(toQString(info.notes));
}

void ContactDetailDialog::loadInfoLists()
{
    for (const Info& row : m_operation.getPhoneNumberList())
        addRow(m_phones, row, true);
    for (const Info& row : m_operation.getEmailAddressList())
        addRow(m_emails, row, true);
}

InfoWidget* ContactDetailDialog::addRow(InfoWidgetLayout* rows, const Info& info, bool loaded)
{
    // Phone and e-mail rows lie on the same content widget, so the parent of m_phones serves for
    // both. That parent owns the row.
    auto* row = new InfoWidget(info, m_phones->parentWidget());
    connect(row, &InfoWidget::removeThisWidget, this,
            rows == m_phones ? &ContactDetailDialog::removePhoneNumber : &ContactDetailDialog::removeEmailAddress);
    // Rows read from the device do not re-evaluate Save; added ones do.
    if (!loaded)
        connect(row, &InfoWidget::changeText, this, &ContactDetailDialog::canSave);
    rows->addInfoWidget(row);
    return row;
}

void ContactDetailDialog::addPhoneNumber()
{
    // The default Info carries no id. That marks the row as new, and setInfoList() creates a child
    // for it instead of writing to a stored one.
    addRow(m_phones, Info(), false);
}

void ContactDetailDialog::addEmailAddress()
{
    addRow(m_emails, Info(), false);
}

// Works only as the reaction to a row's signal, because it finds the row through sender(); called
// directly, it does nothing. The device is not touched here: ids are collected and deleted during
// the save, so cancelling keeps the rows.
void ContactDetailDialog::removeRow(InfoWidgetLayout* rows, std::list<CKvID>& removedIds)
{
    auto* row = qobject_cast<InfoWidget*>(sender());
    if (!row)
        return;
    const Info info = row->info();
    // A row added in the dialog has no id yet, so there is nothing to delete on the device when it
    // goes.
    if (!info.id.isNull())
        removedIds.push_back(info.id);
    rows->removeInfoWidget(row);
    row->hide();
    // The row is still emitting the signal that led here, so deleting it at once would destroy an
    // object in use. It is hidden now and deleted when control is back in the event loop.
    row->deleteLater();
    canSave();
}

void ContactDetailDialog::removePhoneNumber()
{
    removeRow(m_phones, m_removedPhoneIds);
}

void ContactDetailDialog::removeEmailAddress()
{
    removeRow(m_emails, m_removedEmailIds);
}

void ContactDetailDialog::selectHeadPix()
{
    CDefaultDirDialog& dialogs = CDefaultDirDialog::instance();
    dialogs.setDirKind(2);
    const QString path = dialogs.getOpenFileName(this, QObject::tr("Select a head portrait"), QString(),
                                                 QObject::tr("Images (*.png *.jpg)"));
    // A second choice is dropped while a picture is loading. The disabled portrait alone would not
    // prevent it, since the edit button leads here too. This also keeps m_picturePath matched to
    // the picture being decoded.
    if (path.isEmpty() || m_loadingPicture)
        return;
    m_portrait->setEnabled(false);
    m_picturePath = path;
    m_loadingPicture = DO_EXEC_ASYNC(
        this, std::make_unique<CPortraitExec>(), &CPortraitExec::loadFile,
        [this](CPortraitExec& exec, quint64) { headPixScaleEnd(exec.image()); }, path);
    // Makes the portrait clickable again when no load was started; otherwise headPixScaleEnd()
    // does it.
    m_portrait->setEnabled(!m_loadingPicture);
}

// Saves the scaled picture, not the chosen file: a 400 x 300 "photo.JPG" is stored as a 72 x 54
// picture encoded as "jpg". The bytes, the flag and the shown picture change together, and only
// after encoding succeeded.
void ContactDetailDialog::headPixScaleEnd(const QImage& image)
{
    m_loadingPicture = false;
    m_portrait->setEnabled(true);
    // A picture that cannot be read changes neither the portrait nor what is saved.
    if (!image.isNull()) {
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        // A name without a known picture suffix is saved as PNG.
        QByteArray format = QFileInfo(m_picturePath).suffix().toLower().toUtf8();
        if (!QImageWriter::supportedImageFormats().contains(format))
            format = "png";
        if (image.save(&buffer, format.constData()) && !encoded.isEmpty()) {
            m_imageBytes = CKvID(encoded.constData(), static_cast<uint32_t>(encoded.size()));
            m_portraitChanged = true;
            showPortrait(QPixmap::fromImage(image));
        }
    }
    canSave();
}

// Changes only what is shown. m_imageBytes keeps the original bytes, so saving without a new
// choice writes the stored picture back unscaled, even one that could not be decoded.
void ContactDetailDialog::storedPortraitRead(const QImage& image)
{
    m_readingStoredPicture = false;
    // A picture chosen or removed meanwhile stays.
    if (!image.isNull() && !m_portraitChanged)
        showPortrait(QPixmap::fromImage(image));
}

void ContactDetailDialog::removeHeadPix()
{
    // Set so that a decode of the stored picture still running cannot bring it back on screen.
    m_portraitChanged = true;
    showPortrait(defaultPortrait());
    // Empty bytes are what the save then writes as the picture.
    m_imageBytes = CKvID();
}

void ContactDetailDialog::textChanged(const QString&)
{
    canSave();
}

// Text made only of spaces counts as empty, while picture bytes count whether or not they could be
// decoded.
bool ContactDetailDialog::hasContent() const
{
    return m_imageBytes.size() > 0 || !m_firstName->text().trimmed().isEmpty()
           || !m_lastName->text().trimmed().isEmpty() || !m_company->text().trimmed().isEmpty()
           || !m_emails->isAllEmpty() || !m_phones->isAllEmpty() || !m_note->toPlainText().trimmed().isEmpty();
}

void ContactDetailDialog::canSave()
{
    m_saveButton->setEnabled(hasContent());
}

// Runs on the dialog's thread while the worker waits in CSaveExec::ask(), which is why it may fill
// the worker's own object through the pointer.
void ContactDetailDialog::onGetBaseInfo(ContactBaseInfo* info)
{
    // Declared first so that it is destroyed last: the exec is handed back only after the answer
    // is fully written.
    const CSaveExec::AnswerScope answering(sender());
    if (!info)
        return;
    info->image = m_imageBytes;
    info->firstName = toStdWString(m_firstName->text());
    info->lastName = toStdWString(m_lastName->text());
    info->company = toStdWString(m_company->text());
    info->notes = toStdWString(m_note->toPlainText());
}

void ContactDetailDialog::onGetPhoneNumberList(std::list<Info>& rows)
{
    const CSaveExec::AnswerScope answering(sender());
    rows = m_phones->infoList();
}

void ContactDetailDialog::onGetEmailAddressList(std::list<Info>& rows)
{
    const CSaveExec::AnswerScope answering(sender());
    rows = m_emails->infoList();
}

// The blocking connections stop the worker until the slot here has returned. Such a signal
// deadlocks when sender and receiver share a thread, so CSaveExec::save() must run off the
// dialog's thread. The connections are made before the exec is moved into the task.
quint64 ContactDetailDialog::runSave(const CContactOperation& contact)
{
    auto exec = std::make_unique<CSaveExec>();
    connect(exec.get(), &CSaveExec::sigGetBaseInfo, this, &ContactDetailDialog::onGetBaseInfo,
            Qt::BlockingQueuedConnection);
    connect(exec.get(), &CSaveExec::sigGetPhoneNumberList, this, &ContactDetailDialog::onGetPhoneNumberList,
            Qt::BlockingQueuedConnection);
    connect(exec.get(), &CSaveExec::sigGetEmailAddressList, this, &ContactDetailDialog::onGetEmailAddressList,
            Qt::BlockingQueuedConnection);
    return DO_EXEC(m_saveButton->syncUI(), this, std::move(exec), &CSaveExec::save, contact, m_removedPhoneIds,
                   m_removedEmailIds);
}

void ContactDetailDialog::finishSave(quint64 status)
{
    // Only the low 32 bits decide: 0 there gives 1, anything else gives 0.
    done(static_cast<quint32>(status) == 0 ? 1 : 0);
}

void ContactDetailDialog::save()
{
    writeUsageAction(L"my_device_secondary", L"edit", 4);
    m_cancelButton->setEnabled(false);
    // The form is asked for its values in three separate steps during the save; with input
    // disabled, the user cannot change it between them.
    setEnabled(false);
    // The dialog may be destroyed while runSave() runs, so the guard is taken before it and no
    // member may be used afterwards until it has been checked.
    const LifeGuard alive = lifeGuard();
    const quint64 status = runSave(m_operation);
    if (alive)
        finishSave(status);
}

void ContactDetailDialog::retranslate()
{
    m_firstNameLabel->setText(QObject::tr("First Name"));
    m_companyLabel->setText(QObject::tr("Company"));
    m_lastNameLabel->setText(QObject::tr("Last Name"));
    m_editPortrait->setToolTip(QObject::tr("Edit"));
    m_removePortrait->setToolTip(QObject::tr("Remove"));
    m_phoneLabel->setText(QObject::tr("Phone Number"));
    m_emailLabel->setText(QObject::tr("Email"));
    m_noteLabel->setText(QObject::tr("Note"));
    m_saveButton->setText(saveButtonText());
    m_cancelButton->setText(QObject::tr("Cancel"));
}

QString ContactDetailDialog::saveButtonText() const
{
    return QObject::tr("Save");
}

// While the base constructor runs, virtual calls reach only the base class, so its retranslate()
// picks the base's button text.
ContactCreateDialog::ContactCreateDialog(const CKvID& parent, QWidget* page)
    : ContactDetailDialog(CKvID(), page), m_parent(parent)
{
    retranslate(); // the button reads "Create" from the start
}

// The shared save needs an existing contact to write to. One with empty fields is therefore
// created first, and runSave() then fills it like any stored contact.
void ContactCreateDialog::save()
{
    DevBridgeStatus created = 0;
    const CKvID newId = CContactOperation::create(m_parent, nullptr, &created);
    // A contact that was not created is not saved: nothing is written onto the category.
    if (created != 0) {
        finishSave(created);
        return;
    }
    setEnabled(false);
    const LifeGuard alive = lifeGuard();
    // m_operation was built with an empty id, so the save gets its own operation with the full id,
    // parent plus new child.
    const quint64 status = runSave(CContactOperation(m_parent + newId));
    if (alive)
        finishSave(status);
}

QString ContactCreateDialog::saveButtonText() const
{
    return QObject::tr("Create");
}
