// One unpacked cell of a layer, cached as a child of the layer's record and shared by every
// cursor that reads it.
#pragma once

#include "CLayerCacheEntry.h"
#include "CLayerDecoderSlot.h"

#include <cstdint>
#include <string>

struct CLayerData;
class CCompressedBlock;
class CLayerCellTable;

class CLayerCell : public CLayerCacheEntry {
public:
    static constexpr int kDecoderKinds = 3;

    // From the engine pool; null when memory runs out. Destroy frees it again.
    static CLayerCell* Make(uint32_t cellNumber);
    static void Destroy(CLayerCell* cell);

    uint32_t GetSize() override;
    // Frees the block, releases the decoders, leaves the table's tree and destroys the cell.
    void Release() override;
    // "Cell %u.%u  " and the base dump.
    void Dump(std::string& out) override;

    // 1 with *out on the slot of the kind (the cell gains a reference), else 0.
    static int GetDecoder(CLayerCell* cell, CLayerDecoderSlot** out, int kind, CLayerData* layerData);
    // Drops what a GetDecoder output holds.
    static void DropDecoder(CLayerDecoderSlot** out);

    uint32_t cellNumber = 0;
    CCompressedBlock* block = nullptr;
    uint32_t values[2] = {};
    CLayerCellTable* table = nullptr;
    uint32_t header[4] = {};
    CLayerDecoderSlot slots[kDecoderKinds];

private:
    explicit CLayerCell(uint32_t number);
    ~CLayerCell() override;
    void FreeParts();
};
