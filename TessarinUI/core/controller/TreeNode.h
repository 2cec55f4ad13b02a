#pragma once

// CTreeNode: a checkable tree of device objects (bookmarks with their
// folders). A node owns its children. Nodes are found by the last segment of
// their id, unique within one tree. Check states: 0 unchecked, 1 partly
// checked, 2 checked; a container's state follows its children.

#include "KvID.h"

#include <list>
#include <memory>
#include <vector>

class CTreeNode
{
public:
    // getChecked flags: which containers to report besides checked leaves.
    enum CheckedFlag : int
    {
        CheckedContainers = 1, // containers in state 2
        PartlyCheckedContainers = 2, // containers in state 1
    };

    // A leaf, unchecked, without parent.
    explicit CTreeNode(const CKvID& id);
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;
    virtual ~CTreeNode();

    const CKvID& id() const { return m_id; }
    // A root takes the id of what it stands for; children keep theirs.
    void setId(const CKvID& id) { m_id = id; }
    bool isContainer() const { return m_isContainer; }
    void setContainer(bool container) { m_isContainer = container; }
    CTreeNode* parent() const { return m_parent; }
    int checkState() const { return m_checkState; }
    const std::vector<std::unique_ptr<CTreeNode>>& children() const { return m_children; }
    bool hasChildren() const { return !m_children.empty(); }

    // Appends child; this node becomes a container. Returns the child.
    CTreeNode* addChild(std::unique_ptr<CTreeNode> child);
    // State 0, a leaf with id [-1], no parent, no children.
    void clear();

    // This node's id when it is a leaf with a parent, then its descendants in
    // order (containers only withContainers).
    void getIds(std::list<CKvID>* out, bool withContainers) const;
    // State of the first node (depth first from this one) whose last segment is id.
    bool getCheckState(int id, int* state) const;
    // Sets the node, its descendants and recomputes its ancestors.
    bool setCheckState(int id, int state);
    // Checked leaves below this node, and checked containers withContainers.
    int checkedCount(bool withContainers) const;
    // Ids of checked nodes below this node (CheckedFlag bits choose containers).
    void getChecked(std::list<CKvID>* out, int flags) const;
    // Unlinks and deletes the node whose last segment is id, then recomputes
    // the states above it. The node this is called on is removed only when
    // it has a parent: a root is never deleted here (false).
    bool removeChild(int id);

private:
    int lastSegment() const { return m_id.last().toInt(); }
    CTreeNode* find(int id);
    void setStateDown(int state);
    // From this node up to the root: each state from its children's.
    void recomputeUpwards();
    // Unlinks child from this node's children and deletes it.
    void removeOwnChild(CTreeNode* child);

    CKvID m_id;
    bool m_isContainer = false;
    std::vector<std::unique_ptr<CTreeNode>> m_children;
    CTreeNode* m_parent = nullptr;
    int m_checkState = 0;
};
