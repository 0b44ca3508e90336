// The address database's key search over the identifier texts of a table handle (ASCII
// comparison without case). The address database installs the maker; tests install doubles.
// Without a maker a handle has no key search and finds no identifier.
#pragma once

#include <cstdint>

class CDbTableHandle;

class IDbKeySearch {
public:
    virtual ~IDbKeySearch() = default;
    // The slots searched, both ends inclusive.
    virtual void SetRange(uint32_t first, uint32_t last) = 0;
    // status 1: exactly one exact match. 1 when the search ran.
    virtual int Find(const char* text, int& status) = 0;
    // The slot of the match found last.
    virtual uint32_t Position() const = 0;
};

// A key search over the handle's identifier texts (GetIdText), or null.
using DbKeySearchMaker = IDbKeySearch* (*)(CDbTableHandle& handle);
// Null clears.
void EngSetKeySearchMaker(DbKeySearchMaker maker);
DbKeySearchMaker EngGetKeySearchMaker();
