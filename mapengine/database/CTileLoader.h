// A decoder of one record kind loaded with the records that a layer holds at a point (a
// junction, a tile corner); the last point and layer are remembered, so that asking again
// costs nothing and a point that failed is not tried again.
#pragma once

#include "CRecordDecoder.h"

#include <cstdint>

class CCellRef;
class IRoadRecordAccess;
struct CLayerData;

// An owned decoder, loaded on demand with a position.
struct CDecoderRef {
    CDecoderRef() = default;
    ~CDecoderRef() { Destroy(this); }
    CDecoderRef(const CDecoderRef&) = delete;
    CDecoderRef& operator=(const CDecoderRef&) = delete;

    static void Destroy(CDecoderRef* ref);
    // 1 when the decoder holds the record at pos; loads only when marked reload or when its
    // key differs from pos.
    static int LoadAt(CDecoderRef* ref, const CFeaturePos& pos, CCellRef* cellRef);

    CRecordDecoder* decoder = nullptr;
    bool reload = false;
};

class CTileLoader {
public:
    static constexpr uint32_t kNoLayer = 0xFFFF;

    // A fresh decoder of the kind over the layer data; Decoder() is null when none could be made.
    // With access, the records at a point come through it instead of a layer cursor.
    CTileLoader(CLayerData* layerData, int recordKind, IRoadRecordAccess* access = nullptr);
    ~CTileLoader() = default;
    CTileLoader(const CTileLoader&) = delete;
    CTileLoader& operator=(const CTileLoader&) = delete;

    // 1 when the decoder holds the layer's records at the point.
    int Load(GeoMapPoint point, uint32_t layerSlot);
    // The uncached step: 1 when at least one record at the point loaded.
    int LoadAt(GeoMapPoint point, uint32_t layerSlot);

    CRecordDecoder* Decoder() const { return m_decoder.decoder; }
    int32_t LastSlot() const { return m_lastSlot; }

private:
    CLayerData* m_layerData;
    IRoadRecordAccess* m_access;
    CDecoderRef m_decoder;
    int32_t m_lastSlot = -1;
    GeoMapPoint m_lastPoint{0, 0};
    bool m_havePoint = false;
};
