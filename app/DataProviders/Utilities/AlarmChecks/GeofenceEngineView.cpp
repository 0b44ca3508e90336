#include "GeofenceEngineView.h"

#include "CEngineLayerCodes.h"
#include "CFeatureCursor.h"
#include "CFeatureId.h"
#include "CFeatureReader.h"
#include "CFeatureRecord.h"
#include "CGeoSelection.h"
#include "CLentMapSessionSet.h"
#include "CMapView.h"
#include "LineAreaDecoders.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kAreaClass = 1;
// Characters of a name the alarm event keeps, and the terminator.
constexpr size_t kNameUnits = 64;

static_assert(sizeof(GeoPoint) == 4 * sizeof(int32_t), "the hit record is the nearest point");

class GeofenceEngineView final : public IGeofenceMapView {
public:
    GeofenceEngineView(CMapHandle* handle, const GeofenceViewParams& params) : m_set(handle)
    {
        if (!m_set.IsReady())
            return;
        MapViewSources sources;
        sources.layerCodes = &m_codes;
        m_view.reset(CMapView::Open(m_set.SessionSet(), MapSessionViewParams{params.first, params.second},
                                    params.clientName, (params.flags & 1) != 0, sources));
        if (m_view != nullptr)
            m_cursor.reset(m_view->Session().CreateFeatureCursor());
    }

    bool IsOpen() const { return m_view != nullptr && m_cursor != nullptr && m_selection.IsUsable(); }

    uint16_t GetLayerCount() override
    {
        const uint16_t count = m_view->GetFeatureAccess().GetItemTypeCount();
        if (m_walks.size() < count)
            m_walks.resize(count);
        return count;
    }

    // The engine layer's own geometry class, as its walk reads it: the map list's answer is
    // "nothing found" unless layer descriptions are installed (the program installs none).
    // Only the layers searched keep their walk.
    int32_t GetLayerKind(uint16_t layer) override
    {
        if (layer >= GetLayerCount())
            return CMapLayerInfo::kNoClass;
        std::unique_ptr<CLayerWalkHandle> asked;
        const CLayerWalkHandle* walk = m_walks[layer].get();
        if (walk == nullptr) {
            asked.reset(m_view->GetLayerWalkAccess().CreateWalkHandle(layer));
            walk = asked.get();
        }
        return walk != nullptr ? walk->GetLayerClass() : CMapLayerInfo::kNoClass;
    }

    int32_t GetLayerLevel(uint16_t layer) override
    {
        const CMapList* list = m_view->GetFeatureAccess().MapList();
        for (uint16_t m = 0; list != nullptr && m < list->GetMapCount(); ++m) {
            CMapSummary map;
            list->GetMapInfo(map, m);
            if (layer >= map.firstLayer && layer - map.firstLayer < map.layerCount)
                return map.mapType;
        }
        return 0;
    }

    const int16_t* GetLayerTypeCodes(uint16_t layer, int32_t& count) override
    {
        uint16_t n = 0;
        const uint16_t* codes = m_view->GetFeatureAccess().GetLayerCodes(layer, &n);
        m_typeCodes.assign(codes, codes + (codes != nullptr ? n : 0));
        count = static_cast<int32_t>(m_typeCodes.size());
        return m_typeCodes.empty() ? nullptr : reinterpret_cast<const int16_t*>(m_typeCodes.data());
    }

    void ForEachFeature(uint16_t layer, double xMin, double xMax, double yMin, double yMax,
                        const std::function<void(const GeofenceFeature&)>& visit) override
    {
        CLayerWalkHandle* walk = WalkOf(layer);
        if (walk == nullptr || walk->GetLayerClass() != kAreaClass)
            return;
        // The walk takes latitudes; the plane's y is minus the latitude. Mode 0 keeps the
        // areas whose shape meets the box, not only their boxes.
        if (walk->StartBox(CGeoBox{xMin, xMax, -yMax, -yMin}, 0) == 0)
            return;
        CFeatureRecord record;
        while (walk->NextRecord(record) != 0) {
            CFeatureReader* reader = record.GetGeometryReader();
            if (reader == nullptr)
                continue;
            const CFeaturePos& pos = reader->Position();
            GeofenceFeature feature;
            feature.id[0] = pos.cellNumber;
            feature.id[1] = layer;
            feature.id[2] = pos.recordIndex;
            std::memcpy(feature.reference, feature.id, sizeof feature.id);
            feature.typeCode = static_cast<int16_t>(record.GetTypeCode());
            visit(feature);
        }
    }

