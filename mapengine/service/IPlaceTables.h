// The place database's tables as a map view reads them: one text field of a record, the
// table's collation and its kind in the engine's table descriptors, and the engine's name
// rewriting. The tables belong to the place database and outlive every view.
#pragma once

#include <cstddef>
#include <cstdint>

class IDbCollation;

class IPlaceTable {
public:
    static constexpr uint8_t kNameTableKind = 13;   // its names are rewritten on request
    virtual ~IPlaceTable() = default;
    // The field of the record into out, cut to size bytes with its terminator; 0 when the
    // record does not read.
    virtual int ReadField(uint32_t record, char* out, size_t size) = 0;
    virtual IDbCollation* Collation() = 0;
    virtual uint8_t DescriptorKind() const = 0;
};

class IPlaceTables {
public:
    virtual ~IPlaceTables() = default;
    // Null when there is no such table.
    virtual IPlaceTable* GetTable(uint16_t index) = 0;
    // Rewrites text (of size bytes) in place by the conversion kind.
    virtual void ConvertName(char* text, size_t size, int32_t conversionKind, IDbCollation* collation) = 0;
};
