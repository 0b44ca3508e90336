// The engine's map-control records, keyed by map-set number, with the sub-map chosen for the
// current view; and the choices made over all records.
#pragma once

#include "CMapControl.h"

#include <cstddef>
#include <cstdint>

class CUShortMap {
public:
    static constexpr uint16_t kNone = 0xFFFF;

    CUShortMap() = default;
    ~CUShortMap() { Clear(); }
    CUShortMap(const CUShortMap&) = delete;
    CUShortMap& operator=(const CUShortMap&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Appends the record under key and takes it over. 1, or 0 when memory runs out (the
    // record then stays the caller's).
    int Add(uint16_t key, CMapControl* record);
    // The first record stored under key, or null.
    CMapControl* Find(uint16_t key) const;
    // A list of clones of the records (sharing their entries) with the same keys and current
    // choice; null when memory runs out.
    CUShortMap* Clone() const;
    // Frees the records (their entries unless borrowed) and the arrays; no current choice.
    void Clear();

    uint16_t Count() const { return m_count; }
    CMapControl* At(uint16_t index) const { return index < m_count ? m_items[index] : nullptr; }
    uint16_t KeyAt(uint16_t index) const { return index < m_count ? m_keys[index] : kNone; }

    uint16_t currentRecord = kNone;
    uint16_t currentEntry = kNone;

private:
    CMapControl** m_items = nullptr;   // engine pool
    uint16_t* m_keys = nullptr;        // engine pool
    uint16_t m_count = 0;
};

// Chooses the record and sub-map for the view: the last record that fits it exactly, else
// the first (from the last) that holds it at a smaller scale, with the scale that would show
// it. Records whose map refuses the view's scale at the current detail setting are skipped.
// suggest, suggestedScale and noFallback (any may be null) tell whether a scale is suggested,
// which, and whether the no-fallback flag is set. Returns 1 when the choice changed or a scale
// is suggested; the choice becomes the list's current one.
int SelectMapControl(CUShortMap& list, const MapControlRequest& request, int* suggest, double* suggestedScale,
                     int* noFallback);
// Applies the current sub-map of the current record and none of the others. 1 when every
// record had entries.
int ApplyMapControl(CUShortMap& list, uint8_t* flags, uint32_t flagCount);
// The smallest scale at which a sub-map covers the point; 0 when none does or while the
// no-fallback flag is set.
double SmallestCoveringScale(const CUShortMap& list, MapPoint point);
