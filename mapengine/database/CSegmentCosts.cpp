#include "CSegmentCosts.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Converting inf, NaN or anything past 2^32 to unsigned is undefined: every computed cost is
// held to [0, kEventCostMax]. NaN counts as the dearest passable cost.
uint32_t ClampCost(double cost)
{
    if (std::isnan(cost)) {
        return kEventCostMax;
    }
    if (cost <= 0.0) {
        return 0;
    }
    if (cost >= static_cast<double>(kEventCostMax)) {
        return kEventCostMax;
    }
    return static_cast<uint32_t>(cost);
}

bool Skipped(const CEventKeySet* filter, uint32_t eventKey)
{
    return filter != nullptr && filter->Contains(eventKey);
}

}  // namespace

bool CEventKeySet::Contains(uint32_t key) const
{
    return keys != nullptr && std::binary_search(keys, keys + count, key);
}

int CRoutingValue::Get(uint32_t base, uint8_t speedClass, uint32_t* out, const IEventCostScale& scale) const
{
    switch (kind) {
    case kDistance:
        *out = ClampCost(static_cast<double>(base) + scale.DistanceToLength(static_cast<double>(value)));
        return 1;
    case kFactor:
        *out = ClampCost(static_cast<double>(static_cast<float>(base) * value));
        return 1;
    case kImpassable:
        *out = kEventCostImpassable;
        return 1;
    case kSpeedLimit: {
        // A limit of 0 (or below) would divide by zero: the road is closed.
        if (!(value > 0.0f)) {
            *out = kEventCostImpassable;
            return 1;
        }
        const float v = static_cast<float>(scale.SpeedOfClass(speedClass));
        *out = base;
        if (v > value) {
            *out = ClampCost(static_cast<double>((static_cast<float>(base) * v) / value));
        }
        return 1;
    }
    default:
        return 0;
    }
}

CRoutingValue CEventItem::ConvertValue(const CRoutingValue& value, const CEventItem& item, const IEventCostScale& scale)
{
    if ((item.levelColumn & kNeutralColumn) != 0) {
        return {CRoutingValue::kDistance, 0.0f};
    }
    if (item.totalLength == 0) {
        return value;
    }
    const float total = static_cast<float>(item.totalLength);
    const float part = static_cast<float>(item.partLength);
    switch (value.kind) {
    case CRoutingValue::kDistance:
        return {CRoutingValue::kFactor, value.value / total};
    case CRoutingValue::kFactor:
        return {CRoutingValue::kFactor, (value.value - 1.0f) * part / total};
    case CRoutingValue::kSpeedLimit: {
        if (!(value.value > 0.0f)) {
            return {CRoutingValue::kImpassable, 0.0f};
        }
        const float v = static_cast<float>(scale.SpeedOfClass(item.speedClass));
        if (v > value.value) {
            return {CRoutingValue::kFactor, (v / value.value - 1.0f) * part / total};
        }
        return {CRoutingValue::kFactor, 0.0f};
    }
    default:
        return value;
    }
}

int CSegmentValueTable::EvalWhole(uint16_t key, uint32_t base, uint8_t speedClass, uint32_t* out, int* found,
                                  const CEventKeySet* filter, const IEventCostScale& scale) const
{
    *out = base;
    *found = 0;
    auto it = m_values.LowerBound(Key{key, kWholeSegment, 0});
    int result = it != m_values.End() ? 1 : 0;
    for (; result == 1 && it != m_values.End() && std::get<0>(it->first) == key; ++it) {
        if (Skipped(filter, std::get<2>(it->first))) {
            continue;
        }
        *found = 1;
        uint32_t s = base;
        result = it->second.Get(base, speedClass, &s, scale);
        if (result == 1 && s > *out) {
            *out = s;
            if (s == kEventCostImpassable) {
                break;
            }
        }
    }
    return result;
}

