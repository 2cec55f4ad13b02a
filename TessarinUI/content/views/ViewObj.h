#pragma once

// CViewObj: the part that the thumbnail grid and the table share, next to
// their Qt view base. It answers the models' cell questions (IViewer) by
// reading the item's attributes from the device as the column describes,
// caches values and display texts per (item key, column), makes the list
// model of a category, formats cell texts, loads thumbnails, toggles check
// marks through the model and reports the checked and total counts of the
// category to the device controller. GUI thread only.
//
// Items are addressed under the view's root (root + the item's last
// segment). A cached value is never replaced: clearCaches() when the
// content is reset. The caches are bounded (CellCacheLimit, PictureCellLimit). In the grid, pictures load on a worker while events
// are handled; a view destroyed meanwhile drops what arrives. Thumbnails
// load without a wait (startThumbnail): the picture arrives with the task's end.

#include "KvID.h"
#include "content/models/CellValues.h"
#include "content/models/HeaderListModel.h"
#include "content/models/Viewer.h"

#include <QPointer>
#include <QVector>

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QAbstractItemModel;
class CItemModel;

class CViewObj : public IViewer<CKvID>
{
public:
    // Thumbnail tiles of albums are a little smaller; grid icons of name cells.
    static constexpr int AlbumTileSize = 130;
    static constexpr int GridIconSize = 120;
    // Names are elided in the middle to this width (pixels, application font).
    static constexpr int NameElideWidth = 1600;
    // The cached cells and display texts of a view, each at most this many
    // (a few screens of a long list); a full cache starts over and what is
    // shown is read again.
    static constexpr std::size_t CellCacheLimit = 20000;
    // Of the cached cells, those holding a picture (a thumbnail, a grid icon
    // with its name): at most this many, about 25 MB of 140 x 140 thumbnails.
    // The pictures themselves stay in QPixmapCache, within its own limit.
    static constexpr std::size_t PictureCellLimit = 320;

    explicit CViewObj(bool isList);
    CViewObj(const CViewObj&) = delete;
    CViewObj& operator=(const CViewObj&) = delete;
    virtual ~CViewObj();

    // IViewer; isVisible, isIndexVisible and scrollToTop are the view's.
    void startThumbnail(const QModelIndex& index, CThreadOwerObj* owner, ThumbnailDone done) override;
    CKvID rootId() const override { return m_root; }
    // The caches stay: a view that changes its root resets its content.
    void setRootId(const CKvID& id) override { m_root = id; }
    QVariant cellData(const CKvID& item, const QModelIndex& index, bool refresh) override;
    bool isListView() const override { return m_isList; }

    // The view becomes the model's parent and shows it (attachToModel).
    virtual void setModel(CItemModel* model) = 0;
    virtual void toggleCheck(const CKvID& item);
    virtual void setAllChecked(bool check);
    // Gives every listed item of items the state (0 unchecked, 2 checked).
    virtual void setCheckStates(const QVector<CKvID>& items, int state);
    virtual QAbstractItemModel* model() const = 0;

    // The list model of the root's category, without parent, recorded with
    // the signal hub as an emitter of checkedNodesChanged; null for
    // categories without a list (bookmarks, "More").
    static CItemModel* createModel(const CKvID& root);

    // The text of a cell as the table draws it.
    QString displayText(const CKvID& item, const QModelIndex& index);
    // One attribute of the first or last child object of the item.
    QString cellText(const CKvID& id, const HeaderColumnInfo& column) const;
    // The model's descriptor; an unset kind becomes a name column over
    // "A_NAME" and "A_ICON". Without a header model, an unset descriptor.
    HeaderColumnInfo columnInfo(int column) const;
    // Appends the checked items and adds up their sizes (model's rule).
    void checkedIds(std::list<CKvID>* out, qint64* totalSize) const;
    // Items that can be checked; 0 without an item model.
    int itemCount() const;
    void setReportCounts(bool report) { m_reportCounts = report; }
    void clearCaches();
    std::size_t cachedCellCount() const { return m_cellCache.size(); }
    std::size_t cachedPictureCount() const { return m_pictureCells; }
    std::size_t cachedTextCount() const { return m_textCache.size(); }
    // Reads the cells of the model's rows first to last (all columns but
    // pictures) that are not cached yet and makes their texts, so that a
    // paint of these rows finds them: the attributes of a row come in one
    // library call. A fill that would pass a cache's bound starts it over first.
    void fillRows(int first, int last);
    // How often the caches started over (or were cleared): a change means
    // that filled rows may have to be read again.
    quint64 cacheStarts() const { return m_cacheStarts; }

    // The texts of keys joined by separator, simplified and elided.
    static QString joinedText(const CKvID& id, const std::list<std::wstring>& keys, const std::wstring& separator);
    // The picture of a byte attribute fitted into size (never enlarged);
    // throughBuffer reads it on a worker while events are handled.
    static QPixmap loadPixmap(const CKvID& id, const std::wstring& key, const QSize& size, bool throughBuffer,
                              bool ignoreAspect);

protected:
    // Called by a view's setModel: the model asks this view from now on,
    // until either goes.
    void attachToModel(CItemModel* model);
    CItemModel* itemModel() const;
    CHeaderListModel* headerModel() const;

private:
    using CellKey = std::pair<int, int>; // item key, column
    class RowValues;

    // The picture attribute behind a grid thumbnail cell and the size it is
    // fitted into; name is the tile's name for name cells.
    struct PictureRead
    {
        std::wstring key;
        QSize size;
        std::optional<QString> name;
    };
    std::optional<PictureRead> pictureReadOf(const CKvID& id, const QModelIndex& cell,
                                             const HeaderColumnInfo& column) const;

    // The cell as the column describes it, its attributes from values. May
    // wait for a picture while events run: alive tells afterwards whether
    // this view still exists.
    QVariant readCell(const RowValues& values, const QModelIndex& index, const HeaderColumnInfo& column, bool refresh,
                      const std::weak_ptr<char>& alive);
    iconNameNode iconNameOf(const RowValues& values, const QModelIndex& index, const HeaderColumnInfo& column,
                            const std::weak_ptr<char>& alive) const;
    static resolutionNode resolutionOf(const RowValues& values, const HeaderColumnInfo& column);
    // The text of a cell's value as the table shows it.
    QString formatText(const QVariant& value, const HeaderColumnInfo& column) const;
    // The text as a title shows (shownTitle), simplified, elided to
    // NameElideWidth when it may be wider.
    static QString shownText(const std::wstring& joined);
    // Room for count more cells and texts: a cache that would pass its bound starts over.
    void makeRoom(std::size_t count);
    void repaintActiveViewer(CItemModel* model) const;
    void reportCounts(CItemModel* model) const;

    CKvID m_root;
    const bool m_isList;
    void cacheCell(const CellKey& key, const QVariant& value);

    std::map<CellKey, QVariant> m_cellCache;
    std::size_t m_pictureCells = 0;
    std::map<CellKey, QString> m_textCache;
    quint64 m_cacheStarts = 0;
    bool m_reportCounts = true;
    QVector<QPointer<CItemModel>> m_models;
    // Expires with the view; waits that outlive it check it.
    std::shared_ptr<char> m_life = std::make_shared<char>(0);
};
