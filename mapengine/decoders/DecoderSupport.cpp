#include "DecoderSupport.h"

#include "CDecoderSet.h"
#include "CRoadSegment.h"
#include "EngMemory.h"
#include "IRoadRecordAccess.h"

int EngDbNoop()
{
    return 0;
}

uintptr_t EngDbIdentity(uintptr_t value)
{
    return value;
}

void* CDecoderHolder::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CDecoderHolder::operator delete(void* block) noexcept
{
    EngFree(block);
}

CDecoderHolder* CDecoderHolder::Create(CLayerData* layerData)
{
    CRecordDecoder* decoder = CreateRecordDecoder(kLineKind);
    if (decoder == nullptr) {
        return nullptr;
    }
    auto* holder = new CDecoderHolder;
    if (holder == nullptr) {
        CRecordDecoder::Destroy(decoder);
        return nullptr;
    }
    decoder->owner = layerData;
    holder->decoder = decoder;
    return holder;
}

void CDecoderHolder::Destroy(CDecoderHolder* holder)
{
    if (holder == nullptr) {
        return;
    }
    CRecordDecoder::Destroy(holder->decoder);
    delete holder;
}

bool CDecoderHolder::LoadFeature(const CFeaturePos& pos, CCellRef* cellRef)
{
    if (decoder == nullptr) {
        return false;
    }
    decoder->failed = 0;
    CRecordDecoder::Load(decoder, pos, cellRef);
    return decoder->failed == 0;
}

bool LocateRoadLine(CDecoderHolder* holder, const CRoadFeatureRef& ref, IRoadLineLayers& layers,
                    IRoadRecordAccess& access)
{
    if (holder == nullptr || holder->decoder == nullptr) {
        return false;
    }
    const uint32_t layer = layers.LineLayer(ref.routingLayer, ref.level);
    uint8_t kind = 0;
    uint16_t layerId = 0;
    uint16_t mapIndex = 0;
    if (layer == IRoadLineLayers::kNoLayer || !access.GetLayerInfo(layer, &kind, &layerId, &mapIndex) ||
        kind != CDecoderHolder::kLineKind) {
        return false;
    }
    holder->decoder->failed = 0;
    access.Load(holder->decoder, CFeaturePos{mapIndex, layerId, ref.recordNumber, ref.value});
    return holder->decoder->failed == 0;
}

bool LocateSegmentLine(CDecoderHolder* holder, const CRoadSegment& segment, IRoadLineLayers& layers,
                       IRoadRecordAccess& access)
{
    if (!segment.IsFilled()) {
        return false;
    }
    const uint16_t word = segment.featureId.layerWord;
    CRoadFeatureRef ref;
    ref.recordNumber = segment.featureId.recordNumber;
    ref.value = segment.featureId.elementIndex;
    ref.routingLayer = static_cast<uint8_t>(word & 0x7F);
    ref.level = static_cast<uint8_t>(word >> 7 & 0x7);
    return LocateRoadLine(holder, ref, layers, access);
}
