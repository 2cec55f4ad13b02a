/*
 * Describes each content list as a table of columns plus the few answers in which it departs from
 * CHeaderListModel. The constructor picks the default sort column, and setupColumns replaces the
 * contents of the vector it is handed, except in the iTunes U model, which leaves it alone. Sort,
 * size and icon answers are zero-based positions in that table, so moving a column means checking
 * the numbers in the same class. The picture list also answers by item, treating albums and the
 * new-album tile apart.
 */
#include "content/models/ListModels.h"

#include "content/models/CellValues.h"
#include "content/models/ItemRoles.h"
#include "core/controller/DataCategory.h"
#include "core/settings/ResourceFiles.h"

#include "DevBridgeNames.h"

namespace {

// A name column with the picture of its last key and a fallback icon.
HeaderColumnInfo iconName(std::list<std::wstring> keys, const char* icon)
{
    // Key order matters: callers end their list with A_ICON or IMAGE, because a key added after it
    // would be taken for the picture.
    HeaderColumnInfo info = CHeaderListModel::column(CK_ICON_NAME, QObject::tr("Name"), std::move(keys));
    info.icon = QPixmap(resPath(QLatin1String(icon)));
    return info;
}

// Takes the column by value and returns the changed copy, so a width can be given inside a brace
// list without a named variable.
HeaderColumnInfo withWidth(HeaderColumnInfo info, int width)
{
    info.width = width;
    return info;
}

bool isNewAlbumPlaceholder(const CKvID& id)
{
    // An object of another type whose id happens to end in the same segment is not taken for the
    // placeholder.
    return typeOfId(id) == DT_Album && lastSegment(id) == AlbumNewPlaceholder;
}

} // namespace

// ---- CPhotoListModel

CPhotoListModel::CPhotoListModel(QObject* parent) : CHeaderListModel(parent)
{
    setDefaultSortColumn(0);
}

Qt::ItemFlags CPhotoListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = CHeaderListModel::flags(index);
    // The type is read from the row's id, which the index gives through ItemIdRole. The flag is
    // added to the base's flags, so whatever they allow remains allowed.
    if (typeOfId(index.data(ItemIdRole).value<CKvID>()) == DT_Album)
        flags |= Qt::ItemIsEditable;
    return flags;
}

int CPhotoListModel::checkState(const CKvID& id) const
{
    // 0 is ItemUnchecked. The base is not asked about the placeholder, so no check state it may
    // hold for that id can show.
    return isNewAlbumPlaceholder(id) ? 0 : CHeaderListModel::checkState(id);
}

int CPhotoListModel::rowButtons() const
{
    return DeleteButton;
}

void CPhotoListModel::setupColumns(QVector<HeaderColumnInfo>& columns) const
{
    HeaderColumnInfo resolution = column(CK_RESOLUTION, QObject::tr("Resolution"),
                                         {AttrKey::A_WIDTH, AttrKey::A_HEIGTH});
    // Goes between the values of the two keys: a width of 4032 and a height of 3024 read as
    // 4032X3024.
    resolution.separator = L"X";
    columns = {
        iconName({AttrKey::A_NAME, AttrKey::A_ICON}, "../res/typeIcon/Photo.png"),
        column(CK_DATETIME, QObject::tr("Date"), {AttrKey::A_CTIME}),
        column(CK_SIZE, QObject::tr("Size"), {AttrKey::A_SZIE}),
        resolution,
    };
}

// ---- CAudioListModel

CAudioListModel::CAudioListModel(QObject* parent) : CHeaderListModel(parent)
{
    setDefaultSortColumn(0);
}

int CAudioListModel::rowButtons() const
{
    return DeleteButton;
}

void CAudioListModel::setupColumns(QVector<HeaderColumnInfo>& columns) const
{
    // The time column reads ATT_TRACKLENGTH, the same attribute from which CItemModel answers
    // DurationTextRole, so cell and role describe one value.
    columns = {
        iconName({AttrKey::A_NAME, AttrKey::A_ICON}, "../res/tableList/Music.png"),
        column(CK_TEXT, QObject::tr("Artist"), {AttrKey::ATT_SINGER}),
        column(CK_SIZE, QObject::tr("Size"), {AttrKey::A_SZIE}),
        column(CK_DURATION, QObject::tr("Time"), {AttrKey::ATT_TRACKLENGTH}),
    };
}

// ---- CVedioListModel

CVedioListModel::CVedioListModel(QObject* parent) : CHeaderListModel(parent)
{
    setDefaultSortColumn(0);
}

int CVedioListModel::rowButtons() const
{
    return DeleteButton;
}

void CVedioListModel::setupColumns(QVector<HeaderColumnInfo>& columns) const
{
    // Size keeps position 2, as in the picture and song tables. None of these three classes
    // overrides sizeColumn, so a column put before it needs a look at the base's answer.
    columns = {
        iconName({AttrKey::A_NAME, AttrKey::A_ICON}, "../res/typeIcon/Movie.png"),
        column(CK_DATETIME, QObject::tr("Date"), {AttrKey::A_CTIME}),
        column(CK_SIZE, QObject::tr("Size"), {AttrKey::A_SZIE}),
        column(CK_DURATION, QObject::tr("Time"), {AttrKey::ATT_TRACKLENGTH}),
    };
}

