#include "CPicker.h"

#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CFeatureRecord.h"
#include "CLayerCache.h"
#include "CLayerShared.h"
#include "CLayerState.h"
#include "CMapSession.h"
#include "EngGeoHelpers.h"
#include "EngMemory.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr uint8_t kTextKind = 16;
constexpr uint32_t kDefaultGrowStep = 5;

bool SameText(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

// The decoded reader the cursor stands on; null when the feature does not decode.
CFeatureReader* DecodedReader(CFeatureCursor* cursor)
{
    if (cursor == nullptr || cursor->DecodedFeature() == nullptr)
        return nullptr;
    CFeatureGeometry* geometry = cursor->GetGeometry();
    return geometry != nullptr ? geometry->Reader() : nullptr;
}

// A text feature's group: the name record its label shows; 0 when it has none.
int32_t GroupOf(CFeatureCursor* cursor)
{
    if (DecodedReader(cursor) == nullptr || cursor->CurrentKind() != kTextKind)
        return 0;
    const CFeatureAttrRecord* attr = cursor->GetAttributeRecord();
    const int32_t group = attr != nullptr ? attr->NameReference() : -1;
    return group == -1 ? 0 : group;
}

// Whether the feature's layer type merges the hits of one group.
bool LayerMerges(CMapSession& session, const CFeaturePos& pos)
{
    CLayerCache* cache = CLayerCache::Instance();
    const CLayerShared* layer = cache != nullptr ? cache->GetCellRecord(pos.mapIndex, pos.layerId) : nullptr;
    const LayerStateMapData* data = session.SessionSet().mapData;
    if (layer == nullptr || layer == CLayerShared::Empty() || data == nullptr)
        return false;
    const CLayerState* state = session.GetLayerState();
    const int slot = state != nullptr && state->cells != nullptr
                         ? state->cells->FindSlot(layer->layerIndex, pos.cellNumber)
                         : static_cast<int>(layer->layerIndex);
    if (slot < 0 || slot >= data->slotCount)
        return false;
    const uint16_t type = data->slots[slot].typeIndex;
    return type < data->typeCount && data->types[type].mergeFlag != 0;
}

bool SameGroup(const CFeatureRecord& earlier, int32_t group, uint16_t layerId)
{
    CFeatureReader* reader = DecodedReader(earlier.Cursor());
    return reader != nullptr && reader->Position().layerId == layerId && GroupOf(earlier.Cursor()) == group;
}

// What a new hit is compared by under the rule for layers that do not merge.
struct LabelKey {
    uint16_t layerId;
    CGeoBox extent;
    uint16_t textCount;
    const char* description;
};

// Same layer, same extent to the bit, same description and the same texts.
bool SameLabel(const CFeatureRecord& earlier, const CFeatureRecord& newer, const LabelKey& key)
{
    CFeatureReader* reader = DecodedReader(earlier.Cursor());
    if (reader == nullptr || reader->Position().layerId != key.layerId)
        return false;
    CGeoBox before{};
    CRecordDecoder::GetBoundsGeo(reader->Decoder(), &before);
    if (std::memcmp(&before, &key.extent, sizeof before) != 0)
        return false;
    if (earlier.GetTextCount() != key.textCount || !SameText(earlier.GetFullName(), key.description))
        return false;
    for (uint16_t i = 0; i < key.textCount; ++i) {
        if (!SameText(earlier.GetTextAt(i), newer.GetTextAt(i)))
            return false;
    }
    return true;
}

void DeleteRecord(CFeatureRecord* record)
{
    CFeatureCursor* cursor = record->Cursor();
    delete record;
    delete cursor;
}

// Keeps every distinct hit after the first skipCount ones.
class CPickVisitor final : public IFeatureVisitor {
public:
    CPickVisitor(CPickList& list, CMapSession& session, uint32_t skipCount)
        : m_list(list), m_session(session), m_skipCount(skipCount)
    {
    }
    void Begin() override { m_list.Clear(); }
    int Finish() override { return m_list.IsEmpty() ? 0 : 1; }
    int Visit(const CFeaturePos& feature, CFeatureCursor&) override
    {
        if (m_hitCount++ < m_skipCount)
            return 1;
        CFeatureCursor* cursor = m_session.CreateFeatureCursor();
        if (cursor == nullptr)
            return 1;
        cursor->MoveTo(feature);
        auto* record = new (std::nothrow) CFeatureRecord(0);
        if (record == nullptr) {
            delete cursor;
            return 1;
        }
        record->Bind(cursor);
        if (IsDuplicate(feature, *record) || m_list.Append(record) == 0)
            DeleteRecord(record);
        return 1;
    }

private:
    bool IsDuplicate(const CFeaturePos& feature, const CFeatureRecord& record)
    {
        CFeatureCursor* cursor = record.Cursor();
        if (LayerMerges(m_session, feature)) {
            const int32_t group = GroupOf(cursor);
            if (group == 0)
                return false;
            for (uint32_t i = m_list.Count(); i-- > 0;) {
                if (SameGroup(*m_list.At(i), group, feature.layerId))
                    return true;
            }
            return false;
        }
        CFeatureReader* reader = DecodedReader(cursor);
        if (reader == nullptr || record.GetTextCount() == 0)
            return false;
        LabelKey key{reader->Position().layerId, {}, record.GetTextCount(), cursor->GetShapeText()};
        reader->GetExtent(&key.extent);
        for (uint32_t i = m_list.Count(); i-- > 0;) {
            if (SameLabel(*m_list.At(i), record, key))
                return true;
        }
        return false;
    }

    CPickList& m_list;
    CMapSession& m_session;
    uint32_t m_skipCount;
    uint32_t m_hitCount = 0;
};

// Stops on the target-th hit and keeps its position.
class CNthFeatureVisitor final : public IFeatureVisitor {
public:
    CNthFeatureVisitor(uint16_t target, CFeatureCursor* cursor) : m_target(target), m_cursor(cursor) {}
    void Begin() override
    {
        m_found = CFeaturePos{};
        m_found.layerId = 0xFFFF;
        m_found.cellNumber = 0;
        m_found.recordIndex = 0xFFFFFFFFu;
        m_hitCount = 0;
    }
    int Finish() override { return m_hitCount >= static_cast<uint32_t>(m_target) + 1 ? 1 : 0; }
    CFeatureCursor* GetCursor() override { return m_cursor; }
    int Visit(const CFeaturePos& feature, CFeatureCursor&) override
    {
        if (m_hitCount++ < m_target)
            return 1;
        m_found = feature;
        return 0;
    }

private:
    uint16_t m_target;
    CFeatureCursor* m_cursor;
    uint32_t m_hitCount = 0;
    CFeaturePos m_found{};
};

}  // namespace

