// The destination search behind the POI database levels and the radius lists: each request of
// a level becomes the request class of its kind, runs on the destination selection bound to
// the source's map and appends what it finds to the level's output. Map data is outside input:
// a request's parent must be of the kind the request takes, the text is cut to the request's
// field and no run appends more than a bounded number of places.
#pragma once

#include "PlaceDatabases.h"
#include "PoiDatabaseLevels.h"
#include "RadiusSearch.h"

#include <QByteArray>
#include <QMutex>
#include <QSharedPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class cvnBCPlace;
class cvnBCRequest;
class cvnCDestinationSelection;
class PlaceOutput;

namespace ns_PlaceSearch {

// The most places one run appends, whatever the request's maximum.
inline constexpr int32_t kMaxEnginePlaces = 5000;

// Where a source's requests run; empty when its map is not open.
using SelectionForSource = std::function<QSharedPointer<cvnCDestinationSelection>(const SPlaceSource&)>;

// The selection of the calling thread's map handle, bound to the map of the open map list
// whose file name is the source's database path (and, with a region, whose name is the
// region's); empty when no open map matches.
QSharedPointer<cvnCDestinationSelection> SelectionOfOpenMap(const SPlaceSource& source);

// The request class of the level request's kind (10, 12, 15 or 17) with its parameter record,
// over parentCopy (the caller keeps it alive while the request lives); null for another kind or
// a parent of the wrong kind.
std::unique_ptr<cvnBCRequest> MakeLevelRequest(const SPoiLevelRequest& request, cvnBCPlace* parentCopy);

class CPoiLevelEngine : public IPoiLevelEngine {
public:
    explicit CPoiLevelEngine(SelectionForSource lookup = &SelectionOfOpenMap);
    // A failure leaves output as it was.
    int32_t Run(const SPlaceSource& source, const SPoiLevelRequest& request, PlaceOutput& output) override;

private:
    SelectionForSource m_lookup;
};

// The radius searches of one list: the points of interest of a category or subcategory
// (parent of kind 10) or the members of a group (parent of kind 15) of the source.
class CPoiRadiusEngine : public IRadiusSearchEngine {
public:
    CPoiRadiusEngine(const SPlaceSource& source, const cvnBCPlace* parent, SelectionForSource lookup = &SelectionOfOpenMap);
    ~CPoiRadiusEngine() override;

    int32_t SearchPOIs(SRadiusRequest& request, PlaceOutput& output, int32_t* maximumCount,
                       const Progress& progress) override;
    int32_t SearchGroup(SRadiusRequest& request, PlaceOutput& output, int32_t* maximumCount,
                        const Progress& progress) override;
    int32_t ResolvePlace(SRadiusRequest& request, cvnBCPlace& place, const AbortTest& abortTest) override;

private:
    SPlaceSource m_source;
    std::unique_ptr<cvnBCPlace> m_parent;
    SelectionForSource m_lookup;
};

// A radius engine for the list over the source with that parent.
IRadiusSearchEngine_Ptr MakePoiRadiusEngine(const SPlaceSource& source, const cvnBCPlace* parent);
using RadiusEngineMaker = std::function<IRadiusSearchEngine_Ptr(const SPlaceSource&, const cvnBCPlace*)>;

// Gives every POI list and group-member list at or below the level (through decorations and
// composite lists) the radius engine the maker makes for its source and parent.
void AttachRadiusEngines(const CListQuery_Ptr& level, const RadiusEngineMaker& engines = &MakePoiRadiusEngine);

// The levels' category group maker whose lists come with their radius engines.
class CEngineCategoryGroupMaker : public ICategoryGroupMaker {
public:
    explicit CEngineCategoryGroupMaker(RadiusEngineMaker engines = &MakePoiRadiusEngine);
    CListQuery_Ptr BuildGroupList(const CCategoryGroup& group, const SearchContext_Ptr& details,
                                  bool skipFlagged) override;
    CListQuery_Ptr CreateAllPlacesList(CCategoryGroupList& list) override;
    QList<CListQuery_Ptr> CreateTravelAgentLists(const CCategoryGroupList_Ptr& list,
                                                const SearchContext_Ptr& details) override;

private:
    CPoiCategoryGroupMaker m_levels;
    RadiusEngineMaker m_engines;
};
// Installs one for the process.
void InstallEngineCategoryGroupMaker();

// The databases of the open maps for the whole process. The sources of the lists point into
// the databases they were enumerated from, and lists outlive the enumeration: every database
// handed out therefore stays valid as long as this object, while the list itself follows the
// open maps at each count. A map that comes back after a reload is the database it was.
class CKeptPlaceDatabases : public IPlaceDatabases {
public:
    // No more distinct databases are kept: later ones are left out.
    static constexpr int kMaxKept = 1024;
    using Snapshot = std::function<std::unique_ptr<IPlaceDatabases>()>;

    // Without a snapshot, that of the engine's map list.
    explicit CKeptPlaceDatabases(Snapshot snapshot = {});
    ~CKeptPlaceDatabases() override;

    // Reads the open maps again.
    int GetCount() const override;
    // Of the last count; null out of range.
    const IPlaceDatabase* GetAt(int index) const override;
    int KeptCount() const;

private:
    class CKeptDatabase;
    void Refresh() const;

    Snapshot m_snapshot;
    mutable QMutex m_lock;
    mutable std::vector<std::unique_ptr<CKeptDatabase>> m_kept;
    mutable std::vector<const CKeptDatabase*> m_current;
};

// For the process: the kept databases of the open maps as the place databases, and one level
// engine over the open maps.
void InstallPoiLevelEngine();

}  // namespace ns_PlaceSearch
