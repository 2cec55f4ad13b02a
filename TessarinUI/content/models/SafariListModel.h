#pragma once

// CSafariListModel: the list model of browser bookmarks, kept as a real tree
// of folders and bookmarks (CTreeNode) instead of a flat row list. Every
// index handed out is recorded with the node it stands for; removing a node
// forgets the indexes of it and of everything below it. No page creates
// this model yet (the model factory has no category for it).

#include "content/models/HeaderListModel.h"
#include "core/controller/TreeNode.h"

#include <list>
#include <map>

class CSafariListModel : public CHeaderListModel
{
    Q_OBJECT

public:
    explicit CSafariListModel(QObject* parent = nullptr);
    ~CSafariListModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    // Invalid for top-level items (whose parent is the viewer's root).
    QModelIndex parent(const QModelIndex& child) const override;
    using QObject::parent;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    // The item's id and the delegate's rectangles; nothing else.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void reset() override;
    // Loads the node of id's last segment, with everything inside a
    // folder, under the viewer's root; nothing without a viewer.
    void addItem(const CKvID& id, bool excluded) override;
    void addItems(const QVector<CKvID>& ids, bool excluded) override;
    void removeItem(const QModelIndex& index, const CKvID& id) override;
    // A state reaches everything below the node and sets the folders above
    // it from their children. An id shorter than one segment means the root.
    void setCheckState(const CKvID& id, int state, bool notify) override;
    void setCheckStates(const QVector<CKvID>& ids, int state) override;
    int checkState(const CKvID& id) const override;
    // Folders and bookmarks; checked ones (a partly checked folder is not).
    int checkableCount() const override;
    int checkedCount() const override;
    QVector<CKvID> itemIds() const override;
    int sizeColumn() const override;
    bool hasIconCell(const QModelIndex& index) const override;

    QModelIndex makeNodeIndex(int row, int column, CTreeNode* node) const;
    CTreeNode* nodeAt(const QModelIndex& index) const;
    CTreeNode* nodeOfId(const CKvID& id) const;
    // Checked bookmarks, and folders as CTreeNode::CheckedFlag says.
    virtual void getChecked(std::list<CKvID>* out, int flags) const;

protected:
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override;

private:
    // The first node below the root (depth first) whose last segment is key.
    CTreeNode* findNode(int key) const;
    QModelIndex indexOfNode(CTreeNode* node) const;
    // Drops the recorded indexes of node and of everything below it.
    void forgetNode(const CTreeNode* node);

    CTreeNode m_root{CKvID(-1)};
    mutable std::map<QModelIndex, CTreeNode*> m_indexNodes;
};

// The decimal text of an id's last segment.
QString idKeyText(const CKvID& id);
