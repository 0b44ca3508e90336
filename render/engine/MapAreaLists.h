// The renderer's area table: lists of areas by row and column (one column per area type), drawn
// over the map by every frame, each area in its own style. A client swaps its own list into a
// place and swaps the earlier one back before freeing its own.
//
// The table never owns a list or an entry: whoever puts a list in keeps it, and takes it out
// again before it goes.
#pragma once

#include "MapDrawItem.h"
#include "SymbolVariants.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// The base of the table's entries; deleting an entry never touches another entry.
class MapAreaEntry {
public:
    static constexpr int32_t kOutline = 0;
    static constexpr int32_t kStyled = 1;

    virtual ~MapAreaEntry() = default;
    int32_t Kind() const { return m_kind; }

protected:
    explicit MapAreaEntry(int32_t kind) : m_kind(kind) {}

private:
    int32_t m_kind;
};

// An area of its own: a ring of (longitude, latitude) pairs in degrees and its style; without a
// style it is not drawn.
class MapAreaOutline final : public MapAreaEntry {
public:
    MapAreaOutline() : MapAreaEntry(kOutline) {}
    MapAreaOutline(std::vector<double> ring, const SymbolVariants* style)
        : MapAreaEntry(kOutline), ring(std::move(ring)), style(style)
    {
    }

    int32_t PointCount() const { return static_cast<int32_t>(ring.size() / 2); }

    std::vector<double> ring;
    const SymbolVariants* style = nullptr;
};

// Another entry's outline drawn in this entry's style instead of its own. Only an outline is
// followed: a styled entry over another styled entry draws nothing.
class MapStyledAreaEntry final : public MapAreaEntry {
public:
    MapStyledAreaEntry(const MapAreaEntry* area, const SymbolVariants* style)
        : MapAreaEntry(kStyled), area(area), style(style)
    {
    }

    const MapAreaEntry* area;
    const SymbolVariants* style;
};

// Entries by pointer; null entries are skipped, and so is a list without items.
struct MapAreaList {
    MapAreaEntry** items = nullptr;
    int32_t count = 0;
};

// The table is an area item of an overlay list that every frame draws, partial ones too; the
// facade attaches it when its engine is made, before any user layer of that list.
class MapAreaTable final : public MapDrawAreaItem {
public:
    static constexpr int32_t kRows = 1;
    static constexpr int32_t kColumns = 65536;
    static constexpr int32_t kOverlayList = 15;

    MapAreaTable() : MapDrawAreaItem(kGeographic) {}

    // Puts the list (none: nothing) at (row, column) and answers the list that was there, none
    // when the place held none. Outside the table nothing changes and the answer is none.
    MapAreaList* Swap(int32_t row, int32_t column, MapAreaList* list);
    MapAreaList* At(int32_t row, int32_t column) const;
    bool IsEmpty() const { return m_lists.empty(); }

    // One record per drawable area, row by row and column by column, in list order.
    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override;

private:
    static bool Inside(int32_t row, int32_t column);
    static int64_t Key(int32_t row, int32_t column) { return int64_t{row} * kColumns + column; }

    std::map<int64_t, MapAreaList*> m_lists;
    // The pass: the place being read and the next entry of its list.
    std::map<int64_t, MapAreaList*>::const_iterator m_place;
    int32_t m_entry = 0;
    bool m_passing = false;
};
