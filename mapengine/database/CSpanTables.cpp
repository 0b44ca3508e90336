#include "CSpanTables.h"

#include <new>

const CSpan* CSpanSetHandle::AtCursor()
{
    if (m_cursor == m_set.End()) {
        return nullptr;
    }
    m_current = ToSpan(m_cursor);
    return &m_current;
}

const CSpan* CSpanSetHandle::First()
{
    m_cursor = m_set.Begin();
    return AtCursor();
}

const CSpan* CSpanSetHandle::Next()
{
    if (m_cursor != m_set.End()) {
        ++m_cursor;
    }
    return AtCursor();
}

void CSpanSetHandle::CopyAll(CSpan* out) const
{
    ForEach([&out](const CSpan& span) { *out++ = span; });
}

CSpanKeyMap::~CSpanKeyMap()
{
    for (auto it = m_keys.Begin(); it != m_keys.End(); ++it) {
        delete it->second;
    }
}

int CSpanKeyMap::AddSpan(uint16_t segmentKey, const CSpan& span)
{
    auto it = m_keys.InsertUnique(segmentKey, nullptr);
    if (it == m_keys.End()) {
        return 0;
    }
    if (it->second == nullptr) {
        it->second = new (std::nothrow) CSpanSetHandle(m_allocator);
        if (it->second == nullptr) {
            m_keys.Erase(it);
            return 0;
        }
    }
    CSpanSetHandle* set = it->second;
    // Counts and copies are 16-bit: a set holds at most 0xFFFF spans, so that an array sized
    // from GetCount takes them all.
    const CSpanSetHandle::Key key{span.eventKey, span.start, span.end};
    if (set->Spans().Count() >= 0xFFFF) {
        return set->Spans().Find(key) != set->Spans().End() ? 1 : 0;
    }
    const auto added = set->Spans().InsertUnique(key, CSpanSetHandle::Value{span.eventCode, span.flag});
    if (added == set->Spans().End()) {
        if (set->Spans().Empty()) {
            delete set;
            m_keys.Erase(it);
        }
        return 0;
    }
    return 1;
}

void CSpanKeyMap::RemoveSpan(uint16_t segmentKey, const CSpan& span)
{
    auto it = m_keys.Find(segmentKey);
    if (it == m_keys.End()) {
        return;
    }
    if (it->second != nullptr) {
        it->second->Spans().EraseKey(CSpanSetHandle::Key{span.eventKey, span.start, span.end});
        if (!it->second->Spans().Empty()) {
            return;
        }
        delete it->second;
    }
    m_keys.Erase(it);
}

CSpanSetHandle* CSpanKeyMap::Find(uint16_t segmentKey) const
{
    auto it = m_keys.Find(segmentKey);
    return it != m_keys.End() ? it->second : nullptr;
}

CSpanTables::CSpanTables(CAllocatorRef* allocator, const std::vector<uint8_t>& levelCounts)
    : m_allocator(allocator), m_levels(levelCounts), m_rows(new (std::nothrow) RecordMap*[levelCounts.size()]())
{
    if (m_rows == nullptr) {
        m_levels.clear();
    }
}

CSpanTables::~CSpanTables()
{
    Clear();
    delete[] m_rows;
}

void CSpanTables::Clear()
{
    for (uint32_t row = 0; row < m_levels.size(); ++row) {
        FreeRow(row);
    }
}

CSpanTables::RecordMap* CSpanTables::Map(uint32_t row, uint32_t column) const
{
    if (row >= m_levels.size() || column >= m_levels[row] || m_rows[row] == nullptr) {
        return nullptr;
    }
    return &m_rows[row][column];
}

int CSpanTables::CreateRow(uint32_t row)
{
    if (m_rows[row] != nullptr) {
        return 0;
    }
    void* block = ::operator new[](sizeof(RecordMap) * (m_levels[row] > 0 ? m_levels[row] : 1), std::nothrow);
    if (block == nullptr) {
        return 0;
    }
    auto* maps = static_cast<RecordMap*>(block);
    for (uint32_t c = 0; c < m_levels[row]; ++c) {
        new (&maps[c]) RecordMap(m_allocator);
    }
    m_rows[row] = maps;
    return 1;
}