int CSegmentValueTable::EvalParts(uint16_t key, uint32_t base, uint32_t* out, int* found, const CEventKeySet* filter) const
{
    *out = base;
    *found = 0;
    auto it = m_values.LowerBound(Key{key, 0, 0});
    if (it == m_values.End()) {
        return 0;
    }
    int result = 1;
    uint16_t d = 0;
    float e = 0.0f;
    float f = 0.0f;
    for (; it != m_values.End() && std::get<0>(it->first) == key && std::get<1>(it->first) < kWholeSegment; ++it) {
        if (Skipped(filter, std::get<2>(it->first))) {
            continue;
        }
        *found = 1;
        const uint16_t index = std::get<1>(it->first);
        const CRoutingValue& v = it->second;
        if (v.kind == CRoutingValue::kImpassable) {
            *out = kEventCostImpassable;
            break;
        }
        if (v.kind != CRoutingValue::kFactor) {
            result = 0;
            break;
        }
        if (index == 0) {
            f += v.value;
        } else {
            // Increments under one shared index count only once, the largest.
            if (d == 0) {
                d = index;
            }
            if (index != d) {
                f += e;
                d = index;
                e = v.value;
            } else if (v.value > e) {
                e = v.value;
            }
        }
    }
    if (result == 1 && *found != 0 && *out != kEventCostImpassable) {
        const float h = e + f;
        if (h > 0.0f) {
            *out = ClampCost(static_cast<double>(*out) + (static_cast<double>(static_cast<float>(base) * h) + 0.5));
        }
    }
    return result;
}

CSegmentCostTables::CSegmentCostTables(CAllocatorRef* allocator, uint16_t rowCount, uint16_t columnCount,
                                       const IEventCostScale& scale)
    : m_allocator(allocator), m_rows(new (std::nothrow) RecordMap*[rowCount]()), m_rowCount(m_rows != nullptr ? rowCount : 0),
      m_columnCount(columnCount), m_scale(scale)
{
}

CSegmentCostTables::~CSegmentCostTables()
{
    Clear();
    delete[] m_rows;
}

void CSegmentCostTables::Clear()
{
    for (uint32_t row = 0; row < m_rowCount; ++row) {
        FreeRow(row);
    }
}

CSegmentCostTables::RecordMap* CSegmentCostTables::Map(uint32_t row, uint32_t column) const
{
    if (row >= m_rowCount || column >= m_columnCount || m_rows[row] == nullptr) {
        return nullptr;
    }
    return &m_rows[row][column];
}

int CSegmentCostTables::CreateRow(uint32_t row)
{
    if (m_rows[row] != nullptr) {
        return 0;
    }
    // Record maps are placed one by one so that each carries the allocator reference.
    void* block = ::operator new[](sizeof(RecordMap) * std::max<uint32_t>(m_columnCount, 1), std::nothrow);
    if (block == nullptr) {
        return 0;
    }
    auto* maps = static_cast<RecordMap*>(block);
    for (uint32_t c = 0; c < m_columnCount; ++c) {
        new (&maps[c]) RecordMap(m_allocator);
    }
    m_rows[row] = maps;
    return 1;
}

void CSegmentCostTables::FreeRow(uint32_t row)
{
    RecordMap* maps = m_rows[row];
    if (maps == nullptr) {
        return;
    }
    for (uint32_t c = 0; c < m_columnCount; ++c) {
        for (auto it = maps[c].Begin(); it != maps[c].End(); ++it) {
            delete it->second;
        }
        maps[c].~RecordMap();
    }
    ::operator delete[](static_cast<void*>(maps));
    m_rows[row] = nullptr;
}

void CSegmentCostTables::FreeRowIfEmpty(uint32_t row)
{
    RecordMap* maps = m_rows[row];
    if (maps == nullptr) {
        return;
    }
    for (uint32_t c = 0; c < m_columnCount; ++c) {
        if (!maps[c].Empty()) {
            return;
        }
    }
    FreeRow(row);
}

int CSegmentCostTables::AddEventItems(CEventItem* items, uint32_t count, const CRoutingValue& value,
                                      uint32_t eventKey, uint32_t* unmerged)
{
    // Item lists are walked with 16-bit counters.
    if (count > 0xFFFF) {
        return 0;
    }
    int result = 1;
    uint32_t i = 0;
    for (; i < count; ++i) {
        result = AddItem(items[i], value, eventKey);
        if (result == 0) {
            break;
        }
        if (items[i].IsPart() && items[i].pending == 0 && unmerged != nullptr && *unmerged > 0) {
            --*unmerged;
        }
    }
    if (result == 0) {
        // Take back what this call stored (the event key is new, so every entry of it is
        // this call's): no cost change may outlive a failed add.
        for (uint32_t j = 0; j <= i && j < count; ++j) {
            const CEventItemRef ref{items[j].record, items[j].segmentKey, items[j].layerRow, items[j].levelColumn};
            RemoveItem(ref, eventKey);
        }
    }
    return result;
}

