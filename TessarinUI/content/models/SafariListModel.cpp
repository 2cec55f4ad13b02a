/*
 * Presents a tree of CTreeNode objects under m_root as a hierarchical Qt model. addItems has the
 * controller load nodes into the tree, and makeNodeIndex records each index it creates in
 * m_indexNodes, the map through which nodeAt leads from an index back to its node. The map holds
 * plain pointers into the tree, so whatever deletes nodes must also drop their entries. Changes
 * and check states find their node by the last segment of an id, searching from the root down.
 */
#include "content/models/SafariListModel.h"

#include "content/models/CellValues.h"
#include "content/models/ItemRoles.h"
#include "core/controller/UIController.h"

#include "DevBridgeNames.h"

#include <functional>
#include <set>

namespace {

// Lookups compare this key alone, so two ids that end in the same segment lead to the same node,
// the first one found.
int keyOfId(const CKvID& id)
{
    return lastSegment(id);
}

// Tests a child, then everything below it, before going on to the next sibling. The start node
// itself is not tested.
CTreeNode* findBelow(const CTreeNode& node, int key)
{
    for (const auto& child : node.children()) {
        if (keyOfId(child->id()) == key)
            return child.get();
        if (CTreeNode* found = findBelow(*child, key))
            return found;
    }
    return nullptr;
}

// Counts through the siblings on each call; -1 for a node without a parent, such as the root.
int rowOf(const CTreeNode* node)
{
    const CTreeNode* parent = node->parent();
    if (!parent)
        return -1;
    const auto& siblings = parent->children();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == node)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

CSafariListModel::CSafariListModel(QObject* parent) : CHeaderListModel(parent)
{
    setDefaultSortColumn(-1);
}

CSafariListModel::~CSafariListModel() = default;

QModelIndex CSafariListModel::index(int row, int column, const QModelIndex& parent) const
{
    // An invalid parent stands for the root, whose children are the top-level rows.
    const CTreeNode* node = parent.isValid() ? nodeAt(parent) : &m_root;
    if (!node || row < 0 || row >= static_cast<int>(node->children().size()))
        return QModelIndex();
    return makeNodeIndex(row, column, node->children()[row].get());
}

QModelIndex CSafariListModel::parent(const QModelIndex& child) const
{
    const CTreeNode* node = nodeAt(child);
    if (!node || !node->parent())
        return QModelIndex();
    IViewer<CKvID>* viewer = activeViewer();
    CTreeNode* parentNode = node->parent();
    // addItem gives m_root the viewer's root id, so a match means that the child is at top level.
    // Without a viewer no index reports a parent.
    if (!viewer || parentNode->id() == viewer->rootId())
        return QModelIndex();
    return makeNodeIndex(rowOf(parentNode), 0, parentNode);
}

int CSafariListModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_root.children().size());
    const CTreeNode* node = nodeAt(parent);
    return node ? static_cast<int>(node->children().size()) : 0;
}

bool CSafariListModel::hasChildren(const QModelIndex& parent) const
{
    // The top level claims children even while the tree is empty.
    if (!parent.isValid())
        return true;
    const CTreeNode* node = nodeAt(parent);
    // A folder counts as having children even when it holds none; rowCount gives the real number.
    return node && node->isContainer();
}

QVariant CSafariListModel::data(const QModelIndex& index, int role) const
{
    const CTreeNode* node = index.isValid() ? nodeAt(index) : nullptr;
    const CTreeNode* parent = node ? node->parent() : nullptr;
    if (!parent || index.row() >= static_cast<int>(parent->children().size()))
        return QVariant();
    // The item is looked up by row among the parent's children, so the column makes no difference
    // to the result.
    const CKvID item = parent->children()[index.row()]->id();
    if (role == ItemIdRole)
        return QVariant::fromValue(item);
    if (const QHash<CKvID, QRect>* rects = rectsOf(role)) {
        const auto found = rects->constFind(item);
        return found != rects->constEnd() ? QVariant(*found) : QVariant();
    }
    return QVariant();
}

void CSafariListModel::reset()
{
    // The nodes and the map that points to them have to go together.
    m_root.clear();
    m_indexNodes.clear();
    CHeaderListModel::reset();
}

void CSafariListModel::addItem(const CKvID& id, bool)
{
    IViewer<CKvID>* viewer = activeViewer();
    if (!viewer)
        return;
    // parent() compares against this id to recognise top-level items, so it is set before anything
    // is loaded.
    m_root.setId(viewer->rootId());
    CUIController::instance()->loadTreeNode(&m_root, keyOfId(id));
}

void CSafariListModel::addItems(const QVector<CKvID>& ids, bool)
{
    // One reset covers all the loads, so views read the tree again once, not once per id.
    beginResetModel();
    for (const CKvID& id : ids)
        addItem(id, false);
    endResetModel();
    for (IViewer<CKvID>* viewer : viewers()) {
        if (viewer)
            viewer->scrollToTop();
    }
}

