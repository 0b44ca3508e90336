// What the routing configuration uses of the address and place database. The address
// database implements these; until it is built the tests supply doubles.
#pragma once

#include <cstdint>

class CMovedFieldList;

class CNameGroupTable {
public:
    virtual ~CNameGroupTable() = default;
    virtual bool HasIndexMap() const = 0;
    // The data-base table the group's layers share; -1 when none.
    virtual int16_t GetDbTable() const { return -1; }
    // Hands the group its moved-field list: 1 when the group took it (and owns it now), else 0
    // and the caller keeps it.
    virtual int AttachMovedFields(CMovedFieldList* /*list*/) { return 0; }
};
