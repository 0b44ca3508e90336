#include "CMapViewHandles.h"

#include "CFeatureCursor.h"
#include "CFeatureRecord.h"
#include "CLayerItemRef.h"
#include "CMapSession.h"

#include <new>

// ---- Layer walks ----

CLayerWalkHandle::~CLayerWalkHandle()
{
    delete m_cursor;
    delete m_layer;
}

int CLayerWalkHandle::StartBox(const CGeoBox& box, uint8_t mode)
{
    CCursorFeatureIterator* walk = m_layer->GetCursorIterator();
    return walk != nullptr && walk->StartBox(box, mode, nullptr) != 0 && walk->HasCurrent() ? 1 : 0;
}

int CLayerWalkHandle::NextRecord(CFeatureRecord& record)
{
    CCursorFeatureIterator* walk = m_layer->GetCursorIterator();
    if (walk == nullptr || walk->Next(*m_cursor) == 0)
        return 0;
    record.Bind(m_cursor);
    return 1;
}

int CLayerWalkHandle::FindFeature(CFeatureRecord& record, const int32_t values[8], uint8_t flag, int* found)
{
    CFeatureGeometry* geometry = m_cursor->GetGeometry();
    CFeatureReader* reader = geometry != nullptr ? geometry->Reader() : nullptr;
    if (reader == nullptr || values == nullptr)
        return 0;
    int32_t answer = 0;
    if (m_layer->FindFeature(*reader, values, flag, &answer) == 0)
        return 0;
    // The reader already stands there: the move only marks the cursor positioned.
    m_cursor->MoveTo(reader->Position());
    record.Bind(m_cursor);
    if (found != nullptr)
        *found = answer != 0 ? 1 : 0;
    return 1;
}

bool CLayerWalkHandle::HasCurrent() const
{
    CCursorFeatureIterator* walk = m_layer->GetCursorIterator();
    return walk != nullptr && walk->HasCurrent();
}

void CLayerWalkHandle::Reset()
{
    if (CCursorFeatureIterator* walk = m_layer->GetCursorIterator())
        walk->Reset();
}

int CLayerWalkHandle::CrossesPolyline(const GeoPoint* points, uint16_t count)
{
    return m_layer->CrossesPolyline(points, count);
}

const CCoordScale* CLayerWalkHandle::GetTransform() const { return m_layer->GetTransform(); }

const CGeoBox* CLayerWalkHandle::GetGeoBox() const { return m_layer->GetGeoBox(); }

uint16_t CLayerWalkHandle::GetLayerClass() const
{
    switch (m_layer->GetKind()) {
    case 11:
        return 0;
    case 12:
        return 1;
    case 13:
        return 2;
    case 16:
        return 3;
    case 15:
        return 4;
    default:
        return 5;
    }
}

CLayerWalkHandle* CLayerWalkAccess::CreateWalkHandle(uint16_t layerIndex) const
{
    CLayerItemRef* layer = m_session != nullptr ? m_session->CreateLayerItemRef() : nullptr;
    if (layer == nullptr)
        return nullptr;
    layer->Select(layerIndex);
    CFeatureCursor* cursor = m_session->CreateFeatureCursor();
    auto* handle = cursor != nullptr ? new (std::nothrow) CLayerWalkHandle(layer, cursor) : nullptr;
    if (handle == nullptr) {
        delete cursor;
        delete layer;
    }
    return handle;
}

// ---- The object walker ----

CObjectLayerWalker* CObjectWalkerHandle::Walker() const
{
    return m_session != nullptr ? m_session->GetObjectWalker() : nullptr;
}

void CObjectWalkerHandle::SetMode(int32_t mode)
{
    if (CObjectLayerWalker* walker = Walker())
        walker->SetMode(mode);
}

bool CObjectWalkerHandle::GetMode() const { return Walker() != nullptr && Walker()->GetMode() != 0; }

int CObjectWalkerHandle::BeginScreenRect(const IntRect& rect)
{
    return Walker() != nullptr && Walker()->BeginScreenRect(rect) != 0 ? 1 : 0;
}

int CObjectWalkerHandle::Begin(const CGeoBox& box) { return Walker() != nullptr && Walker()->Begin(box) != 0 ? 1 : 0; }

void CObjectWalkerHandle::Stop()
{
    if (CObjectLayerWalker* walker = Walker())
        walker->Stop();
}

int CObjectWalkerHandle::Next(CObjectRecord* out)
{
    if (out == nullptr)
        return 0;
    *out = CObjectRecord{};
    CObjectRecord record;
    if (Walker() == nullptr || Walker()->Next(&record) != 1)
        return 0;
    *out = record;
    return 1;
}

bool CObjectWalkerHandle::IsObjectVisible(uint16_t slot) const
{
    return Walker() != nullptr && Walker()->IsObjectVisible(slot);
}

int CObjectWalkerHandle::GetDetailLevel(uint16_t slot) const
{
    return Walker() != nullptr ? Walker()->GetDetailLevel(slot) : CObjectLayerWalker::kNoDetail;
}

int CObjectWalkerHandle::SetObjectMode(int32_t flag)
{
    return Walker() != nullptr && Walker()->SetObjectMode(flag) == 1 ? 1 : 0;
}

int CObjectWalkerHandle::IsObjectMode() const { return Walker() != nullptr && Walker()->IsObjectMode() ? 1 : 0; }

std::unique_ptr<CMediaStreamHandle> CObjectWalkerHandle::OpenModelStream(const CObjectRecord& object) const
{
    const CMapMediaReader* reader = m_session != nullptr ? m_session->GetMultimediaReader() : nullptr;
    return reader != nullptr ? CMapMediaReader::OpenFirstItem(reader->GetObjectImage(object, 0).get()) : nullptr;
}

std::unique_ptr<CMediaStreamHandle> CObjectWalkerHandle::OpenTextureStream(const CObjectRecord& object) const
{
    const CMapMediaReader* reader = m_session != nullptr ? m_session->GetMultimediaReader() : nullptr;
    return reader != nullptr ? CMapMediaReader::OpenFirstItem(reader->GetObjectImage(object, 1).get()) : nullptr;
}

std::unique_ptr<CMediaStreamHandle> CObjectWalkerHandle::OpenMapImageStream(uint32_t mapIndex) const
{
    const CMapMediaReader* reader = m_session != nullptr ? m_session->GetMultimediaReader() : nullptr;
    return reader != nullptr ? CMapMediaReader::OpenFirstItem(reader->GetMapImage(mapIndex).get()) : nullptr;
}

uint16_t CLayerWalkAccess::GetItemTypeCount()
{
    const CMapList* list = CFeatureAccess::MapListOr(nullptr);
    return list != nullptr ? static_cast<uint16_t>(list->GetTotalLayerCount()) : 0;
}
