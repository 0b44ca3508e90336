// The shared services of the place search: the search location (the receiver's position or a
// point the user fixed), the position provider that results share while any of them lives, the
// position information of results, and one destination selection per map-database handle,
// kept while any list query lives.
#pragma once

#include "CCurrentPositionProvider.h"
#include "PlaceSearchObjects.h"

#include <QSharedPointer>

#include <functional>
#include <memory>

class CCompassTimerProvider;
class CMapEntry;
class CMapHandle;
class CMapInfoEntry;
class cvnCDestinationSelection;

namespace ns_PlaceSearch {

// The current-position provider with the compass refresh timer the result lists follow.
class CSharedPositionProvider : public CCurrentPositionProvider {
    Q_OBJECT
public:
    static constexpr int kCompassFastIntervalMs = 250;

    CSharedPositionProvider();
    ~CSharedPositionProvider() override;
    CCompassTimerProvider* CompassTimer() const { return m_compassTimer.get(); }

private:
    std::unique_ptr<CCompassTimerProvider> m_compassTimer;
};
using CSharedPositionProvider_Ptr = QSharedPointer<CSharedPositionProvider>;

// The bus item of the receiver's position.
inline constexpr uint32_t kPositionItemId = 0x02000003;

// Written by the interface thread only.
void SetFixedSearchLocation(double longitude, double latitude);
void ClearFixedSearchLocation();
bool IsSearchLocationFixed();
// The fixed record, else the latest position item (the default record's position when it
// cannot be read).
void GetSearchLocation(GeoPosition3D& out);

// Leaves a held provider as it is; otherwise shares the live one or makes a new one.
void GetOrCreateSharedPositionProvider(CSharedPositionProvider_Ptr& out);
// The live provider; null when no holder exists. Never makes one.
CSharedPositionProvider* GetSharedPositionProvider();
// A strong reference to the live provider for the time of a use; null when none lives.
CSharedPositionProvider_Ptr LockSharedPositionProvider();

// Empty without a live shared provider.
CPositionInfo_Ptr MakePositionInfo(double latitude, double longitude);
// The provider's current position with the altitude of its altimeter source.
GeoPosition3D CurrentPositionRecord(CCurrentPositionProvider& provider);

// The map set and the map carrying the address and place database a query reads.
struct MapReference {
    CMapEntry* mapSet = nullptr;
    CMapInfoEntry* addressMap = nullptr;
};
// The selection of the current map-database handle, bound to the reference; empty without a
// handle.
QSharedPointer<cvnCDestinationSelection> GetDestinationSelection(const MapReference& map);
// The current handle; the map service's handle of the calling thread unless replaced (tests).
using DbHandleSource = std::function<CMapHandle*()>;
void SetDbHandleSource(DbHandleSource source);
// Every list query registers while it lives; the last one to go empties the selection cache.
void RegisterLiveQuery();
void UnregisterLiveQuery();
int LiveQueryCount();
int CachedSelectionCount();
// Empties the selection cache now (a map reload); queries fill it again on demand.
void ClearDestinationSelections();

}  // namespace ns_PlaceSearch