void CSafariListModel::removeItem(const QModelIndex&, const CKvID& id)
{
    CTreeNode* node = findNode(keyOfId(id));
    if (!node)
        return;
    // Parent index and row are taken while the node is still in its place, and forgetNode runs
    // before the removal because it walks the subtree to learn which entries to drop.
    const QModelIndex parentIndex = indexOfNode(node->parent());
    const int row = rowOf(node);
    beginRemoveRows(parentIndex, row, row);
    forgetNode(node);
    node->removeChild(keyOfId(node->id()));
    endRemoveRows();
    emit notifyUIRefresh();
}

void CSafariListModel::setCheckState(const CKvID& id, int state, bool notify)
{
    if (id.segmentCount() == 0)
        m_root.setCheckState(keyOfId(m_root.id()), state);
    else if (CTreeNode* node = findNode(keyOfId(id)))
        node->setCheckState(keyOfId(node->id()), state);
    if (notify)
        emit checkedNodesChanged(checkedCount());
}

void CSafariListModel::setCheckStates(const QVector<CKvID>& ids, int state)
{
    // Passing false holds back the signal for the single items; one signal with the final count
    // follows.
    for (const CKvID& id : ids)
        setCheckState(id, state, false);
    emit checkedNodesChanged(checkedCount());
}

int CSafariListModel::checkState(const CKvID& id) const
{
    if (id.segmentCount() == 0)
        return m_root.checkState();
    const CTreeNode* node = findNode(keyOfId(id));
    return node ? node->checkState() : 0;
}

int CSafariListModel::checkableCount() const
{
    std::list<CKvID> ids;
    m_root.getIds(&ids, true);
    return static_cast<int>(ids.size());
}

int CSafariListModel::checkedCount() const
{
    // Folders and bookmarks that are checked; a partly checked folder is not.
    std::list<CKvID> checked;
    m_root.getChecked(&checked, CTreeNode::CheckedContainers);
    return static_cast<int>(checked.size());
}

QVector<CKvID> CSafariListModel::itemIds() const
{
    std::list<CKvID> ids;
    m_root.getIds(&ids, true);
    return QVector<CKvID>(ids.begin(), ids.end());
}

int CSafariListModel::sizeColumn() const
{
    return -1;
}

bool CSafariListModel::hasIconCell(const QModelIndex&) const
{
    return false;
}

// Const because index() and parent() call it, hence the mutable map. Row, column and node together
// form the key, so a node shown in two columns has two entries; asking for the same index again
// only rewrites its entry.
QModelIndex CSafariListModel::makeNodeIndex(int row, int column, CTreeNode* node) const
{
    const QModelIndex index = createIndex(row, column, node);
    m_indexNodes[index] = node;
    return index;
}

// An index that was not recorded, or was forgotten since, gives null instead of a stale pointer.
CTreeNode* CSafariListModel::nodeAt(const QModelIndex& index) const
{
    const auto found = m_indexNodes.find(index);
    return found != m_indexNodes.end() ? found->second : nullptr;
}

// Compares whole ids, unlike findNode, but knows only nodes for which an index has been made.
CTreeNode* CSafariListModel::nodeOfId(const CKvID& id) const
{
    for (const auto& [index, node] : m_indexNodes) {
        if (node->id() == id)
            return node;
    }
    return nullptr;
}

void CSafariListModel::getChecked(std::list<CKvID>* out, int flags) const
{
    m_root.getChecked(out, flags);
}

void CSafariListModel::setupColumns(QVector<HeaderColumnInfo>& columns) const
{
    HeaderColumnInfo name = column(CK_TEXT, QObject::tr("Name"), {AttrKey::A_NAME});
    name.width = 400;
    HeaderColumnInfo url = column(CK_TEXT, QObject::tr("URL"), {AttrKey::URL});
    url.width = 335;
    columns = {name, url};
}

CTreeNode* CSafariListModel::findNode(int key) const
{
    // The root is never matched: a bookmark whose key equals the root's
    // last segment is still found.
    return findBelow(m_root, key);
}

// The root maps to the invalid index, which is how Qt names the top level.
QModelIndex CSafariListModel::indexOfNode(CTreeNode* node) const
{
    if (!node || node == &m_root)
        return QModelIndex();
    return makeNodeIndex(rowOf(node), 0, node);
}

void CSafariListModel::forgetNode(const CTreeNode* node)
{
    std::set<const CTreeNode*> gone;
    // A std::function, because the lambda has to call itself by name.
    const std::function<void(const CTreeNode*)> collect = [&](const CTreeNode* n) {
        gone.insert(n);
        for (const auto& child : n->children())
            collect(child.get());
    };
    collect(node);
    // The whole map is scanned, since one node can have several entries: a folder with two
    // bookmarks, each indexed in two columns, accounts for six. erase() returns the next iterator,
    // so the loop advances by hand only when it keeps an entry.
    for (auto it = m_indexNodes.begin(); it != m_indexNodes.end();) {
        if (gone.count(it->second))
            it = m_indexNodes.erase(it);
        else
            ++it;
    }
}

QString idKeyText(const CKvID& id)
{
    return QString::number(lastSegment(id));
}
