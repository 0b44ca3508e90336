// The result lists of the list queries and the views the screens read them through. A view
// gives out caching proxies made on demand and keeps only the most recently used ones, so a
// long list costs memory only for the rows on and near the screen.
#pragma once

#include "ObjectProxies.h"
#include "PlaceSearchObjects.h"

#include <QList>
#include <QSharedPointer>

#include <cstdint>
#include <vector>

namespace ns_PlaceSearch {

// Items in list order; with an index order, position i shows the item stored at order[i]
// (positions beyond the order show their own item).
template <class TPtr>
class CItemListOf : public IItemList {
public:
    int GetCount() override { return static_cast<int>(m_items.size()); }
    void GetItem(ISearchableObject_Ptr& out, int index) override
    {
        out.reset();
        if (index < 0 || index >= GetCount())
            return;
        size_t stored = static_cast<size_t>(index);
        if (stored < m_order.size()) {
            const int32_t ordered = m_order[stored];
            // An order entry outside the list shows nothing rather than reading past it.
            if (ordered < 0 || ordered >= GetCount())
                return;
            stored = static_cast<size_t>(ordered);
        }
        out = m_items[stored];
    }

    void Reserve(int count) { m_items.reserve(count > 0 ? static_cast<size_t>(count) : 0); }
    void Append(const TPtr& item) { m_items.push_back(item); }
    void SetIndexOrder(std::vector<int32_t> order) { m_order = std::move(order); }
    const std::vector<int32_t>& IndexOrder() const { return m_order; }

private:
    std::vector<TPtr> m_items;
    std::vector<int32_t> m_order;
};

class CObjectList : public CItemListOf<ISearchableObject_Ptr> {};
class CMapObjectList : public CItemListOf<ISearchableMapObject_Ptr> {};

// A least-recently-used cache from position to proxy, each entry costing 1.
template <class TProxy>
class CProxyCache {
public:
    explicit CProxyCache(int capacity) : m_capacity(capacity > 0 ? capacity : 1) {}

    // Null on a miss; a hit becomes the most recently used.
    QSharedPointer<TProxy> Find(int position)
    {
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].position == position) {
                Entry hit = m_entries.takeAt(i);
                m_entries.append(hit);
                return hit.proxy;
            }
        }
        return {};
    }
    // Replaces an entry of the same position, evicts the least recently used ones down to
    // capacity - 1, then adds the new one as the most recently used.
    void Insert(int position, const QSharedPointer<TProxy>& proxy)
    {
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].position == position) {
                m_entries.removeAt(i);
                break;
            }
        }
        while (m_entries.size() > m_capacity - 1)
            m_entries.removeFirst();
        m_entries.append(Entry{position, proxy});
    }
    void Clear() { m_entries.clear(); }
    int Size() const { return static_cast<int>(m_entries.size()); }
    template <class F>
    void ForEach(F f)
    {
        for (Entry& entry : m_entries)
            f(entry.position, entry.proxy);
    }

private:
    struct Entry {
        int position;
        QSharedPointer<TProxy> proxy;
    };
    QList<Entry> m_entries;   // least recently used first
    int m_capacity;
};

template <class TProxy>
class CListViewOf : public IItemList {
public:
    static constexpr int kProxyCacheCapacity = 16;

    explicit CListViewOf(const IItemList_Ptr& list, int capacity = kProxyCacheCapacity) : m_list(list), m_cache(capacity)
    {
    }
    ~CListViewOf() override
    {
        m_cache.Clear();
        m_list.reset();
    }

    int GetCount() override { return m_list ? m_list->GetCount() : 0; }
    void GetItem(ISearchableObject_Ptr& out, int index) override
    {
        out.reset();
        if (index < 0 || index >= GetCount())
            return;
        QSharedPointer<TProxy> proxy = m_cache.Find(index);
        if (!proxy) {
            ISearchableObject_Ptr item;
            m_list->GetItem(item, index);
            if (!item)
                return;
            proxy = QSharedPointer<TProxy>::create(item);
            m_cache.Insert(index, proxy);
        }
        out = proxy;
    }

    CProxyCache<TProxy>& Cache() { return m_cache; }

private:
    IItemList_Ptr m_list;
    CProxyCache<TProxy> m_cache;
};

class CObjectListView : public CListViewOf<CSearchObjectProxy> {
public:
    using CListViewOf::CListViewOf;
};

class CMapObjectListView : public CListViewOf<CMapObjectProxy> {
public:
    using CListViewOf::CListViewOf;
    // index < 0: every cached proxy's position information; else only that position's.
    void DropProxyPositions(int index)
    {
        Cache().ForEach([index](int position, const QSharedPointer<CMapObjectProxy>& proxy) {
            if (index < 0 || position == index)
                proxy->DropPositionInfo();
        });
    }
};

}  // namespace ns_PlaceSearch
