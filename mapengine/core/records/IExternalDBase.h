// The address database of the open maps, as a map context uses it.
#pragma once

class IExternalDBase {
public:
    // The destructor closes the database (this handle on it).
    virtual ~IExternalDBase() = default;
    // A second handle on the same database for another thread, on the given database handle;
    // null on failure.
    virtual IExternalDBase* Clone(void* dbHandle) = 0;
};
