#pragma once

// An IViewer whose cells are held in memory: the value of (item key,
// column), where the key is the item id's last segment. It counts what the
// model asks of it and lets a test decide visibility and thumbnail loads.
// Feeds the item models in tests and benchmarks without any device.

#include "content/Viewer.h"
#include "KvID.h"

#include <QSet>

#include <functional>
#include <vector>

namespace contenttest {

class TableViewer : public IViewer<CKvID>
{
public:
    explicit TableViewer(bool listView = true) : m_listView(listView) {}

    void setCell(int key, int column, const QVariant& value);
    QVariant cell(int key, int column) const;

    bool loadThumbnail(const QModelIndex& index, QPixmap& out) override;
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

} // namespace contenttest
