#include "DecoderSupport.h"

#include "CDecoderSet.h"
#include "CRoadSegment.h"
#include "EngMemory.h"
#include "IRoadRecordAccess.h"
#include "LineAreaDecoders.h"

#include <algorithm>
#include <iterator>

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

bool CopyDecodedLine(CDecoderHolder* target, CDecoderHolder* source)
{
    auto* to = target != nullptr ? dynamic_cast<CLineRecordDecoder*>(target->decoder) : nullptr;
    auto* from = source != nullptr ? dynamic_cast<CLineRecordDecoder*>(source->decoder) : nullptr;
    if (to == nullptr || from == nullptr || to == from || from->failed != 0) {
        return false;
    }
    GivePointRoomBack(to->points, to->lender);
    // The decoded record; the operation stacks, the owner and the context stay the target's,
    // and the record bytes, which belong to the source's cell, are not carried over.
    std::copy(std::begin(from->box), std::end(from->box), std::begin(to->box));
    std::copy(std::begin(from->cellFrame), std::end(from->cellFrame), std::begin(to->cellFrame));
    std::copy(std::begin(from->layerFlags), std::end(from->layerFlags), std::begin(to->layerFlags));
    to->scale = from->scale;
    to->coords.k = from->coords.k;
    to->key = from->key;
    to->state = from->state;
    to->failed = 0;
    to->longHeader = from->longHeader;
    to->attributes = from->attributes;
    to->record = nullptr;
    to->readOffset = 0;
    to->recordSize = 0;
    to->identifier = from->identifier;
    to->typeByte = from->typeByte;
    to->block = from->block;
    to->typeInfo = from->typeInfo;
    to->recordByte = from->recordByte;
    to->attributeBlock = from->attributeBlock;
    to->points = from->points;
    to->pointCount = from->pointCount;
    to->lender = from->lender;
    from->points = nullptr;
    from->pointCount = 0;
    from->lender = nullptr;
    return true;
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