// ---- CBookListModel

CBookListModel::CBookListModel(QObject* parent) : CHeaderListModel(parent)
{
    setDefaultSortColumn(0);
}

int CBookListModel::sizeColumn() const
{
    return -1;
}

bool CBookListModel::hasIconCell(const QModelIndex&) const
{
    return false;
}

int CBookListModel::rowButtons() const
{
    return DeleteButton;
}

void CBookListModel::setupColumns(QVector<HeaderColumnInfo>& columns) const
{
    // The name is made with column() and not iconName(), so it has neither a picture key nor a
    // fallback icon, in line with hasIconCell.
    columns = {
        column(CK_TEXT, QObject::tr("Name"), {AttrKey::A_NAME}),
        column(CK_TEXT, QObject::tr("Author"), {AttrKey::ARTIST}),
        column(CK_SIZE, QObject::tr("Size"), {AttrKey::A_SZIE}),
        column(CK_TEXT, QObject::tr("Format"), {AttrKey::EXTENSION}),
    };
}

// ---- CAppListModel

CAppListModel::CAppListModel(QObject* parent) : CHeaderListModel(parent)
{
    // -1 is no position in the table, so no column is named as the default.
    setDefaultSortColumn(-1);
}

bool CAppListModel::nameCellHasIcon(const QModelIndex& index) const
{
    // Unlike CItemModel's version this does not ask the active viewer, so the name keeps its icon
    // in a list view too.
    return index.column() == 0;
}

void CAppListModel::setupColumns(QVector<HeaderColumnInfo>& columns) const
{
    // Two columns hold sizes, the documents at position 1 and the app itself at 2. sizeColumn is
    // not overridden here, so swapping them can change which one itemSize reads.
    columns = {
        iconName({AttrKey::A_NAME, AttrKey::A_ICON}, "../res/typeIcon/App.png"),
        column(CK_SIZE, QObject::tr("Document Size"), {AttrKey::ATT_APP_DOC_SIZE}),
        column(CK_SIZE, QObject::tr("App Size"), {AttrKey::ATT_APP_SOFTWARE_SIZE}),
        column(CK_TEXT, QObject::tr("Version"), {AttrKey::ATT_APP_VERSION}),
    };
}

// ---- CPodCastListModel

CPodCastListModel::CPodCastListModel(QObject* parent) : CHeaderListModel(parent)
{
    setDefaultSortColumn(-1);
}

int CPodCastListModel::sizeColumn() const
{
    // Counted from 0: name 0, album 1, artist 2, time 3, size 4. itemSize reads this cell, so a
    // column inserted before Size must raise the number.
    return 4;
}

bool CPodCastListModel::nameCellHasIcon(const QModelIndex& index) const
{
    return index.column() == 0;
}

void CPodCastListModel::setupColumns(QVector<HeaderColumnInfo>& columns) const
{
    columns = {
        iconName({AttrKey::A_NAME, AttrKey::A_ICON}, "../res/tableList/podcast_s.png"),
        column(CK_TEXT, QObject::tr("Album"), {AttrKey::A_ALBUM}),
        column(CK_TEXT, QObject::tr("Artist"), {AttrKey::ATT_SINGER}),
        column(CK_DURATION, QObject::tr("Time"), {AttrKey::ATT_TRACKLENGTH}),
        column(CK_SIZE, QObject::tr("Size"), {AttrKey::A_SZIE}),
    };
}

// ---- CNotesListModel

CNotesListModel::CNotesListModel(QObject* parent) : CHeaderListModel(parent)
{
    setDefaultSortColumn(0);
}

int CNotesListModel::sizeColumn() const
{
    // Neither column is a size; with -1 itemSize answers 0 without asking the viewer for a cell.
    return -1;
}

bool CNotesListModel::hasIconCell(const QModelIndex&) const
{
    return false;
}

void CNotesListModel::setupColumns(QVector<HeaderColumnInfo>& columns) const
{
    columns = {
        column(CK_DATE, QObject::tr("Date Created"), {AttrKey::DATE_CREATED}),
        column(CK_DATE, QObject::tr("Date Modified"), {AttrKey::DATE_MODIFIED}),
    };
}

// ---- CVoiceMailListModel

CVoiceMailListModel::CVoiceMailListModel(QObject* parent) : CHeaderListModel(parent)
{
    setDefaultSortColumn(0);
}

bool CVoiceMailListModel::hasIconCell(const QModelIndex&) const
{
    return false;
}

int CVoiceMailListModel::rowButtons() const
{
    return 0;
}

