#include "CSessionRoadMap.h"

#include "CAddressSearcher.h"
#include "CDbCollation.h"
#include "CDbTable.h"
#include "CFeatureCursor.h"
#include "CLayerItemCellReader.h"
#include "CLayerItemRef.h"
#include "CEngLayerRecord.h"
#include "CMapContext.h"
#include "CMapSession.h"
#include "EngResultCodes.h"
#include "ExternalDBase.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr uint8_t kPlaceRecordKind = 16;
// A place identifier over a record number, as the engine takes a place record's.
constexpr uint32_t kRecordIdTop = 0xF8000000u;
constexpr uint32_t kRecordMask = 0xFFFFFFu;
// A street names at most this many roads.
constexpr uint32_t kRoadsOfStreet = 8;

}  // namespace

// No categories: every road layer is visited.
class CSessionRoadMap::Roads final : public IPlaceCategorySource {
public:
    explicit Roads(std::vector<uint16_t> items) : m_items(std::move(items)) {}
    int16_t CategoryCount() override { return 0; }
    int16_t SubcategoryCount(int16_t) override { return 0; }
    int16_t CategoryCode(int16_t) override { return 255; }
    int16_t SubcategoryCode(int16_t, int16_t) override { return 255; }
    bool GroupHolds(int16_t, int16_t, int16_t) override { return false; }
    uint16_t ItemOfCategory(int16_t) override { return 0xFFFF; }
    bool CategoriesOfGroup(int16_t, std::vector<int16_t>& codes) override
    {
        codes.clear();
        return false;
    }
    void AllItems(std::vector<uint16_t>& items) override { items = m_items; }
    bool AttributeNames(int16_t, int16_t, std::vector<std::string>& names) override
    {
        names.clear();
        return false;
    }

private:
    std::vector<uint16_t> m_items;
};

// A road layer's reader whose roads carry the street record that names them.
class CSessionRoadMap::Reader final : public IPlaceCellReader, public IPlaceNearFeature {
public:
    Reader(CSessionRoadMap& map, uint16_t item, std::unique_ptr<CLayerItemCellReader> inner)
        : m_map(map), m_item(item), m_inner(std::move(inner))
    {
    }

    bool StartNear(const MapPoint& centre, uint32_t radiusMetres, uint32_t firstRingMetres) override
    {
        return m_inner->StartNear(centre, radiusMetres, firstRingMetres);
    }
    bool StartBox(double west, double east, double south, double north) override
    {
        return m_inner->StartBox(west, east, south, north);
    }
    IPlaceNearFeature* Next() override { return m_inner->Next() != nullptr ? this : nullptr; }
    bool HasMoreRings() override { return m_inner->HasMoreRings(); }
    uint32_t ReachedMetres() override { return m_inner->ReachedMetres(); }
    void SetNextRing(uint32_t metres) override { m_inner->SetNextRing(metres); }
    bool AdvanceRing() override { return m_inner->AdvanceRing(); }
    void Close() override { m_inner->Close(); }

    uint8_t RecordKind() override { return m_inner->RecordKind(); }
    int16_t Group() override { return 0; }
    bool GridPoint(int32_t out[2]) override { return m_inner->GridPoint(out); }
    bool BoxCentre(MapPoint* out) override { return m_inner->BoxCentre(out); }
    bool NearestPoint(const MapPoint& p, MapPoint* out) override { return m_inner->NearestPoint(p, out); }
    bool ContainsPoint(const MapPoint& p) override { return m_inner->ContainsPoint(p); }
    bool LineFlag() override { return m_inner->LineFlag(); }
    // The street's name is read from its record, not from the road.
    bool Labelled() override { return false; }
    const char* AttributeText(int16_t attribute) override { return m_inner->AttributeText(attribute); }
    // A road is a place of the search: it passes the (empty) category filter.
    bool IsPlace() override { return true; }
    int32_t Identifier() override
    {
        int32_t words[3] = {};
        m_inner->Position(words);
        const int32_t street = m_map.StreetOf(m_item, words);
        if (street > 0) {
            m_map.Delivered(street, words);
        }
        return street > 0 ? static_cast<int32_t>(kRecordIdTop | static_cast<uint32_t>(street)) : -1;
    }
    uint8_t Category() override { return 255; }
    uint8_t Subcategory() override { return 255; }
    uint32_t UniqueNumber() override { return 0; }
    void Position(int32_t out[3]) override { m_inner->Position(out); }
    bool BoxCorner(double* minX, double* minY) override { return m_inner->BoxCorner(minX, minY); }
    // The name of the street that names the road; empty for any other road.
    const char* Name() override
    {
        const int32_t id = Identifier();
        if (id == -1 || !m_map.ReadPlaceName(id, m_name, sizeof m_name)) {
            m_name[0] = '\0';
        }
        return m_name;
    }
    uint32_t TextCount() override { return m_inner->TextCount(); }
    const char* TextAt(uint32_t index) override { return m_inner->TextAt(index); }
    bool AttributeCategory(uint8_t*, uint8_t*) override { return false; }

private:
    CSessionRoadMap& m_map;
    uint16_t m_item;
    std::unique_ptr<CLayerItemCellReader> m_inner;
    char m_name[CPlaceRecord::kNameBytes + 1] = {};
};

