// The engine's view of the running maps: the database manager's map list and handle, the map
// set descriptors and the position records of the data bus.
#include "AddressSearchEngine.h"

#include "CAddressSelection.h"
#include "CMapList.h"
#include "CMapSetDescriptor.h"
#include "CMapSetDescriptorRef.h"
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

    // The map-database client of a lent handle is not reachable from the screens' library:
    // without it the first country by name stays current, as for a position off the roads.
    bool FindSegmentNear(CMapHandle*, double, double, double, uint32_t, CRoadSegment*) override { return false; }
    CMapInfoEntry* DatabaseOfSegment(CMapHandle*, const CRoadSegment&) override { return nullptr; }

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
