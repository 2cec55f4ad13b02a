/*
 * Answers an item model from memory: cells set beforehand are looked up by key and column, while
 * public fields steer visibility and thumbnail results and count the requests.
 */
#include "ViewerDoubles.h"

#include "content/models/CellValues.h"

#include <QPixmap>

namespace contenttest {

void TableViewer::setCell(int key, int column, const QVariant& value)
{
    // Storage grows on demand, column first: setCell(3, 1, v) on an empty table makes two columns,
    // the second with four cells; the gaps stay invalid QVariants.
    if (column >= static_cast<int>(m_columns.size()))
        m_columns.resize(column + 1);
    std::vector<QVariant>& cells = m_columns[column];
    if (key >= static_cast<int>(cells.size()))
        cells.resize(key + 1);
    cells[key] = value;
}

QVariant TableViewer::cell(int key, int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return QVariant();
    const std::vector<QVariant>& cells = m_columns[column];
    return key >= 0 && key < static_cast<int>(cells.size()) ? cells[key] : QVariant();
}

void TableViewer::startThumbnail(const QModelIndex& index, CThreadOwerObj*, ThumbnailDone done)
{
    ++thumbnailLoads;
    QPixmap out;
    bool loaded = true;
    if (loader)
        loaded = loader(index, out);
    else
        out = QPixmap(2, 2);
    // Called before this function returns, also after a failed load, so the caller must cope with
    // re-entry.
    done(loaded, out);
}

bool TableViewer::isIndexVisible(const QModelIndex& index) const
{
    return visibleRows.isEmpty() || visibleRows.contains(index.row());
}

QVariant TableViewer::cellData(const CKvID& item, const QModelIndex& index, bool)
{
    ++cellReads;
    // The row plays no part, so a value follows its item when rows move.
    return cell(lastSegment(item), index.column());
}

bool TestItemView::isIndexVisible(const QModelIndex& index) const
{
    return visibleRows.isEmpty() || visibleRows.contains(index.row());
}

void TestItemView::setModel(CItemModel* model)
{
    // The view, as parent, deletes the model with itself; m_model turns null if the model goes
    // first.
    model->setParent(this);
    attachToModel(model);
    m_model = model;
}

} // namespace contenttest
