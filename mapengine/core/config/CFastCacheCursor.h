// The read cursor over the fast start-up cache file loaded now, shared with the start-up steps
// that take their results from it. Only one cache file is loaded at a time; the cache state's
// lock serialises its users, so the cursor has no lock of its own.
#pragma once

#include <cstddef>
#include <cstdint>

class CFastCacheCursor {
public:
    // Record sizes of the three kinds of cache.
    static constexpr uint32_t kLayerRecordSize = 92;
    static constexpr uint32_t kDatabaseRecordSize = 164;
    static constexpr uint32_t kFileFlagRecordSize = 1;

    constexpr CFastCacheCursor() = default;
    CFastCacheCursor(const CFastCacheCursor&) = delete;
    CFastCacheCursor& operator=(const CFastCacheCursor&) = delete;

    // Whether a record of this size stands at the read position (the loaded file holds
    // records of that size and the position lies before the end).
    bool Holds(uint32_t recordSize) const;
    // The record at the read position without moving on; null unless Holds.
    const uint8_t* Peek(uint32_t recordSize) const;
    // The next count records, the position moved past them; null (nothing moved) unless that
    // many whole records of this size remain.
    const uint8_t* Take(uint32_t recordSize, uint32_t count = 1);

    // 0 when nothing is loaded or the file was rejected.
    uint32_t RecordSize() const { return m_recordSize; }
    size_t Remaining() const { return m_position != nullptr ? static_cast<size_t>(m_end - m_position) : 0; }

private:
    friend class CEngineState;

    // Frees the buffer and clears everything.
    void Clear();
    // Takes over a buffer (from EngPoolAlloc) holding size bytes of records.
    void Attach(uint8_t* buffer, size_t size, uint32_t recordSize);

    uint8_t* m_buffer = nullptr;
    const uint8_t* m_position = nullptr;
    const uint8_t* m_end = nullptr;
    uint32_t m_recordSize = 0;
};

// The process-wide cursor.
extern CFastCacheCursor EngFastCacheCursor;
