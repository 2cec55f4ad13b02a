#pragma once

// Views for the item models in tests and benchmarks:
//  - TableViewer: an IViewer whose cells are held in memory, the value of
//    (item key, column) where the key is the item id's last segment; it
//    counts what the model asks of it and lets a test decide visibility and
//    thumbnail loads. No device is needed.
//  - TestItemView: a widget with the view object, as the grid (isList
//    false) or the table carries it; every row is visible unless told.

#include "KvID.h"
#include "content/models/ItemModel.h"
#include "content/models/Viewer.h"
#include "content/views/ViewObj.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

namespace contenttest {

class TableViewer : public IViewer<CKvID>
{
public:
    explicit TableViewer(bool listView = true) : m_listView(listView) { }

    void setCell(int key, int column, const QVariant& value);
    QVariant cell(int key, int column) const;

    // Runs the loader at once and hands its picture to done.
    void startThumbnail(const QModelIndex& index, CThreadOwerObj* owner, ThumbnailDone done) override;
    bool isVisible() const override { return visible; }
    CKvID rootId() const override { return root; }
    void setRootId(const CKvID& id) override { root = id; }
    bool isIndexVisible(const QModelIndex& index) const override;
    QVariant cellData(const CKvID& item, const QModelIndex& index, bool refresh) override;
    bool isListView() const override { return m_listView; }
    void scrollToTop() override { ++scrollsToTop; }

    CKvID root;
    bool visible = true;
    // Rows outside it are not visible; empty: every row is.
    QSet<int> visibleRows;
    // The thumbnail load; by default a 2 x 2 picture, answered true.
    std::function<bool(const QModelIndex&, QPixmap&)> loader;

    int cellReads = 0;
    int thumbnailLoads = 0;
    int scrollsToTop = 0;

private:
    bool m_listView;
    std::vector<std::vector<QVariant>> m_columns;
};

class TestItemView : public QWidget, public CViewObj
{
public:
    explicit TestItemView(bool isList, QWidget* parent = nullptr) : QWidget(parent), CViewObj(isList) { }

    bool isVisible() const override { return shown; }
    bool isIndexVisible(const QModelIndex& index) const override;
    void scrollToTop() override { ++scrollsToTop; }
    void setModel(CItemModel* model) override;
    QAbstractItemModel* model() const override { return m_model; }

    bool shown = true;
    QSet<int> visibleRows;
    int scrollsToTop = 0;

private:
    QPointer<CItemModel> m_model;
};

} // namespace contenttest
