/*
 * Answers a view's questions about columns from a table of descriptors that the derived model
 * supplies. The table is built through setupColumns() when first asked for, then kept until
 * retranslate() rebuilds it. Column numbers outside it give a default descriptor.
 */
#include "content/models/HeaderListModel.h"

CHeaderListModel::CHeaderListModel(QObject* parent) : CItemModel(parent)
{
}

CHeaderListModel::~CHeaderListModel() = default;

int CHeaderListModel::columnCount(const QModelIndex&) const
{
    return columns().size();
}

bool CHeaderListModel::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid();
}

Qt::ItemFlags CHeaderListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = CItemModel::flags(index);
    // hasChildren() is virtual, so an override that gives rows children also drops this flag for
    // them.
    if (index.isValid() && !hasChildren(index))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

QVariant CHeaderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Orientation is not looked at for this role; a section outside the table gives an empty
    // title.
    if (role == Qt::DisplayRole)
        return columnInfo(section).title;
    return CItemModel::headerData(section, orientation, role);
}

bool CHeaderListModel::isThumbnailColumn(int column) const
{
    // Asked for every painted cell: no copy of the descriptor.
    const QVector<HeaderColumnInfo>& all = columns();
    return column >= 0 && column < all.size() && all.at(column).kind == CK_THUMBNAIL;
}

int CHeaderListModel::sizeColumn() const
{
    return 2;
}

int CHeaderListModel::rowButtons() const
{
    return DetailButton | DeleteButton;
}

HeaderColumnInfo CHeaderListModel::columnInfo(int column) const
{
    const QVector<HeaderColumnInfo>& all = columns();
    return column >= 0 && column < all.size() ? all.at(column) : HeaderColumnInfo();
}

void CHeaderListModel::retranslate()
{
    // Cleared first, because columns() fills only an empty table.
    m_columns.clear();
    columns();
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, m_columns.size() - 1);
}

HeaderColumnInfo CHeaderListModel::column(int kind, const QString& title, std::list<std::wstring> keys)
{
    HeaderColumnInfo info;
    info.kind = kind;
    info.title = title;
    info.keys = std::move(keys);
    return info;
}

const QVector<HeaderColumnInfo>& CHeaderListModel::columns() const
{
    // Empty means not built yet. setupColumns() is pure virtual here, so no constructor of this
    // class may come this way.
    if (m_columns.isEmpty())
        setupColumns(m_columns);
    return m_columns;
}
