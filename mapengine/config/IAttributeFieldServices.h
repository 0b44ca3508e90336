// What the attribute field and feature-type readers of a map's configuration use of the map
// data containers (the moved-field lists of POI tables) and of the address and place database
// (its data base and feature-type table). Those subsystems implement them; tests supply doubles.
#pragma once

#include <cstdint>

// The fields of a POI table that moved, parsed from a "MOVED_FIELDS" text.
class CMovedFieldList {
public:
    virtual ~CMovedFieldList() = default;
    // Replaces the list's contents with the text's, against the data-base table.
    virtual void Parse(const char* text, int16_t table) = 0;
};

// The embedded data base of the maps, as the moved-field reader sees it.
class IMovedFieldsDatabase {
public:
    virtual ~IMovedFieldsDatabase() = default;
    virtual bool HasTable(int16_t table) const = 0;
    // A new empty list, or null when memory runs out.
    virtual CMovedFieldList* CreateMovedFieldList() = 0;
};

// The feature types of the maps.
class IFeatureTypeTable {
public:
    virtual ~IFeatureTypeTable() = default;
    // Makes the map's entry with room for count feature types; 1, or 0 when it cannot.
    virtual int MakeMapEntry(uint16_t map, uint32_t count) = 0;
    // One feature-type line; 1 when accepted.
    virtual int AddLine(uint16_t map, const char* text, uint32_t size, uint32_t index) = 0;
};
