// Per record type of the address database, one signed 16-bit value per field, read from the
// "MOVED_FIELDS" value of the "EMBEDDED_DB" section: a count, then (type, field, value)
// triples, 1-based, where type -1 means every type and field -1 every field of the type.
#pragma once

#include <cstdint>

class CMovedFields {
public:
    CMovedFields() = default;
    ~CMovedFields();
    CMovedFields(const CMovedFields&) = delete;
    CMovedFields& operator=(const CMovedFields&) = delete;

    // fieldCounts[t]: the fields of record type t. 1 always; an empty or null text, or memory
    // running out, leaves the types without values. Triples naming a type or field out of
    // range are skipped.
    int Load(const uint32_t* fieldCounts, uint32_t typeCount, const char* text);
    void Clear();

    // The value of a 0-based type and field; 0 outside the table.
    int16_t Get(uint32_t type, uint32_t field) const;
    uint32_t TypeCount() const { return typeCount_; }

private:
    void Apply(int32_t type, int32_t field, int16_t value);

    int16_t** values_ = nullptr;   // engine heap, one array per type
    uint32_t* fieldCounts_ = nullptr;
    uint32_t typeCount_ = 0;
};
