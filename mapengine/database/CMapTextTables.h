// The text tables of an open map: per place item a text reader (made on first use) over the
// item's record, each reader with its table of text entries, and the cell-index view through
// which callers count the items and ask whether a record value belongs to the map.
//
// The decoders fill the entries and list the items; these classes own what they hold and free
// it by the engine-string rules. A lent map is used by its borrower's thread only: nothing here
// locks.
#pragma once

#include "CMapListNode.h"
#include "CRefStr.h"

#include <cstddef>
#include <cstdint>

// One text of a text table: a working buffer on the engine heap with its two counters and the
// two engine strings read for it.
struct CTextEntry {
    char* buffer = nullptr;
    uint32_t used = 0;
    uint32_t room = 0;
    CRefStr first;
    CRefStr second;

    // Releases both strings (a locked one is freed at once, a shared one only with its last
    // share), frees the buffer and zeroes the counters.
    static void Clear(CTextEntry* entry);
};

// The text entries read over one source.
class CTextTable {
public:
    explicit CTextTable(const void* source) : m_source(source) {}
    ~CTextTable() { Clear(); }
    CTextTable(const CTextTable&) = delete;
    CTextTable& operator=(const CTextTable&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // A new empty entry behind the others; null when memory runs out (the table unchanged).
    CTextEntry* Append();
    uint32_t GetCount() const { return m_count; }
    // Null beyond the count.
    CTextEntry* GetAt(uint32_t index) const { return index < m_count ? &m_entries[index] : nullptr; }
    // Clears every entry and frees the array.
    void Clear();
    const void* Source() const { return m_source; }

private:
    const void* m_source;
    CTextEntry* m_entries = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
};

// The reader of one item's texts: two caller values and the text table over its source.
class CTextReader {
public:
    // Null when memory runs out.
    static CTextReader* Create(const void* source, uint32_t value, uint32_t value2);
    virtual ~CTextReader();
    CTextReader(const CTextReader&) = delete;
    CTextReader& operator=(const CTextReader&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    CTextTable& Table() { return *m_table; }
    uint32_t Value() const { return m_value; }
    uint32_t Value2() const { return m_value2; }

private:
    CTextReader(uint32_t value, CTextTable* table, uint32_t value2)
        : m_value(value), m_table(table), m_value2(value2)
    {
    }

    uint32_t m_value;
    CTextTable* m_table;
    uint32_t m_value2;
};

// One listed item: its number, the sub-entry whose record was taken, that record and its
// 16-bit values (the map context's, not owned), and the reader once made.
struct CMapTextItem {
    uint16_t item = 0;
    uint16_t subEntry = 0;
    const void* record = nullptr;
    const uint16_t* values = nullptr;
    uint16_t valueCount = 0;
    CTextReader* reader = nullptr;
    uint32_t description = 0;   // the record's, in the item table's description table
};

// One sub-entry of a map item as the item table gives it: its record, the record's 16-bit
// values and the index of the record's description.
struct CMapTextRecord {
    const void* record = nullptr;
    const uint16_t* values = nullptr;
    uint16_t valueCount = 0;
    uint32_t description = 0;
};

// A map's item table: items numbered below the item limit, each with its sub-entries, each
// sub-entry with a place-database cursor; and the table of record descriptions.
class IMapTextItemSource {
public:
    virtual ~IMapTextItemSource() = default;
    // The item limit: items are numbered below it.
    virtual uint16_t ItemCount() const = 0;
    virtual uint16_t SubEntryCount(uint16_t item) const = 0;
    // False when the sub-entry has no record.
    virtual bool GetSubEntry(uint16_t item, uint16_t subEntry, CMapTextRecord* out) const = 0;
    // Whether the sub-entry's place-database cursor holds a current record.
    virtual bool IsPositioned(uint16_t item, uint16_t subEntry) const = 0;
    // Null beyond the description table.
    virtual const void* Description(uint32_t index) const = 0;
};

// The text-table list of one lent map, kept on the map and gone with its context.
class CMapTextTables final : public IMapListNodeTexts {
public:
    // The map's list, made on first request; null for no map, a map without context or no
    // memory.
    static CMapTextTables* Of(CMapListNode* map);
    // Makes every lent map's list when it takes a context (the map service's start-up); the
    // list is made over no item table, as the map context holds none. Uninstall: none made.
    static void InstallMaker();
    static void UninstallMaker();

    CMapTextTables() = default;
    // Lists, for each item of the table, the first sub-entry whose cursor holds a current
    // record; items without one are left out. The table must outlive the list; null: empty.
    explicit CMapTextTables(const IMapTextItemSource* items);
    // Deletes the readers made and the item array.
    ~CMapTextTables() override;
    CMapTextTables(const CMapTextTables&) = delete;
    CMapTextTables& operator=(const CMapTextTables&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Lists an item (its reader not made yet); false when memory runs out or the count would
    // pass 16 bits.
    bool Add(uint16_t item, uint16_t subEntry, const void* record, const uint16_t* values, uint16_t valueCount);
    uint16_t GetCount() const { return m_count; }
    // Null beyond the count.
    const CMapTextItem* GetAt(uint32_t index) const { return index < m_count ? &m_items[index] : nullptr; }
    // The listed item's reader, made on first use with the item and sub-entry numbers over the
    // record's description (none beyond the description table; the record itself for a list
    // without item table); null when the item is at or above the item limit, not listed or
    // memory runs out.
    CTextReader* GetById(uint16_t item);
    // The same by position; null beyond the count.
    CTextReader* GetByIndex(uint32_t index);
    // The sub-entry record of the position; null beyond the count.
    const void* GetRecord(uint32_t index) const { return index < m_count ? m_items[index].record : nullptr; }
    // Whether any listed record's values hold value.
    bool ContainsValue(uint16_t value) const;

private:
    CTextReader* ReaderOf(CMapTextItem& listed);

    const IMapTextItemSource* m_source = nullptr;
    CMapTextItem* m_items = nullptr;
    uint16_t m_count = 0;
    uint16_t m_capacity = 0;
};

// The cell-index view of a map's text tables; the list stays its owner's.
class CCellIndex {
public:
    explicit CCellIndex(const CMapTextTables* tables) : m_tables(tables) {}

    // Null beyond the count or without tables.
    const CMapTextItem* GetAt(uint32_t index) const { return m_tables == nullptr ? nullptr : m_tables->GetAt(index); }
    uint16_t GetCount() const { return m_tables == nullptr ? 0 : m_tables->GetCount(); }
    // 1 when any entry's value list holds value.
    int Contains(uint16_t value) const { return m_tables != nullptr && m_tables->ContainsValue(value) ? 1 : 0; }

private:
    const CMapTextTables* m_tables;
};
