#include "cvnCGenericOutput.h"

#include <cstddef>
#include <new>

void cvnCGenericOutput::RemoveLast()
{
    if (!m_items.empty())
        m_items.pop_back();
}

void cvnCGenericOutput::RemoveAt(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return;
    m_items.erase(m_items.begin() + index);
}

void cvnCGenericOutput::DeleteAll()
{
    // Taken out first, so that an item's destructor never sees itself still listed.
    std::vector<Entry> items;
    items.swap(m_items);
    if (!m_ownsItems)
        return;
    for (const Entry& entry : items) {
        if (entry.item != nullptr && entry.deleter != nullptr)
            entry.deleter(entry.item);
    }
}

bool cvnCGenericOutput::AddItem(void* item, Deleter deleter)
{
    try {
        m_items.push_back(Entry{item, deleter});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void* cvnCGenericOutput::ItemAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(index)].item;
}
