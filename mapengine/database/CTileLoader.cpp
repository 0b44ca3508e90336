#include "CTileLoader.h"

#include "CCellRef.h"
#include "CDecoderSet.h"
#include "CLayerQuery.h"
#include "IRoadRecordAccess.h"

#include <vector>

void CDecoderRef::Destroy(CDecoderRef* ref)
{
    if (ref != nullptr) {
        CRecordDecoder::Destroy(ref->decoder);
        ref->decoder = nullptr;
    }
}

int CDecoderRef::LoadAt(CDecoderRef* ref, const CFeaturePos& pos, CCellRef* cellRef)
{
    if (ref == nullptr || ref->decoder == nullptr) {
        return 0;
    }
    CRecordDecoder* d = ref->decoder;
    const bool same = d->key.mapIndex == pos.mapIndex && d->key.layerId == pos.layerId &&
                      d->key.cellNumber == pos.cellNumber && d->key.recordIndex == pos.recordIndex;
    if (ref->reload || !same) {
        ref->reload = false;
        CRecordDecoder::Load(d, pos, cellRef);
    }
    return d->failed ? 0 : 1;
}

CTileLoader::CTileLoader(CLayerData* layerData, int recordKind, IRoadRecordAccess* access)
    : m_layerData(layerData), m_access(access)
{
    m_decoder.decoder = CreateRecordDecoder(recordKind);
    if (m_decoder.decoder != nullptr) {
        m_decoder.decoder->owner = layerData;
        m_decoder.decoder->failed = 1;   // nothing loaded yet
    }
}

int CTileLoader::Load(GeoMapPoint point, uint32_t layerSlot)
{
    CRecordDecoder* d = m_decoder.decoder;
    if (d == nullptr) {
        return 0;
    }
    const bool samePoint = m_havePoint && point.x == m_lastPoint.x && point.y == m_lastPoint.y;
    if (samePoint && static_cast<int32_t>(layerSlot) == m_lastSlot) {
        return d->failed ? 0 : 1;   // a failed point is not tried again
    }
    d->failed = 0;
    m_lastSlot = static_cast<int32_t>(layerSlot);
    m_lastPoint = point;
    m_havePoint = true;
    if (!LoadAt(point, layerSlot)) {
        d->failed = 1;
        return 0;
    }
    return 1;
}

int CTileLoader::LoadAt(GeoMapPoint point, uint32_t layerSlot)
{
    CRecordDecoder* d = m_decoder.decoder;
    if (d == nullptr || layerSlot == kNoLayer) {
        return 0;
    }
    if (m_access != nullptr) {
        std::vector<CFeaturePos> found;
        // The box that is the point itself: a record holds it anywhere in its box.
        if (!m_access->FindBoxesAt(layerSlot, point, found)) {
            return 0;
        }
        int loaded = 0;
        for (const CFeaturePos& pos : found) {
            m_access->Load(d, pos);
            if (d->failed) {
                break;
            }
            loaded = 1;
        }
        return loaded;
    }
    CLayerQuery cursor;
    if (!cursor.Open(static_cast<int>(layerSlot), m_layerData) ||
        !cursor.FindInBox(CMapBox{point.x, point.y, point.x, point.y})) {
        return 0;
    }
    int loaded = 0;
    for (bool more = cursor.HasPosition() != 0; more; more = cursor.Next() != 0) {
        CRecordDecoder::Load(d, cursor.GetPosition(), cursor.CurrentCell());
        if (d->failed) {
            break;
        }
        loaded = 1;
    }
    cursor.Close();
    return loaded;
}