    bool HitTest(const GeofenceFeature& feature, double longitude, double latitude, GeofenceHit& out) override
    {
        const auto* area = dynamic_cast<const CAreaRecordDecoder*>(MoveTo(feature));
        const uint16_t rings = area != nullptr ? area->GetRingCount() : 0;
        if (rings == 0)
            return false;
        // The rings as the decoder stores them: each closed by a copy of its first point, then
        // the points that lead back to the first ring, so that one crossing count over all
        // points tells inside from outside. A single ring's closing copy lies past the stored
        // count.
        const uint32_t stored = area->GetStoredPointCount();
        std::vector<uint16_t> starts(static_cast<size_t>(rings) + 1, 0);
        uint32_t end = 0;
        for (uint16_t ring = 0; ring < rings; ++ring) {
            end += area->GetRingPointCount(ring) + 1u;
            if (end > 0xFFFF)
                return false;
            starts[ring + 1u] = static_cast<uint16_t>(end);
        }
        const uint32_t total = std::max(stored, end);
        std::vector<GeoMapPoint> points(total);
        std::vector<uint8_t> flags(total, 0);
        if (area->CopyAll(points.data(), flags.data()) == 0)
            return false;
        for (uint16_t ring = 0; ring < rings; ++ring) {
            const uint32_t last = starts[ring + 1u] - 1u;
            points[last] = points[starts[ring]];
            flags[last] = 0;
        }
        const MapUnitParams params{area->scale.scale[0], area->scale.scale[1], area->scale.origin[0],
                                   area->scale.origin[1]};
        CHitResult hit;
        m_selection.HitTestArea(&hit, GeoPoint{longitude, latitude},
                                HitAreaShape{points.data(), flags.data(), total, starts.data(), rings}, params);
        out.squaredDistance = hit.distance;
        out.inside = hit.inside != 0;
        std::memcpy(out.record, &hit.nearest, sizeof out.record);
        return true;
    }

    std::u16string GetName(const GeofenceFeature& feature) override
    {
        if (MoveTo(feature) == nullptr)
            return {};
        CFeatureRecord record;
        record.Bind(m_cursor.get());
        const char* name = record.GetFullName();
        if (name == nullptr || name[0] == '\0')
            return {};
        char16_t wide[kNameUnits] = {};
        const size_t length = record.Comparator().DecodeString(name, wide, kNameUnits, 0);
        return std::u16string(wide, std::min(length, kNameUnits - 1));
    }

private:
    CLayerWalkHandle* WalkOf(uint16_t layer)
    {
        if (layer >= GetLayerCount())
            return nullptr;
        if (m_walks[layer] == nullptr)
            m_walks[layer].reset(m_view->GetLayerWalkAccess().CreateWalkHandle(layer));
        return m_walks[layer].get();
    }

    // The area's record decoded on the view's cursor; null when the reference no longer names
    // a record of its layer.
    const CRecordDecoder* MoveTo(const GeofenceFeature& feature)
    {
        if (feature.reference[1] >= GetLayerCount() || feature.reference[2] > 0xFFFF)
            return nullptr;
        CFeatureId id;
        id.recordNumber = feature.reference[0];
        id.elementIndex = static_cast<uint16_t>(feature.reference[2]);
        id.layerWord = static_cast<uint16_t>(feature.reference[1]);
        m_cursor->MoveToSegment(id.layerWord, id);
        CFeatureGeometry* geometry = m_cursor->GetGeometry();
        const CFeatureReader* reader = geometry != nullptr ? geometry->Reader() : nullptr;
        const CRecordDecoder* decoder = reader != nullptr ? m_cursor->DecodedFeature() : nullptr;
        if (decoder == nullptr || reader->Position().cellNumber != id.recordNumber ||
            reader->Position().recordIndex != id.elementIndex)
            return nullptr;
        return decoder;
    }

    // The session set goes last: the view, its session and every walk stand on it.
    CLentMapSessionSet m_set;
    CEngineLayerCodes m_codes;
    std::unique_ptr<CMapView> m_view;
    std::unique_ptr<CFeatureCursor> m_cursor;
    std::vector<std::unique_ptr<CLayerWalkHandle>> m_walks;
    std::vector<uint16_t> m_typeCodes;
    CGeoSelection m_selection;
};

}  // namespace

std::unique_ptr<IGeofenceMapView> OpenGeofenceEngineView(CMapHandle* handle, const GeofenceViewParams& params)
{
    if (handle == nullptr)
        return nullptr;
    auto view = std::make_unique<GeofenceEngineView>(handle, params);
    if (!view->IsOpen())
        return nullptr;
    return view;
}