std::unique_ptr<CSessionRoadMap> CSessionRoadMap::Open(CMapSession& session, uint16_t mapNumber,
                                                       uint16_t firstLayer, CAddressSearcher& streets)
{
    CMapContext* context = session.IsValid() ? session.GetContext() : nullptr;
    auto* database = context != nullptr ? dynamic_cast<ExternalDBase*>(context->addressDb) : nullptr;
    if (database == nullptr || database->Layers() == nullptr || !streets.IsOpen() || streets.EndRecord() < 1)
        return nullptr;
    std::vector<uint16_t> items;
    for (uint16_t layer = 0; layer < database->LayerCount(); ++layer) {
        if (database->Layers()[layer].mapNumber != mapNumber)
            continue;
        std::unique_ptr<CLayerItemRef> ref(session.CreateLayerItemRef());
        if (ref != nullptr && ref->Select(layer) == 1 && ref->GetGeoBox() != nullptr &&
            ref->GetKind() != kPlaceRecordKind)
            items.push_back(layer);
    }
    if (items.empty())
        return nullptr;
    std::unique_ptr<CFeatureCursor> readCursor(session.CreateFeatureCursor());
    std::unique_ptr<CFeatureCursor> outCursor(session.CreateFeatureCursor());
    if (readCursor == nullptr || outCursor == nullptr)
        return nullptr;
    std::unique_ptr<CSessionRoadMap> view(new (std::nothrow) CSessionRoadMap(
        session, streets, std::move(items), std::move(readCursor), std::move(outCursor)));
    if (view == nullptr || view->m_out == nullptr || view->m_categories == nullptr)
        return nullptr;
    // The roads each street record names; the record count comes from the map, so it is held
    // to the identifier's room.
    const int32_t end = std::min<int32_t>(streets.EndRecord(), static_cast<int32_t>(kRecordMask));
    try {
        view->m_firstRoad.assign(static_cast<size_t>(end), CFeaturePos{});
        for (int32_t r = 1; r <= end; ++r) {
            CDbRowItem refs[kRoadsOfStreet];
            uint32_t got = 0;
            streets.GetFeatureRefs(r, refs, kRoadsOfStreet, &got);
            got = std::min(got, kRoadsOfStreet);
            for (uint32_t i = 0; i < got; ++i) {
                const uint16_t mapLayer = streets.FeatureLayerOf(refs[i].valueColumn);
                if (mapLayer == IAddressSearchMap::kNoLayer || refs[i].value < 0)
                    continue;
                // The engine's layer item: a name group's member layer is one already (the layers
                // of a later map count on from the maps before it); a plain column counts from
                // the map's first layer.
                const std::vector<uint16_t>& own = view->m_records.front().items;
                const bool engineLayer = std::find(own.begin(), own.end(), mapLayer) != own.end();
                if (!engineLayer && static_cast<uint32_t>(firstLayer) + mapLayer > 0xFFFEu)
                    continue;
                const auto layer = engineLayer ? mapLayer : static_cast<uint16_t>(firstLayer + mapLayer);
                const Key key{layer, static_cast<uint32_t>(refs[i].value), refs[i].value2};
                view->m_streetOfRoad.emplace(key, r);
                CFeaturePos& first = view->m_firstRoad[static_cast<size_t>(r - 1)];
                if (first.mapIndex == 0xFFFF)
                    first = CFeaturePos{refs[i].mapIndex, layer, static_cast<uint32_t>(refs[i].value), refs[i].value2};
            }
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (view->m_streetOfRoad.empty())
        return nullptr;
    return view;
}

CSessionRoadMap::CSessionRoadMap(CMapSession& session, CAddressSearcher& streets, std::vector<uint16_t> items,
                                 std::unique_ptr<CFeatureCursor> readCursor, std::unique_ptr<CFeatureCursor> outCursor)
    : CSessionLayerMap(session, "Roads", items, std::move(readCursor), std::move(outCursor)), m_streets(streets)
{
    m_categories.reset(new (std::nothrow) Roads(std::move(items)));
}

CSessionRoadMap::~CSessionRoadMap() = default;

int32_t CSessionRoadMap::StreetOf(uint16_t item, const int32_t position[3]) const
{
    const Key key{item, static_cast<uint32_t>(position[1]), static_cast<uint32_t>(position[2])};
    const auto it = m_streetOfRoad.find(key);
    return it != m_streetOfRoad.end() ? it->second : -1;
}

void CSessionRoadMap::Delivered(int32_t street, const int32_t position[3])
{
    // The reader's own words: the output place moves the cursor with them.
    const auto first = static_cast<uint32_t>(position[0]);
    m_firstRoad[static_cast<size_t>(street - 1)] =
        CFeaturePos{static_cast<uint16_t>(first & 0xFFFFu), static_cast<uint16_t>(first >> 16),
                    static_cast<uint32_t>(position[1]), static_cast<uint32_t>(position[2])};
}

IPlaceCategorySource& CSessionRoadMap::Categories()
{
    return *m_categories;
}

std::unique_ptr<IPlaceCellReader> CSessionRoadMap::OpenItem(uint16_t item, PlaceCellGrid* grid, bool* hasGrid)
{
    std::unique_ptr<CLayerItemRef> ref(m_session.CreateLayerItemRef());
    if (ref == nullptr || ref->Select(item) != 1 || ref->GetGeoBox() == nullptr)
        return nullptr;
    std::unique_ptr<CLayerItemCellReader> inner(new (std::nothrow) CLayerItemCellReader(std::move(ref), *m_readCursor));
    if (inner == nullptr)
        return nullptr;
    const bool gridded = inner->Grid(grid);
    if (hasGrid != nullptr)
        *hasGrid = gridded;
    return std::unique_ptr<IPlaceCellReader>(new (std::nothrow) Reader(*this, item, std::move(inner)));
}

int32_t CSessionRoadMap::PlaceIdOfRecord(int32_t record)
{
    return static_cast<int32_t>(kRecordIdTop | (static_cast<uint32_t>(record) & kRecordMask));
}

bool CSessionRoadMap::ReadPlaceName(int32_t placeId, char* buffer, size_t size)
{
    const auto id = static_cast<uint32_t>(placeId);
    if (buffer == nullptr || size == 0 || (id & 0xFF000000u) != kRecordIdTop)
        return false;
    buffer[0] = '\0';
    char name[kDbNameBuffer] = {};
    if (m_streets.ReadStreetRecord(static_cast<int32_t>(id & kRecordMask), name, nullptr) != kEngDone)
        return false;
    name[sizeof name - 1] = '\0';
    const size_t n = strnlen(name, size - 1);
    std::memcpy(buffer, name, n);
    buffer[n] = '\0';
    return true;
}

bool CSessionRoadMap::ReadPositions(int32_t recordNumber, CFeaturePlaceRecord* out)
{
    if (out == nullptr || recordNumber < 1 || static_cast<size_t>(recordNumber) > m_firstRoad.size())
        return false;
    const CFeaturePos& road = m_firstRoad[static_cast<size_t>(recordNumber - 1)];
    if (road.mapIndex == 0xFFFF)
        return false;
    *out = CFeaturePlaceRecord{};
    out->loaded = true;
    out->positions = &road;
    out->positionCount = 1;
    return true;
}
