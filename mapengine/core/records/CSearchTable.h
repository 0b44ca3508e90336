// The second database object of a map context: the search table the map configuration list
// creates over the address database.
#pragma once

class CSearchTable {
public:
    virtual ~CSearchTable() = default;
    // A copy for another thread on the given database handle; null on failure.
    virtual CSearchTable* Clone(void* dbHandle) = 0;
};