void CSpanTables::FreeRow(uint32_t row)
{
    RecordMap* maps = m_rows[row];
    if (maps == nullptr) {
        return;
    }
    for (uint32_t c = 0; c < m_levels[row]; ++c) {
        for (auto it = maps[c].Begin(); it != maps[c].End(); ++it) {
            delete it->second;
        }
        maps[c].~RecordMap();
    }
    ::operator delete[](static_cast<void*>(maps));
    m_rows[row] = nullptr;
}

void CSpanTables::FreeRowIfEmpty(uint32_t row)
{
    RecordMap* maps = m_rows[row];
    if (maps == nullptr) {
        return;
    }
    for (uint32_t c = 0; c < m_levels[row]; ++c) {
        if (!maps[c].Empty()) {
            return;
        }
    }
    FreeRow(row);
}

int CSpanTables::AddEventSpans(const CSpanItem* spans, uint32_t count, uint32_t eventKey, uint16_t eventCode,
                               int neutral)
{
    if (count > 0xFFFF) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const CSpan span{eventKey, eventCode, spans[i].start, spans[i].end,
                         static_cast<uint8_t>(neutral != 0 || (spans[i].direction & 0xFF) != 0 ? 1 : 0)};
        if (AddSpan(spans[i], span) == 0) {
            return 0;
        }
    }
    return 1;
}

int CSpanTables::AddSpan(const CSpanItem& item, const CSpan& span)
{
    if (item.layerRow >= m_levels.size() || item.levelColumn >= m_levels[item.layerRow]) {
        return 0;
    }
    if (m_rows[item.layerRow] == nullptr) {
        if (CreateRow(item.layerRow) == 0) {
            return 0;
        }
        return AddToNewRecord(item, span);
    }
    RecordMap* map = Map(item.layerRow, item.levelColumn);
    auto it = map->Find(item.record);
    if (it != map->End() && it->second != nullptr) {
        return it->second->AddSpan(item.segmentKey, span);
    }
    return AddToNewRecord(item, span);
}

int CSpanTables::AddToNewRecord(const CSpanItem& item, const CSpan& span)
{
    RecordMap* map = Map(item.layerRow, item.levelColumn);
    auto it = map->InsertUnique(item.record, nullptr);
    int result = 0;
    if (it != map->End()) {
        if (it->second == nullptr) {
            it->second = new (std::nothrow) CSpanKeyMap(m_allocator);
        }
        result = it->second != nullptr ? it->second->AddSpan(item.segmentKey, span) : 0;
        if (it->second == nullptr || it->second->Empty()) {
            delete it->second;
            map->Erase(it);
        }
    }
    if (result == 0) {
        FreeRowIfEmpty(item.layerRow);
    }
    return result;
}

int CSpanTables::RemoveEventSpans(const CSpanItem* spans, uint32_t count, uint32_t eventKey, uint16_t eventCode)
{
    int result = 1;
    for (uint32_t i = 0; i < count; ++i) {
        if (RemoveSpan(spans[i], eventKey, eventCode) == 0) {
            result = 0;
        }
    }
    return result;
}

int CSpanTables::RemoveSpan(const CSpanItem& item, uint32_t eventKey, uint16_t eventCode)
{
    if (item.layerRow >= m_levels.size() || item.levelColumn >= m_levels[item.layerRow]) {
        return 0;
    }
    // Rows go only when emptied: a span copied twice finds it gone the second time.
    RecordMap* map = Map(item.layerRow, item.levelColumn);
    if (map == nullptr) {
        return 1;
    }
    auto it = map->Find(item.record);
    if (it == map->End()) {
        return 1;
    }
    if (it->second != nullptr) {
        it->second->RemoveSpan(item.segmentKey, CSpan{eventKey, eventCode, item.start, item.end, 0});
        if (!it->second->Empty()) {
            return 1;
        }
        delete it->second;
    }
    map->Erase(it);
    if (map->Empty()) {
        FreeRowIfEmpty(item.layerRow);
    }
    return 1;
}

CSpanKeyMap* CSpanTables::FindKeyMap(uint32_t row, uint32_t column, uint32_t record) const
{
    RecordMap* map = Map(row, column);
    if (map == nullptr) {
        return nullptr;
    }
    auto it = map->Find(record);
    return it != map->End() ? it->second : nullptr;
}

bool CSpanTables::HasEntries(uint32_t row, uint32_t column) const
{
    RecordMap* map = Map(row, column);
    return map != nullptr && !map->Empty();
}
