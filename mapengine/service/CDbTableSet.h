// Handles on a map set's keyed text tables, found by table key: the texts the road-network
// client and the address database read by numeric item key. Built when a map joins the open
// map list and kept as long as its list node; the tables and their descriptor are not owned.
#pragma once

#include "CPhonemeTables.h"

#include <cstddef>
#include <cstdint>

// One keyed text table of the map database as its handle reads it.
class IKeyedTextTable {
public:
    virtual ~IKeyedTextTable() = default;
    // How many entries of the key index have exactly this key text; the first one in entry.
    virtual uint32_t FindKey(const char* text, uint32_t& entry) = 0;
    // The text position the entry's record holds; 0 when the record cannot be read.
    virtual int ReadEntry(uint32_t entry, int32_t& position) = 0;
    // The text at a position, cut to size bytes with its terminating zero; 0 on failure.
    virtual int ReadText(int32_t position, char* out, uint32_t size) = 0;
    // The table's two descriptor words.
    virtual uint32_t DescriptorWord(uint32_t index) const = 0;
};

// The map set's table-set descriptor.
struct CDbTableSetDescriptor {
    uint16_t count = 0;
    IKeyedTextTable* const* tables = nullptr;   // the table records; null when there are none
    uint32_t tableRecordCount = 0;
    const CKeyRecord* keys = nullptr;           // table key -> table position
};

class CDbTextTableHandle {
public:
    static constexpr int32_t kNoText = -1;

    CDbTextTableHandle() = default;
    virtual ~CDbTextTableHandle() = default;
    CDbTextTableHandle(const CDbTextTableHandle&) = delete;
    CDbTextTableHandle& operator=(const CDbTextTableHandle&) = delete;

    // The text position of the one index entry of the key ("%08X"); kNoText when the key is
    // absent or ambiguous, its record does not read, or the handle has no table.
    int32_t Seek(uint32_t key) const;
    // Non-zero when the text at the position was copied (at most size bytes with its zero).
    int GetText(int32_t position, char* out, uint32_t size) const;
    // 0 without a table.
    uint32_t GetAttributeA() const;
    uint32_t GetAttributeB() const;

    IKeyedTextTable* table = nullptr;
};

class CDbTableSet {
public:
    // One handle per table of the descriptor; none for a null descriptor, nor when the
    // handles cannot be allocated.
    explicit CDbTableSet(const CDbTableSetDescriptor* descriptor);
    virtual ~CDbTableSet();
    CDbTableSet(const CDbTableSet&) = delete;
    CDbTableSet& operator=(const CDbTableSet&) = delete;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Null for a key outside the key record or a position past the handles.
    CDbTextTableHandle* GetTable(uint32_t key) const;
    // CKeyRecord::kNoTable without a descriptor or key record.
    uint16_t GetTablePosition(uint32_t key) const;
    uint32_t Count() const { return m_count; }

private:
    const CDbTableSetDescriptor* m_descriptor;
    CDbTextTableHandle* m_handles = nullptr;
    uint32_t m_count = 0;
};
