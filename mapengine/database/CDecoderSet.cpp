#include "CDecoderSet.h"

#include "CRecordDecoder.h"
#include "CTextRecordDecoder.h"
#include "EngMemory.h"

#include <new>

namespace {

constexpr uint8_t kRecordKinds[] = {11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
// Levels of each kind's decoder, in the order above.
constexpr uint8_t kKindLevels[] = {3, 2, 2, 3, 3, 2, 2, 3, 3, 3, 3, 3, 3};
constexpr int kMadeInAdvance[] = {11, 12, 13, 15, 16};

}  // namespace

CRecordDecoder* CreateRecordDecoder(int kind)
{
    if (kind == CTextRecordDecoder::kKind) {
        return CTextRecordDecoder::Create();
    }
    const bool known = kind == 11 || kind == 12 || kind == 13 || (kind >= 15 && kind <= 24);
    IRecordDecoderKinds* kinds = EngGetRecordDecoderKinds();
    return known && kinds != nullptr ? kinds->Create(kind) : nullptr;
}

uint32_t RecordKindCount()
{
    return sizeof kRecordKinds;
}

void GetRecordKinds(uint8_t* out)
{
    for (uint8_t kind : kRecordKinds) {
        *out++ = kind;
    }
}

uint32_t MaxRecordKindValue()
{
    uint8_t largest = 0;
    for (uint8_t levels : kKindLevels) {
        largest = levels > largest ? levels : largest;
    }
    return largest;
}

CDecoderSet* CDecoderSet::Create()
{
    void* memory = EngPoolAlloc(sizeof(CDecoderSet), 1);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* set = new (memory) CDecoderSet();
    for (int kind : kMadeInAdvance) {
        set->slots[kind].decoder = CreateRecordDecoder(kind);
    }
    return set;
}

void CDecoderSet::Destroy(CDecoderSet* set)
{
    if (set == nullptr) {
        return;
    }
    for (Slot& slot : set->slots) {
        CRecordDecoder::Destroy(slot.decoder);
        slot.decoder = nullptr;
    }
    set->~CDecoderSet();
    EngPoolFree(set);
}

CRecordDecoder* CDecoderSet::Acquire(CDecoderSet* set, int kind)
{
    if (set == nullptr || kind < 0 || kind >= kSlots || set->slots[kind].lent) {
        return nullptr;
    }
    Slot& slot = set->slots[kind];
    if (slot.decoder == nullptr) {
        slot.decoder = CreateRecordDecoder(kind);
        if (slot.decoder == nullptr) {
            return nullptr;
        }
    }
    slot.lent = 1;
    return slot.decoder;
}

int CDecoderSet::Release(CDecoderSet* set, CRecordDecoder* decoder, int kind)
{
    CRecordDecoder::ResetState(decoder);
    if (set == nullptr || decoder == nullptr || kind < 0 || kind >= kSlots || set->slots[kind].decoder != decoder) {
        return 0;
    }
    set->slots[kind].lent = 0;
    return 1;
}

int CDecoderSet::IsLent(const CDecoderSet* set, int kind)
{
    return set != nullptr && kind >= 0 && kind < kSlots && set->slots[kind].lent ? 1 : 0;
}

CDecoderWorkArea* CDecoderWorkArea::Create()
{
    auto* area = static_cast<CDecoderWorkArea*>(EngPoolAllocZero(sizeof(CDecoderWorkArea), 1));
    if (area == nullptr) {
        return nullptr;
    }
    area->block = static_cast<uint8_t*>(EngPoolAllocZero(kBlockSize, 1));
    area->buffer = static_cast<uint8_t*>(EngPoolAllocZero(kBufferCapacity, 1));
    if (area->block == nullptr || area->buffer == nullptr) {
        Destroy(area);
        return nullptr;
    }
    area->blockSize = kBlockSize;
    area->bufferCapacity = kBufferCapacity;
    return area;
}

void CDecoderWorkArea::Destroy(CDecoderWorkArea* area)
{
    if (area != nullptr) {
        EngPoolFreeHooked(area->block);
        EngPoolFreeHooked(area->buffer);
        EngPoolFreeHooked(area);
    }
}
