#pragma once

// CSrcSelectedView<T>: the source items a transfer window has loaded, kept
// by data type (or, in PC-to-device mode, by the category of the type),
// beside the window's grouped check list, which shows a box per key with
// its count. The window asks it how many items the checked keys hold,
// whether a checked key needs a backup or iCloud step, and how many items
// a key holds. T is CKvID for device items and QString for PC files.
//
// The three virtuals tell a whole category apart from single items; a
// device-source window overrides them.

#include "transfer/GroupTypeView.h"
#include "transfer/PrepareData.h"

#include "core/controller/DataCategory.h"

#include <QList>

#include <map>

template <typename T>
class CSrcSelectedView
{
public:
    CSrcSelectedView() = default;
    virtual ~CSrcSelectedView() = default;
    CSrcSelectedView(const CSrcSelectedView&) = delete;
    CSrcSelectedView& operator=(const CSrcSelectedView&) = delete;

    // The item stands for a whole category rather than one item.
    virtual bool isContainer(const T&) const { return false; }
    // The item that stands for the whole category of a type.
    virtual T categoryId(int) const { return T(); }
    // The type's data on the device is kept in sync with iCloud.
    virtual bool isSyncedType(int) const { return false; }

    // Not owned.
    void setTypeView(CGroupTypeView* view) { m_typeView = view; }
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }

    // Adds a batch of one type: its items (none when the batch stands for a
    // whole category) and the type's box with their number.
    void addItems(int type, const QList<T>& batch)
    {
        if (batch.isEmpty())
            return;
        const bool byCategory = m_mode == TRANS_PC2DEVICE;
        int count = 0;
        if (!isContainer(batch.first())) {
            const int key = byCategory ? categoryOfType(type) : type;
            for (const T& item : batch)
                m_items.emplace(key, item);
            count = batch.size();
        }
        if (m_typeView)
            m_typeView->addType(type, byCategory, count);
    }

    // The number of items under the checked keys; those keys are remembered.
    int selectedCount()
    {
        m_usedTypes.clear();
        if (!m_typeView)
            return 0;
        int sum = 0;
        for (int key : m_typeView->checkedTypes()) {
            m_usedTypes[key] = 0;
            sum += static_cast<int>(m_items.count(key));
        }
        return sum;
    }

    // A checked key is a message or voice-mail type, or synced with iCloud.
    bool hasBackupType() const
    {
        if (!m_typeView)
            return false;
        for (int key : m_typeView->checkedTypes()) {
            if (isMessageOrVoiceMailType(key) || isSyncedType(key))
                return true;
        }
        return false;
    }

    // The single items (not categories) under a key.
    int countOfType(int key) const
    {
        int count = 0;
        const auto [first, last] = m_items.equal_range(key);
        for (auto it = first; it != last; ++it)
            count += isContainer(it->second) ? 0 : 1;
        return count;
    }

    // One item fewer in the key's box; the items stay.
    void removeType(int key)
    {
        if (m_typeView)
            m_typeView->removeType(key);
    }

    void refreshTypeTexts()
    {
        if (m_typeView)
            m_typeView->refreshTexts();
    }

    // The items of one key, in the order they were added.
    QList<T> itemsOf(int key) const
    {
        QList<T> out;
        const auto [first, last] = m_items.equal_range(key);
        for (auto it = first; it != last; ++it)
            out << it->second;
        return out;
    }
    // The keys counted by the last selectedCount().
    const std::map<int, int>& usedTypes() const { return m_usedTypes; }

private:
    std::multimap<int, T> m_items;
    int m_mode = TRANS_NONE;
    std::map<int, int> m_usedTypes;
    CGroupTypeView* m_typeView = nullptr;
};