int CSegmentCostTables::AddItem(CEventItem& item, const CRoutingValue& value, uint32_t eventKey)
{
    if (item.layerRow >= m_rowCount || item.Column() >= m_columnCount) {
        return 0;
    }
    if (m_rows[item.layerRow] == nullptr) {
        if (CreateRow(item.layerRow) == 0) {
            return 0;
        }
        return AddToNewTable(item, value, eventKey);
    }
    RecordMap* map = Map(item.layerRow, item.Column());
    auto it = map->Find(item.record);
    if (it != map->End() && it->second != nullptr) {
        return MergeItem(*it->second, item, value, eventKey);
    }
    return AddToNewTable(item, value, eventKey);
}

int CSegmentCostTables::AddToNewTable(CEventItem& item, const CRoutingValue& value, uint32_t eventKey)
{
    auto* table = new (std::nothrow) CSegmentValueTable(m_allocator);
    if (table == nullptr) {
        FreeRowIfEmpty(item.layerRow);
        return 0;
    }
    RecordMap* map = Map(item.layerRow, item.Column());
    int result = MergeItem(*table, item, value, eventKey);
    if (result != 0) {
        auto it = map->InsertUnique(item.record, table);
        result = it != map->End() && it->second == table ? 1 : 0;
    }
    if (result == 0) {
        delete table;
        FreeRowIfEmpty(item.layerRow);
    }
    return result;
}

int CSegmentCostTables::MergeItem(CSegmentValueTable& table, CEventItem& item, const CRoutingValue& value,
                                  uint32_t eventKey)
{
    using Key = CSegmentValueTable::Key;
    auto& values = table.Values();
    const uint16_t k = item.segmentKey;
    CRoutingValue v = CEventItem::ConvertValue(value, item, m_scale);
    if (!item.IsPart()) {
        return values.InsertUnique(Key{k, CSegmentValueTable::kWholeSegment, eventKey}, v) != values.End() ? 1 : 0;
    }
    float p = v.value;
    if (!v.IsImpassable()) {
        RecordMap* map = Map(item.layerRow, item.Column());
        // Entries may be added while walking: the tree's iterators stay valid across inserts.
        for (auto it = values.LowerBound(Key{k, 0, 0});
             it != values.End() && std::get<0>(it->first) == k && std::get<1>(it->first) == 0; ++it) {
            const uint32_t x = std::get<2>(it->first);
            if (x == eventKey || it->second.IsImpassable()) {
                continue;
            }
            auto related = map->Find(item.relatedRecord);
            if (related == map->End() || related->second == nullptr) {
                continue;
            }
            CSegmentValueTable& w = *related->second;
            if (w.Values().Find(Key{item.relatedKey, CSegmentValueTable::kWholeSegment, x}) == w.Values().End()) {
                continue;
            }
            const CRoutingValue wv = CEventItem::ConvertValue(
                w.Values().Find(Key{item.relatedKey, CSegmentValueTable::kWholeSegment, x})->second, item, m_scale);
            uint16_t d = 1;
            auto known = w.PartIndexes().Find(item.relatedKey);
            if (known != w.PartIndexes().End()) {
                d = known->second;
            } else {
                auto last = values.LowerBound(Key{k, CSegmentValueTable::kWholeSegment, 0});
                if (last != values.Begin()) {
                    --last;
                    if (std::get<0>(last->first) == k && std::get<1>(last->first) > 0 &&
                        std::get<1>(last->first) < CSegmentValueTable::kWholeSegment - 1) {
                        d = static_cast<uint16_t>(std::get<1>(last->first) + 1);
                    }
                }
                if (w.PartIndexes().InsertUnique(item.relatedKey, d) == w.PartIndexes().End()) {
                    return 0;
                }
            }
            if (values.Find(Key{k, d, eventKey}) == values.End()) {
                if (values.InsertUnique(Key{k, d, eventKey}, v) == values.End()) {
                    return 0;
                }
                p = 0.0f;
                v.value = 0.0f;
            }
            if (values.Find(Key{k, d, x}) == values.End()) {
                if (values.InsertUnique(Key{k, d, x}, wv) == values.End()) {
                    return 0;
                }
                it->second.value -= wv.value;
            }
        }
    }
    bool own = false;
    for (auto it = values.LowerBound(Key{k, 0, eventKey});
         it != values.End() && it->first == Key{k, 0, eventKey}; ++it) {
        it->second.value += p;
        item.pending = 0;
        own = true;
    }
    if (own) {
        return 1;
    }
    return values.InsertUnique(Key{k, 0, eventKey}, CRoutingValue{v.kind, p}) != values.End() ? 1 : 0;
}

