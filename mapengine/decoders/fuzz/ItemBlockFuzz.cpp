// libFuzzer target of the cell block reader, the shared record codes and the record kinds'
// decoders. The first input byte chooses the stored form (stored, zlib, phrase-coded with a
// fixed table), the zlib flag and the layer's flag bytes; the rest is the stored block. Every
// item of a block that reads is then run through the codes and through the decoder of every
// kind as a record: each must stay inside the item, and a record that parsed answers its hit
// tests, distance, containment and nearest point.
#include "FuzzEngine.h"
#include "CItemBlock.h"
#include "CLayerCell.h"
#include "CRecordDecoderKinds.h"
#include "LineAreaDecoders.h"
#include "CUnpackTable.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "PackedCodes.h"

#include "CItemBlockWriter.h"
#include "CUnpackTableWriter.h"
#include "FuzzPhraseTable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using cvnFuzzEngine::Check;

void RunCodes(const uint8_t* item, const CCellRecordTable& table)
{
    const uint16_t length = static_cast<uint16_t>(item[0] | item[1] << 8);
    Check(item + length <= table.data + table.dataSize);
    CRecordDecoder d{};
    d.record = item;
    d.recordSize = length;
    d.readOffset = CRecordDecoder::kHeaderSize;
    for (int i = 0; i < 4; ++i) {
        d.box[i] = static_cast<int32_t>(item[4 + i]);
    }
    const uint8_t mode = length > 20 ? item[20] : 0;
    d.readOffset = static_cast<uint16_t>(d.readOffset + (length > 20 ? 1 : 0));
    GeoMapPoint first{};
    ReadFirstPoint(&d, mode & 3, &first);
    GeoMapPoint points[64];
    ReadDeltaPoints(&d, first, (mode >> 2) & 63, (mode & 0x80) != 0, points);
    CAttributeBlock block{};
    uint32_t code = 0;
    ReadFeatureCode(&d, static_cast<uint8_t>(item[length - 1]), &block, &code);
    CLinkEnds ends;
    ReadLinkEnds(&d, &ends);
    CLinkTail tail;
    ChooseTail(&d, &tail, mode & 1, mode & 2, mode & 4, mode & 8);
    Check(d.readOffset <= d.recordSize || d.failed);
    Check(block.textLength <= CAttributeBlock::kTextBytes);
}

// One decoder per kind, kept from input to input so that each record clears the last one's.
struct CKindSet {
    CKindSet()
    {
        cell = CLayerCell::Make(1);
        Check(cell != nullptr);
        context.buffer = buffer;
        context.capacity = sizeof buffer;
        for (int kind = 11; kind <= 24; ++kind) {
            if (CRecordDecoder* d = kinds.Create(kind)) {
                decoders.push_back(d);
                if (kind == 12) {
                    static_cast<CAreaRecordDecoder*>(d)->context = &context;
                } else if (kind == 13) {
                    static_cast<CLineRecordDecoder*>(d)->context = &context;
                }
            }
        }
        Check(decoders.size() == 12);
    }
    ~CKindSet()
    {
        for (CRecordDecoder* d : decoders) {
            CRecordDecoder::Destroy(d);
        }
        CLayerCell::Destroy(cell);
    }

    CRecordDecoderKinds kinds;
    CLayerCell* cell = nullptr;
    CDecodeContext context;
    alignas(8) uint8_t buffer[512];
    std::vector<CRecordDecoder*> decoders;
};

void RunKinds(const uint8_t* item, uint32_t available, uint8_t layerFlags)
{
    static CKindSet set;
    const GeoPoint probe{-69.99, 0.51};
    for (CRecordDecoder* d : set.decoders) {
        d->scale.scale[0] = 1e-5;
        d->scale.scale[1] = 1e-5;
        d->scale.origin[0] = -70.0;
        d->scale.origin[1] = 0.5;
        d->layerFlags[0] = layerFlags & 3;
        d->layerFlags[1] = layerFlags >> 2 & 1;
        CRecordDecoder::LoadRecord(d, item, available, CFeaturePos{0, 1, 1, 1}, set.cell);
        Check(d->failed || d->readOffset <= d->recordSize);
        if (d->state != CRecordDecoder::kStateParsed) {
            continue;
        }
        int strict = 0;
        CRecordDecoder::IntersectsBox(d, CGeoBox{-70.0, -69.98, 0.5, 0.52}, &strict);
        CRecordDecoder::OverlapsBox(d, 0, 0, 2000, 2000);
        CRecordDecoder::Distance(d, probe);
        GeoPoint point = probe;
        CRecordDecoder::Callback(d, 0, 0, &point, 0);
        GeoPoint nearest{};
        uint16_t part = 0;
        CRecordDecoder::GetNearestPoint(d, probe, 0.0, &nearest, &part);
    }
    // The shared buffer is taken exactly while the line or the area holds it.
    bool held = false;
    for (CRecordDecoder* d : set.decoders) {
        if (d->kind == 12 || d->kind == 13) {
            held = held || static_cast<CShapeRecordDecoder*>(d)->points == reinterpret_cast<GeoMapPoint*>(set.buffer);
        }
    }
    Check(held == set.context.inUse);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CUnpackTable* phrase = [] {
        cvnFuzzEngine::QuietHeapEngine();
        auto* table = new CUnpackTable();
        Check(cvnFuzzSeeds::PhraseWriter().Fill(*table));
        return table;
    }();
    if (size < 1) {
        return 0;
    }
    const uint8_t form = data[0];
    const auto stored = static_cast<uint32_t>(size - 1);
    const uint32_t lengthWord = (form & 1) ? stored | CItemBlock::kCompressedFlag : stored;
    // A copy of the exact size, so that a read past the stored bytes is found.
    std::vector<uint8_t> bytes(data + 1, data + size);
    CItemBlock* block = CItemBlock::FromStored(bytes.data(), lengthWord, 0, form & 2, phrase, nullptr);
    if (block == nullptr) {
        return 0;
    }
    const CCellRecordTable* table = block->RecordTable();
    Check(table != nullptr && table->count == (block->itemCount + 1u > 0xFFFF ? 0xFFFF : block->itemCount + 1u));
    uint32_t present = 0;
    for (uint32_t number = 1; number <= block->itemCount; ++number) {
        if (const uint8_t* item = block->Item(number)) {
            ++present;
            RunCodes(item, *table);
            RunKinds(item, static_cast<uint32_t>(table->data + table->dataSize - item), form >> 2);
        }
    }
    Check(present == block->presentCount);
    block->Release();
    return 0;
}