void CVoiceMailListModel::setupColumns(QVector<HeaderColumnInfo>& columns) const
{
    // Time comes from DURATION here, while DurationTextRole reads ATT_TRACKLENGTH, so the role's
    // text does not describe this column.
    columns = {
        column(CK_DATETIME, QObject::tr("Date"), {AttrKey::DATE}),
        column(CK_TEXT, QObject::tr("Number"), {AttrKey::SENDER}),
        column(CK_SIZE, QObject::tr("Size"), {AttrKey::A_SZIE}),
        column(CK_DURATION, QObject::tr("Time"), {AttrKey::DURATION}),
    };
}

// ---- CMessagesListModel

CMessagesListModel::CMessagesListModel(QObject* parent) : CHeaderListModel(parent)
{
    // Position 1 is the name; the date stands before it at 0.
    setDefaultSortColumn(1);
}

bool CMessagesListModel::hasIconCell(const QModelIndex&) const
{
    return false;
}

int CMessagesListModel::rowButtons() const
{
    return 0;
}

void CMessagesListModel::setupColumns(QVector<HeaderColumnInfo>& columns) const
{
    // The key names a kind of child object, not an attribute of the conversation itself. childKey
    // says which attribute to read from the child, and ChildDate marks that value as a date.
    HeaderColumnInfo date = column(CK_CHILD_TEXT, QObject::tr("Date"), {ObjectKind::MESSAGE});
    date.childKey = AttrKey::DATE;
    date.childValueKind = ChildDate;
    HeaderColumnInfo name = column(CK_TEXT, QObject::tr("Name"), {AttrKey::FIRST_NAME, AttrKey::LAST_NAME});
    // Stands in when the name keys give no text, so a conversation without a known name can still
    // be told from others.
    name.fallbackKeys = {AttrKey::IDENTIFIER};
    columns = {date, name};
}

// ---- CContactListModel

CContactListModel::CContactListModel(QObject* parent) : CHeaderListModel(parent)
{
    setDefaultSortColumn(0);
}

int CContactListModel::sizeColumn() const
{
    return -1;
}

bool CContactListModel::nameCellHasIcon(const QModelIndex& index) const
{
    return index.column() == 0;
}

void CContactListModel::setupColumns(QVector<HeaderColumnInfo>& columns) const
{
    // The number is looked up in a child object, as the conversation date is. childValueKind is
    // left at its default because the value is not a date.
    HeaderColumnInfo number = column(CK_CHILD_TEXT, QObject::tr("Number"), {ObjectKind::PHONE_NUMBER});
    number.childKey = AttrKey::VALUE;
    // Two name parts come before the picture key, so IMAGE has to stay last when a further name
    // part is added.
    columns = {
        iconName({AttrKey::FIRST_NAME, AttrKey::LAST_NAME, AttrKey::IMAGE}, "../res/tableList/user_s.png"),
        number,
    };
}

// ---- CCalendarListModel

CCalendarListModel::CCalendarListModel(QObject* parent) : CHeaderListModel(parent)
{
    setDefaultSortColumn(0);
}

bool CCalendarListModel::hasIconCell(const QModelIndex&) const
{
    return false;
}

void CCalendarListModel::setupColumns(QVector<HeaderColumnInfo>& columns) const
{
    // The start date comes first because the default sort column is 0; another column put there
    // would become the default order.
    columns = {
        column(CK_DATE, QObject::tr("Start Date"), {AttrKey::STARTDATE}),
        column(CK_DATE, QObject::tr("End Date"), {AttrKey::ENDDATE}),
        column(CK_TEXT, QObject::tr("Title"), {AttrKey::SUMMARY}),
        column(CK_TEXT, QObject::tr("Notes"), {AttrKey::DESCRIPTION}),
    };
}

// ---- CSafariHistoryListModel

CSafariHistoryListModel::CSafariHistoryListModel(QObject* parent) : CHeaderListModel(parent)
{
    setDefaultSortColumn(0);
}

int CSafariHistoryListModel::sizeColumn() const
{
    // History entries have no size column, so itemSize gives 0 for them.
    return -1;
}

bool CSafariHistoryListModel::hasIconCell(const QModelIndex&) const
{
    return false;
}

int CSafariHistoryListModel::rowButtons() const
{
    return 0;
}

void CSafariHistoryListModel::setupColumns(QVector<HeaderColumnInfo>& columns) const
{
    // Each column gets its own width, 135 + 300 + 312 = 747 together; widening one widens the
    // table unless another gives way.
    columns = {
        withWidth(column(CK_DATETIME, QObject::tr("Date"), {AttrKey::VISIT_TIME}), 135),
        withWidth(column(CK_TEXT, QObject::tr("Title"), {AttrKey::TITLE}), 300),
        withWidth(column(CK_TEXT, QObject::tr("URL"), {AttrKey::URL}), 312),
    };
}

// ---- CiTunesUListModel

CiTunesUListModel::CiTunesUListModel(QObject* parent) : CHeaderListModel(parent)
{
    setDefaultSortColumn(-1);
}

bool CiTunesUListModel::hasIconCell(const QModelIndex&) const
{
    return false;
}

// The vector stays as it was passed. The default sort column of -1 fits this, since an empty table
// has no valid position.
void CiTunesUListModel::setupColumns(QVector<HeaderColumnInfo>&) const
{
}