// ---- CPickList ----

CPickList::~CPickList()
{
    Clear();
    EngPoolFree(m_items);
}

int CPickList::Append(CFeatureRecord* record)
{
    const uint32_t count = static_cast<uint32_t>(m_lastIndex + 1);
    if (m_items == nullptr || count == m_capacity) {
        const uint32_t step = m_growStep != 0 ? m_growStep : kDefaultGrowStep;
        const uint32_t capacity = m_items == nullptr ? m_capacity : m_capacity + step;
        auto* grown = static_cast<CFeatureRecord**>(EngPoolAlloc(capacity * sizeof(CFeatureRecord*), 0));
        if (grown == nullptr)
            return 0;
        if (count != 0)
            std::memcpy(grown, m_items, count * sizeof(CFeatureRecord*));
        EngPoolFree(m_items);
        m_items = grown;
        m_capacity = capacity;
    }
    m_items[++m_lastIndex] = record;
    return 1;
}

void CPickList::Clear()
{
    for (int32_t i = 0; i <= m_lastIndex; ++i)
        DeleteRecord(m_items[i]);
    m_lastIndex = -1;
}

// ---- CPicker ----

CPicker::~CPicker() { Release(); }

void CPicker::Release()
{
    m_results.Clear();
    delete m_describeCursor;
    m_describeCursor = nullptr;
}

uint16_t CPicker::PickAt(ScreenPoint point, int32_t halfSize, int filter, uint32_t skipCount)
{
    const IntRect rect{point.x - halfSize, point.y - halfSize, point.x + halfSize, point.y + halfSize};
    return PickInRect(point, filter, skipCount, halfSize, &rect);
}

uint16_t CPicker::PickInRect(ScreenPoint point, int filter, uint32_t skipCount, int32_t halfSize, const IntRect* rect)
{
    IntRect square{};
    if (rect == nullptr) {
        const int32_t half = static_cast<uint16_t>(halfSize);
        square = {point.x - half, point.y - half, point.x + half, point.y + half};
        rect = &square;
    }
    CPickVisitor visitor(m_results, *m_session, skipCount);
    m_session->EnumerateFeatures(point, &visitor, filter, rect);
    return m_results.Count();
}

IntRect CPicker::GeoPickRect(double longitude, double latitude, double radius, ScreenPoint* point) const
{
    CProjection& projection = m_session->Projection();
    *point = projection.ApplyAffine({longitude, latitude});
    const double dx = std::fabs(GeoDistanceApprox(radius, latitude));
    const double dy = std::fabs(GeoMetersPerDegree(radius));
    return projection.ProjectBox({longitude - dx, longitude + dx, latitude - dy, latitude + dy});
}

uint16_t CPicker::PickAtGeo(double longitude, double latitude, double radius, int filter, uint32_t skipCount)
{
    ScreenPoint point{};
    const IntRect rect = GeoPickRect(longitude, latitude, radius, &point);
    return PickInRect(point, filter & 0xFF, static_cast<uint16_t>(skipCount), 0, &rect);
}

const char* CPicker::DescribeAt(double longitude, double latitude, CFeatureRecord* record, double radius, int filter,
                                uint32_t index)
{
    if (record == nullptr)
        return nullptr;
    ScreenPoint point{};
    const IntRect rect = GeoPickRect(longitude, latitude, radius, &point);
    if (m_describeCursor == nullptr && (m_describeCursor = m_session->CreateFeatureCursor()) == nullptr)
        return nullptr;
    CNthFeatureVisitor visitor(static_cast<uint16_t>(index), m_describeCursor);
    if (m_session->EnumerateFeatures(point, &visitor, filter & 0xFF, &rect) == 0)
        return nullptr;
    record->Bind(m_describeCursor);
    return DescribedText(*record);
}

const char* CPicker::DescribedText(CFeatureRecord& record)
{
    const CExtValueView* ext = record.GetExtValueView();
    if (ext != nullptr && ext->HasText())
        return ext->GetText();
    return record.GetFullName();
}
