#include "CCellSideTables.h"

#include "CAuxPairLists.h"
#include "CAuxTableFactory.h"
#include "CLayerCache.h"
#include "CLayerCell.h"
#include "CLayerShared.h"
#include "CTrafficHistory.h"
#include "EngLayerPairs.h"
#include "MapDatabaseServices.h"

#include <cstring>

namespace {

// The cell's table of a kind with the cell, its layer record and its decoder slot held for as
// long as the hold lives.
class CCellTableHold {
public:
    CCellTableHold(int kind, uint32_t layerIndex, uint32_t cellNumber, CLayerData* layerData) : m_kind(kind)
    {
        m_pair = EngLayerGetPair(kind, layerIndex);
        if (m_pair == kEngNoPair || layerIndex > 0x7FFFFFFFu ||
            CLayerCursor::Open(static_cast<int>(layerIndex), &m_cursor, layerData) != 1 ||
            CLayerCache::LoadCell(m_cursor.record->CellTable(), cellNumber, &m_cursor, layerData) != 1 ||
            CLayerCell::GetDecoder(m_cursor.cell, &m_slot, kind, layerData) != 1) {
            return;
        }
        m_table = CAuxTableDecoder::TableOf(m_slot);
        m_file = m_table != nullptr ? CAuxPairList::FirstFile(kind, m_pair) : nullptr;
    }
    ~CCellTableHold()
    {
        CLayerCell::DropDecoder(&m_slot);
        CLayerCursor::Close(&m_cursor);
    }
    CCellTableHold(const CCellTableHold&) = delete;
    CCellTableHold& operator=(const CCellTableHold&) = delete;

    CAuxTable* Table() const { return m_file != nullptr ? m_table : nullptr; }
    CEngineStream* File() const { return m_file; }

private:
    int m_kind;
    int32_t m_pair = kEngNoPair;
    CLayerCursor m_cursor;
    CLayerDecoderSlot* m_slot = nullptr;
    CAuxTable* m_table = nullptr;
    CEngineStream* m_file = nullptr;
};

}  // namespace

int CCellSideTables::ReadCellAttribute(uint32_t layerIndex, const CFeaturePos& feature, uint32_t selector,
                                       uint32_t index, uint8_t* out, uint32_t size, uint32_t* length)
{
    if (out == nullptr || length == nullptr || feature.recordIndex > 0xFFFF) {
        return 0;
    }
    CCellTableHold hold(CAuxTable::kTrafficHistory, layerIndex, feature.cellNumber, m_layerData);
    auto* table = dynamic_cast<CTrafficHistoryTable*>(hold.Table());
    if (table == nullptr || table->RecordSize() == 0) {
        return 0;
    }
    // The record size comes from the rules; a record longer than any rule set allows is no
    // record of ours.
    uint8_t record[CTrafficRules::kHours * CTrafficRules::kClassBits / 8 + 1];
    if (table->RecordSize() > sizeof record) {
        return 0;
    }
    {
        // The table keeps the blocks it reads and shares the pair's stream with its cells.
        CLayerKeyGuard key(CAuxPairList::StreamKeys(CAuxTable::kTrafficHistory),
                           reinterpret_cast<uintptr_t>(hold.File()), 0);
        if (!table->ReadRecord(static_cast<uint16_t>(feature.recordIndex), selector, index, hold.File(), record,
                               m_layerData)) {
            return 0;
        }
    }
    const uint32_t copied = table->RecordSize() < size ? table->RecordSize() : size;
    std::memcpy(out, record, copied);
    *length = table->RecordSize();
    return 1;
}

uint8_t CCellSideTables::LayerKind(uint32_t layerIndex)
{
    CLayerCache* cache = CLayerCache::Instance();
    const CLayerShared* record = cache != nullptr ? cache->Layer(layerIndex) : nullptr;
    return record != nullptr && record->IsSetUp() && record->recordKind != CLayerShared::kNoKind ? record->recordKind
                                                                                                 : 0;
}

int CCellSideTables::ReadCellList(uint32_t layerIndex, const CFeaturePos& feature, uint16_t nodeA, uint16_t nodeB,
                                  std::vector<CRangeSpan>* out)
{
    if (out == nullptr) {
        return 0;
    }
    out->clear();
    if (feature.recordIndex > 0xFFFF) {
        return 0;
    }
    CCellTableHold hold(CAuxTable::kRanges, layerIndex, feature.cellNumber, m_layerData);
    const auto* table = dynamic_cast<const CRangeTable*>(hold.Table());
    if (table == nullptr) {
        return 0;
    }
    const bool forward = nodeA <= nodeB;
    return table->Lookup(static_cast<uint16_t>(feature.recordIndex), forward, forward ? nodeA : nodeB,
                         forward ? nodeB : nodeA, out)
               ? 1
               : 0;
}
