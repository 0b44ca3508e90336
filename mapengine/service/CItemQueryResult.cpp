#include "CItemQueryResult.h"

#include "CMapItemList.h"

namespace {

// Hands the query's contour segments on to the client's visitor, on copies of the points.
int32_t VisitClient(void* user, const ScreenPoint& a, const ScreenPoint& b, int32_t argument)
{
    const ScreenPoint first = a;
    const ScreenPoint second = b;
    return static_cast<CItemVisitor*>(user)->Visit(first, second, argument);
}

}  // namespace

// ---- Item handles ----

int32_t CElevationItemHandle::GetCurrentLevelKind() const
{
    return query != nullptr ? query->GetCurrentLevelKind() : 0;
}

int CElevationItemHandle::Visit(CItemVisitor& visitor)
{
    return query != nullptr && query->Visit({&visitor, &VisitClient}) != 0 ? 1 : 0;
}

const CLineClipper::PolygonResult* CAreaLayerItemHandle::GetClippedArea() const
{
    return query != nullptr ? query->GetClippedArea() : nullptr;
}

const CClipShape* CAreaLayerItemHandle::GetOutline() const { return query != nullptr ? query->GetOutline() : nullptr; }

uint16_t CAreaLayerItemHandle::GetLayerIndex() const
{
    return query != nullptr ? query->layerIndex : CMapItemQuery::kNoLayer;
}

const CLineClipper::PolygonResult* CLayerFrameItemHandle::GetClippedFrame() const
{
    return query != nullptr ? query->GetClippedFrame() : nullptr;
}

uint16_t CLayerFrameItemHandle::GetLayerIndex() const
{
    return query != nullptr ? query->layerIndex : CMapItemQuery::kNoLayer;
}

void CLayerFrameItemHandle::GetFrame(int32_t out[8]) const
{
    if (query != nullptr) {
        query->GetFrame(out);
        return;
    }
    for (int i = 0; i < 8; ++i)
        out[i] = 0;
}

void CSearchBoxItemHandle::GetBox(IntRect* out) const
{
    *out = query != nullptr ? query->GetBox() : IntRect{0, 0, 0, 0};
}

// ---- The kind-4 handle ----

void CLayerFeatureHandle::Bind(CLayerFeatureQuery* query)
{
    m_query = query;
    m_feature.Bind(nullptr, false);
    m_transform.Borrow(query != nullptr ? query->List()->Projection() : nullptr);
}

int CLayerFeatureHandle::Run(const MapBox* box, const MapBox* filter)
{
    return m_query != nullptr && m_query->BeginQuery(box, filter) != 0 ? 1 : 0;
}

int CLayerFeatureHandle::Reset()
{
    if (m_query != nullptr)
        m_query->EndQuery();
    return 1;
}

uint16_t CLayerFeatureHandle::GetItemType() const { return m_query != nullptr ? m_query->currentItemType : 0xFFFF; }

uint16_t CLayerFeatureHandle::GetTypeCode() const
{
    if (m_query == nullptr || m_query->isPrimary == 1)
        return kNoTypeCode;
    const uint16_t code = m_query->typeCode;
    const bool set = code != kNoTypeCode;
    switch (m_query->itemKind) {
    case 11:
        return set ? code : 25;
    case 16:
        return 25;
    case 12:
        return set ? code : 8;
    case 13:
        return set ? code : 19;
    case 15:
        return set ? code : 0;
    default:
        return kNoTypeCode;
    }
}

uint16_t CLayerFeatureHandle::GetLayerClass() const
{
    return m_query != nullptr ? static_cast<uint16_t>(m_query->GetLayerClass()) : 0;
}

int CLayerFeatureHandle::IsPrimary() const { return m_query != nullptr && m_query->isPrimary == 1 ? 1 : 0; }

int32_t CLayerFeatureHandle::GetScaleBand() const { return m_query != nullptr ? m_query->scaleBand : 0; }

CFeatureHandle* CLayerFeatureHandle::CreateFeatureHandle()
{
    CFeatureItem* item = m_query != nullptr ? m_query->NextFeature() : nullptr;
    if (item == nullptr)
        return nullptr;
    m_feature.Bind(item, false);
    return &m_feature;
}

// ---- The container ----

CItemQueryResult* CItemQueryResult::Bind(CMapItemQuery* query)
{
    m_query = query;
    m_elevation.query = query != nullptr ? query->AsElevation() : nullptr;
    m_area.query = query != nullptr ? query->AsAreaLayer() : nullptr;
    m_lateArea.query = query != nullptr ? query->AsAreaLayerLate() : nullptr;
    m_frame.query = query != nullptr ? query->AsLayerFrame() : nullptr;
    m_box.query = query != nullptr ? query->AsSearchBox() : nullptr;
    m_boxB.query = query != nullptr ? query->AsSearchBoxB() : nullptr;
    CLayerFeatureQuery* features = query != nullptr ? query->AsLayerFeatures() : nullptr;
    // The feature handle of an earlier query must not stand on that query's item any more.
    m_features.Bind(features);
    return this;
}

int32_t CItemQueryResult::GetKind() const { return m_query != nullptr ? m_query->Kind() : 0; }

CElevationItemHandle* CItemQueryResult::AsElevation()
{
    return m_query != nullptr && m_query->AsElevation() != nullptr ? &m_elevation : nullptr;
}

CAreaLayerItemHandle* CItemQueryResult::AsAreaLayer()
{
    return m_query != nullptr && m_query->AsAreaLayer() != nullptr ? &m_area : nullptr;
}

CLateAreaLayerItemHandle* CItemQueryResult::AsAreaLayerLate()
{
    return m_query != nullptr && m_query->AsAreaLayerLate() != nullptr ? &m_lateArea : nullptr;
}

CLayerFrameItemHandle* CItemQueryResult::AsLayerFrame()
{
    return m_query != nullptr && m_query->AsLayerFrame() != nullptr ? &m_frame : nullptr;
}

CSearchBoxItemHandle* CItemQueryResult::AsSearchBox()
{
    return m_query != nullptr && m_query->AsSearchBox() != nullptr ? &m_box : nullptr;
}

CSearchBoxBItemHandle* CItemQueryResult::AsSearchBoxB()
{
    return m_query != nullptr && m_query->AsSearchBoxB() != nullptr ? &m_boxB : nullptr;
}

CLayerFeatureHandle* CItemQueryResult::AsLayerFeatures()
{
    return m_query != nullptr && m_query->AsLayerFeatures() != nullptr ? &m_features : nullptr;
}
