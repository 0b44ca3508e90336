// The map engine's headers come before any Qt header: some have members named "slots".
#include "MapFeatureObjectEngine.h"

#include "CFeatureAccess.h"
#include "CFeatureCursor.h"
#include "CFeatureHandle.h"
#include "CFeatureId.h"
#include "CFeatureRecord.h"
#include "CImageList.h"
#include "CMapView.h"
#include "CTextRecordDecoder.h"
#include "LineAreaDecoders.h"

#include "CDisplayMapManagerProvider.h"
#include "CategoryNames.h"
#include "MapFeatureObject.h"
#include "PlaceDetails.h"

#include <algorithm>
#include <memory>

namespace ns_PlaceSearch {

namespace {

constexpr double kNoNearestPoint = -360.0;

MapUnitParams ParamsOf(const CRecordDecoder& decoder)
{
    return MapUnitParams{decoder.scale.scale[0], decoder.scale.scale[1], decoder.scale.origin[0],
                         decoder.scale.origin[1]};
}

// The rings as the area decoder stores them, each closed by a copy of its first point; a
// single ring's closing copy lies past the stored count.
bool ReadArea(const CAreaRecordDecoder& area, FeatureGeometry& out)
{
    const uint16_t rings = area.GetRingCount();
    if (rings == 0)
        return false;
    const uint32_t stored = area.GetStoredPointCount();
    std::vector<uint16_t> starts(static_cast<size_t>(rings) + 1, 0);
    uint32_t end = 0;
    for (uint16_t ring = 0; ring < rings; ++ring) {
        end += area.GetRingPointCount(ring) + 1u;
        if (end > 0xFFFF)
            return false;
        starts[ring + 1u] = static_cast<uint16_t>(end);
    }
    const uint32_t total = std::max(stored, end);
    std::vector<GeoMapPoint> points(total);
    std::vector<uint8_t> flags(total, 0);
    if (area.CopyAll(points.data(), flags.data()) == 0)
        return false;
    for (uint16_t ring = 0; ring < rings; ++ring) {
        const uint32_t last = starts[ring + 1u] - 1u;
        points[last] = points[starts[ring]];
        flags[last] = 0;
    }
    out.shape = FeatureGeometry::kArea;
    out.points = std::move(points);
    out.flags = std::move(flags);
    out.partStarts = std::move(starts);
    out.params = ParamsOf(area);
    return true;
}

bool ReadLine(const CLineRecordDecoder& line, FeatureGeometry& out)
{
    const uint16_t count = line.GetPointCount();
    if (count == 0)
        return false;
    std::vector<GeoMapPoint> points(count);
    if (line.CopyPoints(points.data(), 1) == 0)
        return false;
    out.shape = FeatureGeometry::kLine;
    out.points = std::move(points);
    out.params = ParamsOf(line);
    return true;
}

// One item of the feature's media entry; the entry's copies share its list.
class EngineMediaItem final : public IMapMediaItem {
public:
    EngineMediaItem(const CMediaEntryHandle& entry, uint32_t index) : m_entry(entry), m_index(index) {}

    QString GetTypeText() override
    {
        const char* name = m_entry.GetItemName(m_index);
        return name != nullptr ? QString::fromLatin1(name).trimmed() : QString();
    }
    int GetSize() override
    {
        Stream();
        const uint32_t size = m_stream != nullptr ? m_stream->GetSize() : 0;
        return size > static_cast<uint32_t>(CMapMediaAttachment::kMaxDataBytes) ? -1 : static_cast<int>(size);
    }
    bool Open() override { return Stream() != nullptr && m_stream->Open(); }
    int Read(void* buffer, int count) override
    {
        return m_stream != nullptr && count > 0 ? m_stream->Read(buffer, static_cast<uint32_t>(count)) : 0;
    }
    void Close() override
    {
        if (m_stream != nullptr)
            m_stream->Close();
    }

private:
    CMediaStreamHandle* Stream()
    {
        if (m_stream == nullptr)
            m_stream = m_entry.OpenItemStream(m_index);
        return m_stream.get();
    }

