// One list over the rows of several result lists without copying them: each entry names a
// source list and a row in it. A new source is merged into the entries in one pass, so every
// source must already be in the view's order; the distance orders here are the only ones the
// place lists and the merged lists use, which keeps that true.
#pragma once

#include "PlaceSearchObjects.h"

#include <QVector>

#include <cstdint>

class cvnBCPlace;

namespace ns_PlaceSearch {

// A distance below zero is unknown; it sorts after every known one, in every list.
inline constexpr double kUnknownDistanceKey = 1e20;
inline double DistanceSortKey(double distance) { return distance < 0.0 ? kUnknownDistanceKey : distance; }

// True when a comes before b.
using ItemLess = bool (*)(const ISearchableObject_Ptr& a, const ISearchableObject_Ptr& b);

// By the map objects' distances, unknown last; false when either item is no map object.
bool ItemDistanceLess(const ISearchableObject_Ptr& a, const ISearchableObject_Ptr& b);
// By the names' UTF-16 code units, without the language sorting table.
bool ItemNameCodeLess(const ISearchableObject_Ptr& a, const ISearchableObject_Ptr& b);
// The same distance order over places (GetPlaceDistance), for the lists that sort places
// before they become rows; a null place has no distance.
bool PlaceDistanceLess(const cvnBCPlace* a, const cvnBCPlace* b);

class CMergedView : public IItemList {
public:
    struct Entry {
        int32_t source = 0;
        int32_t row = 0;
        bool operator==(const Entry&) const = default;
    };

    // A negative maximum means no maximum.
    explicit CMergedView(int maximumCount);
    ~CMergedView() override;

    // The entries, cut to the maximum.
    int GetCount() override;
    // Null outside the counted entries.
    void GetItem(ISearchableObject_Ptr& out, int index) override;
    // Row `row` of source `source`; null for a source number or row it does not have.
    void EntryItem(ISearchableObject_Ptr& out, int source, int row) const;

    // Set before sources are added; without one the new rows go first.
    void SetComparator(ItemLess less) { m_less = less; }
    ItemLess Comparator() const { return m_less; }

    // Appends the source and merges its rows, in its own order, into the entries. With a
    // positive radius a row after one just taken is skipped while it is no map object or lies
    // farther than the radius (kilometres). A null or empty source adds no entry.
    void AddSource(const IItemList_Ptr& source, float radius);

    int GetSourceCount() const { return static_cast<int>(m_sources.size()); }
    const QVector<Entry>& Entries() const { return m_entries; }
    // The union list's final sort replaces the entries with a permutation of them.
    void SetEntries(QVector<Entry> entries) { m_entries = std::move(entries); }

private:
    QVector<IItemList_Ptr> m_sources;
    QVector<Entry> m_entries;
    int m_maximumCount;
    ItemLess m_less = nullptr;
};
using CMergedView_Ptr = QSharedPointer<CMergedView>;

}  // namespace ns_PlaceSearch
