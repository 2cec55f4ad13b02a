#pragma once

// CItemModel: the item model of device objects identified by CKvID. It
// answers identity, thumbnail cache key and cell values (asked of the
// attached list view), the two item roles that read the device (whether an
// item is a video, its track length as text), picks default thumbnails by
// category, and gives the column hooks through which the delegates compose
// name, icon and caption. It keeps what the work that listed the items read
// of them (the day of each picture), so that views need not ask the device
// again. Every list model derives from it. GUI thread only.

#include "content/models/TreeItemModel.h"
#include "core/tasks/SignalCenter.h"

class CItemModel : public CTreeItemModelTemplate<CKvID>, public CBaseSignalEmit
{
    Q_OBJECT

public:
    // A row number that stands for no row: cell reads by column only.
    static constexpr int AnyRow = 0xFFFFFF;

    explicit CItemModel(QObject* parent = nullptr);
    ~CItemModel() override;

    bool isEqual(const CKvID& a, const CKvID& b) const override;
    // The whole id, so that items of different devices, categories or
    // albums never share a thumbnail.
    QString keyOf(const CKvID& id) const override;
    QVariant cellData(const CKvID& id, int column) const override;
    QVariant roleData(const QModelIndex& index, int column, int role) const override;

    void addItems(const QVector<CKvID>& ids, bool excluded) override;
    // Also forgets the listed days.
    void reset() override;
    qint64 itemSize(const CKvID& id) const override;
    int defaultPixmapKindFor(const QModelIndex& index) const override;

    // The default picture of the index's item by category; null for
    // categories without one.
    virtual QPixmap categoryPixmap(const QModelIndex& index) const;
    // Whether the list draws an icon before the cell's text.
    virtual bool hasIconCell(const QModelIndex& index) const;
    // Whether a name cell is shown with its icon.
    virtual bool nameCellHasIcon(const QModelIndex& index) const;
    // The column whose text is an icon tile's caption.
    virtual int titleColumn() const;
    // The column whose cell gives an icon tile's picture and name.
    virtual int iconColumn() const;

    // The model's default picture from the category of id (audio, video,
    // album, audio or video podcast); other categories leave it.
    void setDefaultPixmapKindFor(const CKvID& id);

    // Every item in the order the rows show them.
    QVector<CKvID> shownIds() const;

    // The day (dateKey) of each listed item, in the order of the listing
    // that read them; set before the items are added. Kept until reset.
    // Items added to a model that has rows already (a list read again
    // after the device changed) take their places in that listing's order,
    // so that a new picture joins the other pictures of its day.
    void setListedDays(const QVector<CKvID>& ids, const QVector<int>& days);
    const QVector<CKvID>& listedIds() const { return m_listedIds; }
    const QVector<int>& listedDays() const { return m_listedDays; }

protected:
    void placeAppendedRows(int previousRows) override;

private:
    QVector<CKvID> m_listedIds;
    QVector<int> m_listedDays;
};
