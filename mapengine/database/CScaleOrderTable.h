// Lists of items (engine layers) keyed by scale: the entry in effect at a scale is the last
// one whose key is at most the scale. The map service's object picking takes from it the
// layers to inspect, in order, at the current scale, keeping only the items both of whose
// flags it has set.
//
// Text form: n, the list of the first entry (key -1, below every scale), then n pairs of a
// key and a list, a list being "{" item numbers "}". Filled at start-up, read by one thread.
#pragma once

#include "CEngObjectArray.h"
#include "CUShortArray.h"

#include <cstdint>

class CScaleOrderTable {
public:
    static constexpr double kFirstKey = -1.0;

    struct Entry {
        CUShortArray list;
        double key = kFirstKey;
    };

    CScaleOrderTable() = default;
    ~CScaleOrderTable();
    CScaleOrderTable(const CScaleOrderTable&) = delete;
    CScaleOrderTable& operator=(const CScaleOrderTable&) = delete;

    // The number of items and both flag arrays, all flags 0. 1, or 0 when memory runs out
    // (the table then has no items).
    int SetItemCount(uint16_t count);

    // The index of the entry in effect at scale: the last whose key is at most the scale, 0
    // for a scale below every key, -1 for a table without entries.
    int FindEntry(double scale) const;
    // The wanted items (both flags set) into out, replacing its contents: for an entry of -1
    // or beyond the entries every item from the last to the first, else the entry's list in
    // its order. 1, or 0 when memory runs out.
    int GetList(int entry, CUShortArray& out) const;

    // One entry (key -1) holding the values; sets the parsed flag. 1, or 0 on no memory.
    int SetSingleList(const uint16_t* values, uint32_t count);
    // Replaces the entries by those of the text and sets the parsed flag. Item numbers not
    // below the item count are skipped; a count larger than the text's pairs is cut to them.
    // Then the items from the first new item on are put first in every list, the last item
    // first. 1, or 0 on no memory.
    int Parse(const char* text);
    // A list at *cursor, which moves past it: "{" item numbers "}" (an unclosed list ends
    // with the text). Without a "{" the list is empty and nothing is taken. 1, or 0 on no
    // memory.
    int ParseList(const char*& cursor, CUShortArray& out) const;

    // Files the entry by its key, after the entries of an equal key. 1, or 0 on no memory.
    int InsertSorted(Entry&& entry);
    // count entries: new ones copy the template's list and key, surplus ones are freed.
    // 1, or 0 on no memory (the entries made so far stay).
    int Resize(uint32_t count, const Entry& templ);
    void ClearEntries();

    uint32_t EntryCount() const { return m_entries.count; }
    const Entry& EntryAt(uint32_t index) const { return m_entries.items[index]; }
    uint16_t ItemCount() const { return m_itemCount; }

    // Both set by the map service, one byte per item.
    uint8_t* firstFlags = nullptr;
    uint8_t* secondFlags = nullptr;
    int parsed = 0;
    // Items from this number on are added by the table's owner after parsing (none: kNoNewItems).
    static constexpr uint16_t kNoNewItems = 0xFFFF;
    uint16_t firstNewItem = kNoNewItems;

private:
    bool Wanted(uint16_t item) const
    {
        return item < m_itemCount && firstFlags[item] != 0 && secondFlags[item] != 0;
    }

    uint16_t m_itemCount = 0;
    CEngObjectArray<Entry> m_entries;
};
