// The containers of a two-level index keyed by the first bytes of texts: a byte array, tables
// of (byte key, 16-bit list) records kept sorted by key, a second level under each record of
// the tree form, and the key search both tables share.
//
// Every container lives on the engine heap (EngAlloc / EngFree) and grows by its growth step
// when full. A growing operation returns 1, or 0 when memory runs out; the container then
// keeps its old contents (records move between blocks without allocating, so a failure can
// only happen before anything changed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "CUShortArray.h"

class CByteArray {
public:
    static constexpr uint32_t kDefaultGrowthStep = 10;

    explicit CByteArray(uint32_t growthStep = kDefaultGrowthStep) : m_growthStep(growthStep) {}
    CByteArray(const CByteArray&) = delete;
    CByteArray& operator=(const CByteArray&) = delete;
    ~CByteArray();

    // Room for count bytes; never shrinks.
    int Reserve(uint32_t count);
    int Append(uint8_t value);

    uint32_t Length() const { return m_length; }
    uint32_t Capacity() const { return m_capacity; }
    const uint8_t* Data() const { return m_values; }
    uint8_t operator[](uint32_t i) const { return m_values[i]; }

private:
    uint8_t* m_values = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;
    uint32_t m_growthStep;
};

// Shared storage of the two record tables. Record has a key byte, a default constructor, a
// noexcept move constructor and int CopyFrom(const Record&) that fills a new record.
void* EngByteKeyedAlloc(uint64_t bytes);
void EngByteKeyedFree(void* block);

template <class Record>
class CByteKeyedArray {
public:
    static constexpr uint32_t kDefaultGrowthStep = 10;

    explicit CByteKeyedArray(uint32_t growthStep = kDefaultGrowthStep) : m_growthStep(growthStep) {}
    // A copy of other's records; empty when memory runs out.
    CByteKeyedArray(const CByteKeyedArray& other) : m_growthStep(other.m_growthStep) { Assign(other); }
    // Takes other's records; other is left empty with its growth step.
    CByteKeyedArray(CByteKeyedArray&& other) noexcept
        : m_items(other.m_items), m_capacity(other.m_capacity), m_count(other.m_count), m_growthStep(other.m_growthStep)
    {
        other.m_items = nullptr;
        other.m_capacity = 0;
        other.m_count = 0;
    }
    CByteKeyedArray& operator=(const CByteKeyedArray& other)
    {
        Assign(other);
        return *this;
    }
    ~CByteKeyedArray()
    {
        Clear();
        EngByteKeyedFree(m_items);
    }

    // Copies other's records and growth step. 1, or 0 on no memory (unchanged).
    int Assign(const CByteKeyedArray& other)
    {
        if (&other == this) {
            return 1;
        }
        Record* items = nullptr;
        if (other.m_count > 0) {
            items = static_cast<Record*>(EngByteKeyedAlloc(uint64_t{other.m_count} * sizeof(Record)));
            if (items == nullptr) {
                return 0;
            }
            for (uint32_t i = 0; i < other.m_count; ++i) {
                Record* copy = new (items + i) Record();
                if (!copy->CopyFrom(other.m_items[i])) {
                    for (uint32_t j = 0; j <= i; ++j) {
                        items[j].~Record();
                    }
                    EngByteKeyedFree(items);
                    return 0;
                }
            }
        }
        Clear();
        EngByteKeyedFree(m_items);
        m_items = items;
        m_capacity = other.m_count;
        m_count = other.m_count;
        m_growthStep = other.m_growthStep;
        return 1;
    }

    // Room for count records; never shrinks.
    int Reserve(uint32_t count)
    {
        if (m_capacity >= count) {
            return 1;
        }
        auto* items = static_cast<Record*>(EngByteKeyedAlloc(uint64_t{count} * sizeof(Record)));
        if (items == nullptr) {
            return 0;
        }
        for (uint32_t i = 0; i < m_count; ++i) {
            new (items + i) Record(std::move(m_items[i]));
            m_items[i].~Record();
        }
        EngByteKeyedFree(m_items);
        m_items = items;
        m_capacity = count;
        return 1;
    }

    // Exactly count records: added ones are copies of fill, dropped ones free their lists.
    int Resize(uint32_t count, const Record& fill)
    {
        if (count <= m_count) {
            while (m_count > count) {
                m_items[--m_count].~Record();
            }
            return 1;
        }
        if (!GrowFor(count)) {
            return 0;
        }
        const uint32_t old = m_count;
        for (uint32_t i = old; i < count; ++i) {
            Record* copy = new (m_items + i) Record();
            if (!copy->CopyFrom(fill)) {
                for (uint32_t j = old; j <= i; ++j) {
                    m_items[j].~Record();
                }
                return 0;
            }
        }
        m_count = count;
        return 1;
    }

    // Puts a copy of record after every record whose key is not greater.
    int InsertSorted(const Record& record)
    {
        if (m_count == UINT32_MAX) {
            return 0;
        }
        Record copy;
        if (!copy.CopyFrom(record) || !GrowFor(m_count + 1)) {
            return 0;
        }
        uint32_t gap = m_count;
        while (gap > 0 && m_items[gap - 1].key > copy.key) {
            new (m_items + gap) Record(std::move(m_items[gap - 1]));
            m_items[gap - 1].~Record();
            --gap;
        }
        new (m_items + gap) Record(std::move(copy));
        ++m_count;
        return 1;
    }

    // Frees every record's lists; the room stays.
    void Clear()
    {
        while (m_count > 0) {
            m_items[--m_count].~Record();
        }
    }

    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    uint32_t GrowthStep() const { return m_growthStep; }
    const Record& operator[](uint32_t i) const { return m_items[i]; }
    Record& operator[](uint32_t i) { return m_items[i]; }

private:
    int GrowFor(uint32_t count)
    {
        if (count <= m_capacity) {
            return 1;
        }
        const uint64_t stepped = uint64_t{m_capacity} + (m_growthStep > 0 ? m_growthStep : 1);
        const uint64_t wanted = stepped > count ? stepped : count;
        return Reserve(wanted > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(wanted));
    }

    Record* m_items = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint32_t m_growthStep;
};

struct CByteKeyedEntry {
    uint8_t key = 0;
    CUShortArray list;

    CByteKeyedEntry() = default;
    CByteKeyedEntry(CByteKeyedEntry&&) noexcept = default;
    int CopyFrom(const CByteKeyedEntry& other);
};

using CByteKeyedTable = CByteKeyedArray<CByteKeyedEntry>;

struct CByteKeyedTreeEntry {
    uint8_t key = 0;
    CUShortArray list;
    CByteKeyedTable next;

    CByteKeyedTreeEntry() = default;
    CByteKeyedTreeEntry(CByteKeyedTreeEntry&&) noexcept = default;
    int CopyFrom(const CByteKeyedTreeEntry& other);
};

using CByteKeyedTree = CByteKeyedArray<CByteKeyedTreeEntry>;

// A position p with key(p - 1) <= key <= key(p): 0 for an empty table and for a key not above
// the first record's, the count for a key above the last. Among equal keys any may be given.
uint32_t EngFindByteKeyPos(const CByteKeyedTable& table, uint8_t key);
uint32_t EngFindByteKeyPos(const CByteKeyedTree& table, uint8_t key);
