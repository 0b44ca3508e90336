// The engine's view of the running maps: the database manager's map list and handle, the map
// set descriptors, the road network of the lent map and the position records of the data bus.
#include "AddressSearchEngine.h"

#include "CAddressSelection.h"
#include "CMapDbClient.h"
#include "CMapList.h"
#include "CMapListNode.h"
#include "CMapSetDescriptor.h"
#include "CMapSetDescriptorRef.h"
#include "CRoutingLayers.h"
#include "LookupMapSetDescriptor.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnMMResult.h"
#include "cvnPVTData.h"
#include "cvnZephraManager.h"

namespace {

constexpr uint32_t kMainPositionId = 0x02000003;
constexpr uint32_t kMatchResultId = 0x02000007;

// The map's own code page, as the address searcher of the selection compares names.
class SelectionCollation final : public IAddressCollation {
public:
    explicit SelectionCollation(cvnCDestinationSelection* selection) : m_selection(selection) {}
    const bvCDbStringComparator* ComparatorFor(const char16_t*) const override
    {
        return m_selection.StreetComparator();
    }

private:
    mutable CAddressSelection m_selection;
};

class RunningMapAccess : public IAddressMapAccess {
public:
    CMapHandle* ObtainDbHandle() override
    {
        CMapHandle* handle = nullptr;
        return cvnZephraManager::ObtainDbHandle(handle) == 0 ? handle : nullptr;
    }

    int MapSetCount() override
    {
        CMapList* list = cvnZephraManager::GetDbEngine();
        return list != nullptr ? list->GetCount() : 0;
    }

    CMapEntry* MapSetAt(int index) override
    {
        CMapList* list = cvnZephraManager::GetDbEngine();
        return list != nullptr && index >= 0 ? list->GetAt(static_cast<uint16_t>(index)) : nullptr;
    }

    bool LookupDescriptor(const char* mapSetName, std::string* descriptorName, uint32_t* flags) override
    {
        CMapSetDescriptorRef* ref = nullptr;
        LookupMapSetDescriptor(&ref, mapSetName);
        if (ref == nullptr) {
            return false;
        }
        const CMapSetDescriptor* descriptor = ref->Get();
        if (descriptor != nullptr) {
            *descriptorName = mapSetName;
            *flags = descriptor->GetFeatureSet();
        }
        ref->Release();
        return descriptor != nullptr;
    }

    CMapEntry* FindMapSetOfDatabase(const char* databaseName) override
    {
        CMapList* list = cvnZephraManager::GetDbEngine();
        const uint16_t count = list != nullptr ? list->GetCount() : 0;
        for (uint16_t i = 0; i < count; ++i) {
            CMapEntry* entry = list->GetAt(i);
            if (entry != nullptr && entry->FindMap(databaseName) != nullptr) {
                return entry;
            }
        }
        return nullptr;
    }

    bool ReadMatchResult(CRoadSegment* segment, int32_t* longitude, int32_t* latitude) override
    {
        cvnCDataItem<cvnMMResult_t> item(kMatchResultId, true);
        if (cvnCManager::GetData(&item) != 0 || item.Lock() != 0) {
            return false;
        }
        cvnMMResult_t result;
        item.GetRecord(result);
        item.Unlock();
        *segment = result.segment;
        *longitude = result.matchedLongitude;
        *latitude = result.matchedLatitude;
        return true;
    }

    bool FindSegmentNear(CMapHandle* handle, double x, double y, double radius, uint32_t flags,
                         CRoadSegment* segment) override
    {
        if (handle == nullptr || segment == nullptr) {
            return false;
        }
        // A thread's map handle is its lent map node; the client reads its default session.
        const CMapDbClient client = CMapDbClient::OnMap(reinterpret_cast<CMapListNode*>(handle));
        if (!client.IsBound()) {
            return false;
        }
        CNearSegmentResult result;
        if (client.FindSegmentsNear(GeoPoint{x, y}, radius, CRoadNetwork::kDetailedThenApproximated, 0, result,
                                    flags) != kEngDone ||
            result.count == 0) {
            return false;
        }
        *segment = result.entries[0].segment;
        return true;
    }

    // The address database of the map whose layers hold the segment's level layer: that map
    // itself when it carries addresses, else the first address database of its map set. The
    // segment's layer id and level are what its attributes would give; the attributes
    // themselves are not read, since the default session keeps no layer codes and that read
    // fails on every open map.
    CMapInfoEntry* DatabaseOfSegment(CMapHandle*, const CRoadSegment& segment) override
    {
        if (!segment.IsFilled()) {
            return nullptr;
        }
        const uint16_t layer = CRoutingLayers::GetLevelLayer(segment.LayerId(), segment.Level());
        CMapList* list = cvnZephraManager::GetDbEngine();
        if (layer == CRoutingLayers::kNone || list == nullptr) {
            return nullptr;
        }
        const uint16_t sets = list->GetCount();
        for (uint16_t s = 0; s < sets; ++s) {
            CMapEntry* set = list->GetAt(s);
            const uint16_t maps = set != nullptr ? set->GetMapCount() : 0;
            for (uint16_t m = 0; m < maps; ++m) {
                CMapInfoEntry* map = set->GetMapAt(m);
                const uint16_t first = map != nullptr ? map->GetFirstLayer() : 0xFFFF;
                if (first != 0xFFFF && layer >= first && layer - first < map->GetLayerCount()) {
                    return AddressDatabaseOf(set, map);
                }
            }
        }
        return nullptr;
    }

    static CMapInfoEntry* AddressDatabaseOf(CMapEntry* set, CMapInfoEntry* map)
    {
        if (map->GetMapKind() == kAddressDatabaseKind) {
            return map;
        }
        const uint16_t maps = set->GetMapCount();
        for (uint16_t m = 0; m < maps; ++m) {
            CMapInfoEntry* database = set->GetMapAt(m);
            if (database != nullptr && database->GetMapKind() == kAddressDatabaseKind) {
                return database;
            }
        }
        return map;
    }

    void CurrentPosition(double* longitude, double* latitude) override
    {
        cvnCDataItem<cvnPVTData_t> item(kMainPositionId, true);
        cvnPVTData_t record;
        if (cvnCManager::GetData(&item) == 0 && item.Lock() == 0) {
            item.GetRecord(record);
            item.Unlock();
        }
        *longitude = record.position.longitude;
        *latitude = record.position.latitude;
    }

    std::unique_ptr<IAddressCollation> MakeCollation(cvnCDestinationSelection* selection) override
    {
        if (selection == nullptr) {
            return nullptr;
        }
        return std::make_unique<SelectionCollation>(selection);
    }
};

}  // namespace

std::unique_ptr<IAddressMapAccess> MakeRunningMapAccess()
{
    return std::make_unique<RunningMapAccess>();
}
