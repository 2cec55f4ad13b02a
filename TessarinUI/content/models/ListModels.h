#pragma once

// The list models of the content categories: a column table each and a few
// one-line answers (default sort column, size column, icon cells, row
// buttons). CViewObj::createModel makes the first eleven by category; the
// Safari history and iTunes U models are made by nothing yet. The bookmark
// tree model is CSafariListModel (SafariListModel.h).

#include "content/models/HeaderListModel.h"

// Pictures: name with thumbnail, date, size, resolution. Album rows are
// editable (the grid renames the new-album tile); the new-album placeholder
// is never checked.
class CPhotoListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CPhotoListModel(QObject* parent = nullptr);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    int checkState(const CKvID& id) const override;
    int rowButtons() const override;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;
};

// Songs, ringtones, audiobooks, voice memos: name, artist, size, time.
class CAudioListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CAudioListModel(QObject* parent = nullptr);
    int rowButtons() const override;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;
};

// Movies and other videos: name, date, size, time.
class CVedioListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CVedioListModel(QObject* parent = nullptr);
    int rowButtons() const override;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;
};

// Books: name, author, size, format; text only.
class CBookListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CBookListModel(QObject* parent = nullptr);
    int sizeColumn() const override;
    bool hasIconCell(const QModelIndex& index) const override;
    int rowButtons() const override;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;
};

// Apps: name with icon, document size, app size, version.
class CAppListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CAppListModel(QObject* parent = nullptr);
    bool nameCellHasIcon(const QModelIndex& index) const override;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;
};

// Podcasts: name with icon, album, artist, time, size.
class CPodCastListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CPodCastListModel(QObject* parent = nullptr);
    int sizeColumn() const override;
    bool nameCellHasIcon(const QModelIndex& index) const override;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;
};

// Notes: dates created and modified.
class CNotesListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CNotesListModel(QObject* parent = nullptr);
    int sizeColumn() const override;
    bool hasIconCell(const QModelIndex& index) const override;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;
};

// Voicemail: date, number, size, time; no row buttons.
class CVoiceMailListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CVoiceMailListModel(QObject* parent = nullptr);
    bool hasIconCell(const QModelIndex& index) const override;
    int rowButtons() const override;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;
};

// Conversations: date of the last message, name (or the sender's address).
class CMessagesListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CMessagesListModel(QObject* parent = nullptr);
    bool hasIconCell(const QModelIndex& index) const override;
    int rowButtons() const override;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;
};

// Contacts: name with photo, the last phone number.
class CContactListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CContactListModel(QObject* parent = nullptr);
    int sizeColumn() const override;
    bool nameCellHasIcon(const QModelIndex& index) const override;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;
};

// Calendar events: start date, end date, title, notes.
class CCalendarListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CCalendarListModel(QObject* parent = nullptr);
    bool hasIconCell(const QModelIndex& index) const override;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;
};

// Browser history: visit time, title, address.
class CSafariHistoryListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CSafariHistoryListModel(QObject* parent = nullptr);
    int sizeColumn() const override;
    bool hasIconCell(const QModelIndex& index) const override;
    int rowButtons() const override;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;
};

// iTunes U: no columns.
class CiTunesUListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CiTunesUListModel(QObject* parent = nullptr);
    bool hasIconCell(const QModelIndex& index) const override;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;
};
