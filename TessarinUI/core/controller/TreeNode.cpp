/*
 * Implements a tree of checkable nodes in which a parent owns its children and each child points
 * back without owning. A new check state goes down to all descendants, then each ancestor is
 * recomputed from its direct children. Searches run depth first and stop at the first match.
 * Counting and collecting leave out the node without a parent, the root.
 */
#include "core/controller/TreeNode.h"

#include <algorithm>

CTreeNode::CTreeNode(const CKvID& id) : m_id(id)
{
}

CTreeNode::~CTreeNode()
{
    clear();
}

CTreeNode* CTreeNode::addChild(std::unique_ptr<CTreeNode> child)
{
    // child must not be null. The returned pointer stays valid as the vector grows, because the
    // vector holds pointers, not nodes.
    child->m_parent = this;
    m_isContainer = true;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

void CTreeNode::clear()
{
    m_checkState = 0;
    m_isContainer = false;
    m_id = CKvID(-1);
    // This cuts only the upward link; a parent that owns this node still holds it.
    m_parent = nullptr;
    for (auto& child : m_children)
        child->clear();
    m_children.clear();
}

void CTreeNode::getIds(std::list<CKvID>* out, bool withContainers) const
{
    if (!out)
        return;
    if (!m_isContainer && m_parent)
        out->push_back(m_id);
    for (const auto& child : m_children) {
        // Leaves are added here and only containers are entered, so the leaf test at the top does
        // not list a leaf twice.
        if (!child->m_isContainer) {
            out->push_back(child->m_id);
            continue;
        }
        if (withContainers)
            out->push_back(child->m_id);
        child->getIds(out, withContainers);
    }
}

CTreeNode* CTreeNode::find(int id)
{
    if (lastSegment() == id)
        return this;
    for (auto& child : m_children) {
        if (CTreeNode* found = child->find(id))
            return found;
    }
    return nullptr;
}

bool CTreeNode::getCheckState(int id, int* state) const
{
    const CTreeNode* node = const_cast<CTreeNode*>(this)->find(id);
    if (!node)
        return false;
    if (state)
        *state = node->m_checkState;
    return true;
}

void CTreeNode::setStateDown(int state)
{
    m_checkState = state;
    for (auto& child : m_children)
        child->setStateDown(state);
}

void CTreeNode::recomputeUpwards()
{
    for (CTreeNode* node = this; node; node = node->m_parent) {
        int sum = 0;
        for (const auto& child : node->m_children)
            sum += child->m_checkState;
        // Children in states 2, 2 and 1 sum to 5 of 6, giving state 1; three in state 2 give 6 of
        // 6 and state 2. A node without children would get 2, since 0 equals 0.
        const int all = 2 * static_cast<int>(node->m_children.size());
        node->m_checkState = sum == all ? 2 : (sum != 0 ? 1 : 0);
    }
}

bool CTreeNode::setCheckState(int id, int state)
{
    CTreeNode* node = find(id);
    if (!node)
        return false;
    node->setStateDown(state);
    // Recomputing starts at the parent because a leaf, having no children, would always come out
    // checked.
    if (node->m_parent)
        node->m_parent->recomputeUpwards();
    return true;
}

int CTreeNode::checkedCount(bool withContainers) const
{
    if (!m_isContainer)
        return m_checkState == 2 && m_parent ? 1 : 0;
    // State 0 means nothing below is checked, so the subtree is skipped.
    if (m_checkState == 0)
        return 0;
    // A partly checked container counts too: a folder with one of its two leaves checked gives 2
    // with containers and 1 without.
    int count = withContainers && m_parent ? 1 : 0;
    for (const auto& child : m_children)
        count += child->checkedCount(withContainers);
    return count;
}

void CTreeNode::getChecked(std::list<CKvID>* out, int flags) const
{
    if (!out || m_checkState == 0)
        return;
    if (m_parent) {
        const bool wanted = m_isContainer ? (m_checkState == 2 && (flags & CheckedContainers))
                                                || (m_checkState == 1 && (flags & PartlyCheckedContainers))
                                          : m_checkState == 2;
        if (wanted)
            out->push_back(m_id);
    }
    for (const auto& child : m_children)
        child->getChecked(out, flags);
}

bool CTreeNode::removeChild(int id)
{
    if (lastSegment() == id) {
        if (!m_parent)
            return false;
        // No member may be touched after this call.
        m_parent->removeOwnChild(this); // deletes this node
        return true;
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->removeChild(id))
            return true;
    }
    return false;
}

void CTreeNode::removeOwnChild(CTreeNode* child)
{
    const auto it = std::find_if(m_children.begin(), m_children.end(),
                                 [child](const auto& c) { return c.get() == child; });
    if (it == m_children.end())
        return;
    // Holding the node here keeps it alive through the erase and the recomputation; it is deleted
    // on return.
    std::unique_ptr<CTreeNode> removed = std::move(*it);
    m_children.erase(it);
    // An emptied container is set to 0 explicitly, since recomputing it would give 2. The search
    // for its own last segment ends at this node at once.
    if (m_children.empty())
        setCheckState(lastSegment(), 0);
    else
        recomputeUpwards();
}
