// The marine object-type table of a map context (an object of the engine pool).
#pragma once

class CMarineTypeTable {
public:
    // A table of its own for a session clone, for the clone's layer mode flag; null on failure.
    virtual CMarineTypeTable* Copy(int layerMode) = 0;
    // Frees the table and its object.
    virtual void Destroy() = 0;

protected:
    virtual ~CMarineTypeTable() = default;
};
