#include "CLayerItemReader.h"

#include "CCoordScale.h"
#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CLayerItemRef.h"
#include "EngScaleToInt.h"

CLayerItemReader::CLayerItemReader(std::unique_ptr<CLayerItemRef> ref, CFeatureCursor& cursor)
    : m_ref(std::move(ref)), m_cursor(cursor), m_place(cursor)
{
}

CLayerItemReader::~CLayerItemReader()
{
    Close();
}

IPlaceNearFeature* CLayerItemReader::Next()
{
    if (m_iterator == nullptr || m_iterator->Next(m_cursor) == 0) {
        return nullptr;
    }
    return this;
}

void CLayerItemReader::Close()
{
    if (m_iterator != nullptr) {
        m_iterator->Reset();
        m_iterator = nullptr;
    }
}

int16_t CLayerItemReader::Group()
{
    if ((m_cursor.PositionState() & CFeatureCursor::kPositioned) == 0) {
        return 0;
    }
    CFeatureGeometry* geometry = m_cursor.GetGeometry();
    CFeatureReader* reader = geometry != nullptr ? geometry->Reader() : nullptr;
    return reader != nullptr ? static_cast<int16_t>(reader->GetGroupNumber()) : int16_t{0};
}

bool CLayerItemReader::GridPoint(int32_t out[2])
{
    const CCoordScale* transform = m_ref != nullptr ? m_ref->GetTransform() : nullptr;
    MapPoint centre{};
    if (transform == nullptr || !m_place.Centre(&centre)) {
        return false;
    }
    out[0] = EngScaleToInt(transform->origin[0], transform->scale[0], centre.x);
    out[1] = EngScaleToInt(transform->origin[1], transform->scale[1], centre.y);
    return true;
}

const char* CLayerItemReader::AttributeText(int16_t attribute)
{
    return attribute >= 0 && static_cast<uint32_t>(attribute) < m_place.TextCount()
               ? m_place.TextAt(static_cast<uint32_t>(attribute))
               : nullptr;
}
