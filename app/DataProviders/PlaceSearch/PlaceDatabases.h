// The place databases the place search reads: each names its file by a path (8-bit text), has
// a kind and lists its regions (a name and a bounding box). The engine's own map list is
// reached through this small interface so that the lookups can be tested without open maps.
#pragma once

#include <QByteArray>

#include <memory>

class CMapList;

namespace ns_PlaceSearch {

class IPlaceRegion {
public:
    virtual ~IPlaceRegion() = default;
    virtual QByteArray GetName() const = 0;
    // West, east, south, north in degrees, as the map records them.
    virtual void GetBoundingBox(double out[4]) const = 0;
};

class IPlaceDatabase {
public:
    virtual ~IPlaceDatabase() = default;
    virtual QByteArray GetPath() const = 0;
    virtual int GetKind() const = 0;
    virtual int GetRegionCount() const = 0;
    // Null out of range.
    virtual const IPlaceRegion* GetRegion(int index) const = 0;
};

class IPlaceDatabases {
public:
    virtual ~IPlaceDatabases() = default;
    virtual int GetCount() const = 0;
    // Null out of range.
    virtual const IPlaceDatabase* GetAt(int index) const = 0;
};

// A map's texts (file name, map name) come from the map files: they are kept to this many bytes.
constexpr qsizetype kMaxMapTextBytes = 1024;

// The text up to its end or kMaxMapTextBytes, whichever comes first; empty for null.
QByteArray BoundedMapText(const char* text);

// A copy of what the open map list holds: every map of every map set is one database (the
// map's file name and kind) with one region (the map's name and bounds). Empty for a null
// list. The copy does not follow a reload: make a new one after it.
std::unique_ptr<IPlaceDatabases> SnapshotPlaceDatabases(const CMapList* maps);

// The databases of the open maps: the installed ones when set (not owned), else a snapshot of
// the engine's map list taken now (empty before start-up).
std::shared_ptr<const IPlaceDatabases> CurrentPlaceDatabases();
// For tests and the start-up; null goes back to the engine's list. Not owned.
void SetPlaceDatabases(const IPlaceDatabases* databases);

}  // namespace ns_PlaceSearch
