#include "MapAreaLists.h"

bool MapAreaTable::Inside(int32_t row, int32_t column)
{
    return row >= 0 && row < kRows && column >= 0 && column < kColumns;
}

MapAreaList* MapAreaTable::Swap(int32_t row, int32_t column, MapAreaList* list)
{
    if (!Inside(row, column))
        return nullptr;
    MapAreaList* previous = nullptr;
    const auto at = m_lists.find(Key(row, column));
    if (at != m_lists.end()) {
        previous = at->second;
        m_lists.erase(at);
    }
    if (list != nullptr)
        m_lists.emplace(Key(row, column), list);
    // A pass never spans a swap: the next one starts from the table as it is then.
    m_passing = false;
    return previous;
}

MapAreaList* MapAreaTable::At(int32_t row, int32_t column) const
{
    if (!Inside(row, column))
        return nullptr;
    const auto at = m_lists.find(Key(row, column));
    return at != m_lists.end() ? at->second : nullptr;
}

int32_t MapAreaTable::Prepare(const double[4], int32_t, const int32_t[6])
{
    if (m_lists.empty())
        return 0;
    m_place = m_lists.begin();
    m_entry = 0;
    m_passing = true;
    return 1;
}

int32_t MapAreaTable::Next(OverlayPart* part)
{
    if (!m_passing || part == nullptr)
        return 0;
    for (; m_place != m_lists.end(); ++m_place, m_entry = 0) {
        const MapAreaList* list = m_place->second;
        if (list == nullptr || list->items == nullptr)
            continue;
        while (m_entry < list->count) {
            const MapAreaEntry* entry = list->items[m_entry++];
            const MapAreaOutline* outline = dynamic_cast<const MapAreaOutline*>(entry);
            const SymbolVariants* style = outline != nullptr ? outline->style : nullptr;
            if (const auto* styled = dynamic_cast<const MapStyledAreaEntry*>(entry)) {
                outline = dynamic_cast<const MapAreaOutline*>(styled->area);
                style = styled->style;
            }
            if (outline == nullptr || style == nullptr || outline->PointCount() == 0)
                continue;
            auto& record = static_cast<OverlayPartD&>(*part);
            record.points = outline->ring.data();
            record.count = outline->PointCount();
            record.styles = *style;
            record.edgeFlags = nullptr;
            return 1;
        }
    }
    m_passing = false;
    return 0;
}

void MapAreaTable::Finish() { m_passing = false; }
