#include "CMapTextTables.h"

#include "EngMemory.h"

#include <new>
#include <utility>

void CTextEntry::Clear(CTextEntry* entry)
{
    if (entry == nullptr)
        return;
    entry->first.Release();
    entry->second.Release();
    EngFree(entry->buffer);
    entry->buffer = nullptr;
    entry->used = 0;
    entry->room = 0;
}

void* CTextTable::operator new(size_t size) noexcept { return EngAlloc(size); }

void CTextTable::operator delete(void* block) noexcept { EngFree(block); }

CTextEntry* CTextTable::Append()
{
    if (m_count == m_capacity) {
        // Counts stay far below this; the guard keeps the byte size from wrapping.
        if (m_capacity > 0xFFFFu)
            return nullptr;
        const uint32_t capacity = m_capacity == 0 ? 4 : m_capacity * 2;
        auto* grown = static_cast<CTextEntry*>(EngAlloc(sizeof(CTextEntry) * capacity));
        if (grown == nullptr)
            return nullptr;
        for (uint32_t i = 0; i < m_count; ++i) {
            new (&grown[i]) CTextEntry(std::move(m_entries[i]));
            m_entries[i].~CTextEntry();
        }
        EngFree(m_entries);
        m_entries = grown;
        m_capacity = capacity;
    }
    return new (&m_entries[m_count++]) CTextEntry();
}

void CTextTable::Clear()
{
    for (uint32_t i = 0; i < m_count; ++i) {
        CTextEntry::Clear(&m_entries[i]);
        m_entries[i].~CTextEntry();
    }
    EngFree(m_entries);
    m_entries = nullptr;
    m_count = 0;
    m_capacity = 0;
}

CTextReader* CTextReader::Create(const void* source, uint32_t value, uint32_t value2)
{
    auto* table = new CTextTable(source);
    if (table == nullptr)
        return nullptr;
    auto* reader = new CTextReader(value, table, value2);
    if (reader == nullptr)
        delete table;
    return reader;
}

CTextReader::~CTextReader()
{
    m_table->Clear();
    delete m_table;
}

void* CTextReader::operator new(size_t size) noexcept { return EngAlloc(size); }

void CTextReader::operator delete(void* block) noexcept { EngFree(block); }

CMapTextTables* CMapTextTables::Of(CMapListNode* map)
{
    if (map == nullptr || map->Context() == nullptr)
        return nullptr;
    if (map->TextTables() == nullptr)
        map->SetTextTables(new CMapTextTables());
    // Only this class installs text tables on a lent map.
    return static_cast<CMapTextTables*>(map->TextTables());
}

void CMapTextTables::InstallMaker()
{
    CMapListNode::SetTextTablesMaker([](CMapListNode&) -> IMapListNodeTexts* { return new CMapTextTables(nullptr); });
}

void CMapTextTables::UninstallMaker()
{
    CMapListNode::SetTextTablesMaker(nullptr);
}

CMapTextTables::CMapTextTables(const IMapTextItemSource* items) : m_source(items)
{
    const uint16_t limit = items != nullptr ? items->ItemCount() : 0;
    if (limit == 0)
        return;
    m_items = static_cast<CMapTextItem*>(EngAlloc(sizeof(CMapTextItem) * limit));
    if (m_items == nullptr)
        return;   // no memory: an empty list
    m_capacity = limit;
    for (uint16_t item = 0; item < limit; ++item) {
        const uint16_t subEntries = items->SubEntryCount(item);
        for (uint16_t sub = 0; sub < subEntries; ++sub) {
            CMapTextRecord found;
            if (!items->IsPositioned(item, sub) || !items->GetSubEntry(item, sub, &found))
                continue;
            m_items[m_count++] = CMapTextItem{item,        sub,     found.record, found.values,
                                              found.values == nullptr ? uint16_t{0} : found.valueCount,
                                              nullptr,     found.description};
            break;
        }
    }
    // Cut to the count.
    if (m_count == 0) {
        EngFree(m_items);
        m_items = nullptr;
        m_capacity = 0;
    } else if (m_count < m_capacity) {
        if (auto* cut = static_cast<CMapTextItem*>(EngAlloc(sizeof(CMapTextItem) * m_count))) {
            for (uint16_t i = 0; i < m_count; ++i)
                cut[i] = m_items[i];
            EngFree(m_items);
            m_items = cut;
            m_capacity = m_count;
        }
    }
}

CMapTextTables::~CMapTextTables()
{
    for (uint16_t i = 0; i < m_count; ++i)
        delete m_items[i].reader;
    EngFree(m_items);
}

void* CMapTextTables::operator new(size_t size) noexcept { return EngAlloc(size); }

void CMapTextTables::operator delete(void* block) noexcept { EngFree(block); }

bool CMapTextTables::Add(uint16_t item, uint16_t subEntry, const void* record, const uint16_t* values,
                         uint16_t valueCount)
{
    if (m_count == m_capacity) {
        if (m_capacity == 0xFFFFu)
            return false;
        const uint32_t capacity = m_capacity == 0 ? 8u : (m_capacity >= 0x8000u ? 0xFFFFu : m_capacity * 2u);
        auto* grown = static_cast<CMapTextItem*>(EngAlloc(sizeof(CMapTextItem) * capacity));
        if (grown == nullptr)
            return false;
        for (uint16_t i = 0; i < m_count; ++i)
            grown[i] = m_items[i];
        EngFree(m_items);
        m_items = grown;
        m_capacity = static_cast<uint16_t>(capacity);
    }
    CMapTextItem& added = m_items[m_count++];
    added = CMapTextItem{item, subEntry, record, values, values == nullptr ? uint16_t{0} : valueCount, nullptr};
    return true;
}

CTextReader* CMapTextTables::ReaderOf(CMapTextItem& listed)
{
    if (listed.reader == nullptr) {
        const void* source = m_source != nullptr ? m_source->Description(listed.description) : listed.record;
        listed.reader = CTextReader::Create(source, listed.item, listed.subEntry);
    }
    return listed.reader;
}

CTextReader* CMapTextTables::GetById(uint16_t item)
{
    if (m_source != nullptr && item >= m_source->ItemCount())
        return nullptr;
    for (uint16_t i = 0; i < m_count; ++i) {
        if (m_items[i].item == item)
            return ReaderOf(m_items[i]);
    }
    return nullptr;
}

CTextReader* CMapTextTables::GetByIndex(uint32_t index)
{
    return index < m_count ? ReaderOf(m_items[index]) : nullptr;
}

bool CMapTextTables::ContainsValue(uint16_t value) const
{
    for (uint16_t i = 0; i < m_count; ++i) {
        for (uint16_t v = 0; v < m_items[i].valueCount; ++v) {
            if (m_items[i].values[v] == value)
                return true;
        }
    }
    return false;
}