    CMediaEntryHandle m_entry;
    uint32_t m_index;
    std::unique_ptr<CMediaStreamHandle> m_stream;
};

}  // namespace

std::unique_ptr<IMapMediaItem> MakeEngineMediaItem(const CMediaEntryHandle& entry, uint32_t index)
{
    return std::make_unique<EngineMediaItem>(entry, index);
}

FeatureGeometry ReadFeatureGeometry(CFeatureRecord& record)
{
    FeatureGeometry geometry;
    CFeatureCursor* cursor = record.Cursor();
    const CRecordDecoder* decoder = cursor != nullptr ? cursor->DecodedFeature() : nullptr;
    if (decoder == nullptr)
        return geometry;
    if (const auto* area = dynamic_cast<const CAreaRecordDecoder*>(decoder)) {
        ReadArea(*area, geometry);
    } else if (const auto* line = dynamic_cast<const CLineRecordDecoder*>(decoder)) {
        ReadLine(*line, geometry);
    } else if (const auto* point = dynamic_cast<const CPointRecordDecoder*>(decoder)) {
        geometry.shape = FeatureGeometry::kPoint;
        geometry.points = {point->point};
        geometry.params = ParamsOf(*point);
    }
    return geometry;
}

bool SnapToFeature(CGeoSelection& selection, int category, const FeatureGeometry& geometry, double& longitude,
                   double& latitude)
{
    if (geometry.points.empty())
        return false;
    const GeoPoint reference{longitude, latitude};
    CHitResult hit;
    switch (category) {
    case 11:
    case 16:
        if (geometry.shape != FeatureGeometry::kPoint)
            return false;
        selection.HitTestPoint(&hit, reference, geometry.points.front(), geometry.params);
        break;
    case 13:
        if (geometry.shape != FeatureGeometry::kLine)
            return false;
        selection.HitTestLine(&hit, reference, geometry.points.data(), static_cast<uint32_t>(geometry.points.size()),
                              geometry.params);
        break;
    case 12: {
        if (geometry.shape != FeatureGeometry::kArea || geometry.partStarts.size() < 2 ||
            geometry.flags.size() != geometry.points.size())
            return false;
        const HitAreaShape area{geometry.points.data(), geometry.flags.data(),
                                static_cast<uint32_t>(geometry.points.size()), geometry.partStarts.data(),
                                static_cast<uint16_t>(geometry.partStarts.size() - 1)};
        selection.HitTestArea(&hit, reference, area, geometry.params);
        break;
    }
    default:
        return false;
    }
    // A test that found no nearest point (no memory for its cache, no edge that counts) leaves
    // the pick where it is.
    if (hit.inside != 0 || hit.nearest.x == kNoNearestPoint)
        return false;
    longitude = hit.nearest.x;
    latitude = hit.nearest.y;
    return true;
}

bool ReadMapFeatureFromEngine(const MapPickRecord& pick, bool withDetails, AddressDetails& details,
                              MapFeatureFacts& out)
{
    CMapView* view = CDisplayMapManagerProvider::Instance()->GetMapView();
    if (view == nullptr)
        return false;
    CFeatureId id;
    CFeatureId::FromBytes(pick.data() + kPickFeatureIdOffset, id);
    std::unique_ptr<CFeatureHandle> handle(view->GetFeatureAccess().CreateFeatureHandle(id));
    // A handle that stands on nothing is a feature that did not open.
    if (handle == nullptr || handle->Item() == nullptr)
        return false;
    CFeatureRecord* record = handle->GetRecord();
    if (record == nullptr || record->Cursor() == nullptr)
        return false;
    record->SetImages(view->Session().SessionSet().images);

    out.category = record->GetGeometryKind();
    out.nameKind = record->GetNameKind();
    out.nameFlags = record->GetNameFlags();

    if (withDetails) {
        if (std::unique_ptr<CMediaEntryHandle> entry = record->GetMediaHandle()) {
            const uint32_t count = entry->GetItemCount();
            for (uint32_t i = 0; i < count; ++i)
                out.media.push_back(MakeEngineMediaItem(*entry, i));
        }
    }

    CGeoSelection selection;
    SnapToFeature(selection, out.category, ReadFeatureGeometry(*record), out.longitude, out.latitude);

    out.name = GetFeatureDisplayName(*record);
    out.typeCode = record->GetTypeCode();
    out.specificCode = record->GetAttributeCount();
    if (withDetails)
        out.description = FillAddressDetailsFromFeature(*record, &details);
    return true;
}

}  // namespace ns_PlaceSearch