int CSegmentCostTables::RemoveEventItems(const CEventItemRef* refs, uint32_t count, uint32_t eventKey)
{
    int result = 1;
    for (uint32_t i = 0; i < count; ++i) {
        if (RemoveItem(refs[i], eventKey) == 0) {
            result = 0;
        }
    }
    return result;
}

int CSegmentCostTables::RemoveItem(const CEventItemRef& ref, uint32_t eventKey)
{
    const uint32_t column = ref.levelColumn & 0x7F;
    if (ref.layerRow >= m_rowCount || column >= m_columnCount) {
        return 0;
    }
    // Rows go only when emptied: an event naming one segment twice finds it gone the second
    // time, which is no failure.
    if (m_rows[ref.layerRow] == nullptr) {
        return 1;
    }
    RecordMap* map = Map(ref.layerRow, column);
    auto found = map->Find(ref.record);
    if (found == map->End()) {
        return 1;
    }
    if (CSegmentValueTable* table = found->second) {
        // Shared part indexes are given per related key, so the event's indexes need not run
        // 0, 1, 2, ... without a gap: every entry of the event under this key goes.
        auto& values = table->Values();
        for (auto it = values.LowerBound(CSegmentValueTable::Key{ref.segmentKey, 0, 0});
             it != values.End() && std::get<0>(it->first) == ref.segmentKey;) {
            if (std::get<2>(it->first) == eventKey) {
                it = values.Erase(it);
            } else {
                ++it;
            }
        }
        if (!table->Empty()) {
            return 1;
        }
        delete table;
    }
    map->Erase(found);
    if (map->Empty()) {
        FreeRowIfEmpty(ref.layerRow);
    }
    return 1;
}

CSegmentValueTable* CSegmentCostTables::FindValueTable(uint32_t row, uint32_t column, uint32_t record) const
{
    RecordMap* map = Map(row, column);
    if (map == nullptr) {
        return nullptr;
    }
    auto it = map->Find(record);
    return it != map->End() ? it->second : nullptr;
}

bool CSegmentCostTables::HasEntries(uint32_t row, uint32_t column) const
{
    RecordMap* map = Map(row, column);
    return map != nullptr && !map->Empty();
}

int ApplyEventCosts(const CSegmentValueTable& table, CSegmentCostContext& context, const CEventKeySet* filter,
                    const IEventCostScale& scale)
{
    uint8_t speedClass = 0;
    if (context.recordKind == 17) {
        speedClass = context.speedClass;
    } else if (context.recordKind == 18) {
        speedClass = static_cast<uint8_t>((context.attributeWord >> 10) & 7);
    } else {
        return 0;
    }
    return table.EvalWhole(context.segmentKey, context.baseCost, speedClass, &context.modifiedCost, &context.found,
                           filter, scale) != 0
               ? 1
               : 0;
}

int ApplyEventPartCost(const CSegmentValueTable& table, uint32_t rowWord, uint32_t record, CSegmentPart& part,
                       const CEventKeySet* filter, const CSegmentCostTables& tables, const IEventPartColumns& columns)
{
    if (part.record == record) {
        return table.EvalParts(part.segmentKey, part.baseCost, &part.modifiedCost, &part.found, filter);
    }
    const uint32_t map = rowWord & 0xFFFF;
    uint32_t column = 0;
    if (columns.ColumnOfLayerCode(map, static_cast<uint16_t>(rowWord >> 16), &column) == 0) {
        return 0;
    }
    const CSegmentValueTable* other = tables.FindValueTable(map, column, part.record);
    if (other == nullptr) {
        return 0;
    }
    return other->EvalParts(part.segmentKey, part.baseCost, &part.modifiedCost, &part.found, filter);
}

int ApplyEventPartCosts(const CSegmentValueTable& table, CSegmentCostContext& context, const CEventKeySet* filter,
                        const CSegmentCostTables& tables, const IEventPartColumns& columns)
{
    int present = 0;
    for (CSegmentPart& part : context.parts) {
        if (part.present != 0) {
            part.modifiedCost = part.baseCost;
            part.found = 0;
            ++present;
        }
    }
    if (present == 0) {
        return 0;
    }
    if (present == 1) {
        CSegmentPart& part = context.parts[0].present != 0 ? context.parts[0] : context.parts[1];
        return table.EvalParts(context.segmentKey, part.baseCost, &part.modifiedCost, &part.found, filter);
    }
    const int first = ApplyEventPartCost(table, context.rowWord, context.record, context.parts[0], filter, tables, columns);
    const int second = ApplyEventPartCost(table, context.rowWord, context.record, context.parts[1], filter, tables, columns);
    return first == 1 && second == 1 ? 1 : 0;
}
