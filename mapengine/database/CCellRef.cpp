#include "CCellRef.h"

#include "CDecoderSet.h"
#include "CLayerCache.h"
#include "CLayerCell.h"
#include "CLayerCellTable.h"
#include "CLayerShared.h"
#include "CRoadRecordDecoders.h"
#include "MapContainerServices.h"
#include "MapDatabaseServices.h"

namespace {

constexpr uint32_t kHeaderBytes = 20;

int32_t I32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

const CLayerShared* LayerOf(const CLayerCell* cell)
{
    return cell != nullptr && cell->table != nullptr ? cell->table->record : nullptr;
}

// Bytes of the cell's data from the record on; 0 for a record outside the data.
uint32_t BytesFrom(const CCellRecordTable* table, const uint8_t* record)
{
    if (table == nullptr || record == nullptr || table->data == nullptr || record < table->data ||
        record >= table->data + table->dataSize) {
        return 0;
    }
    return static_cast<uint32_t>(table->data + table->dataSize - record);
}

}  // namespace

void CCellRef::SetCell(CLayerCell* cell, CLayerData* layerData)
{
    if (cell != nullptr) {
        cell->AddRef();
    }
    Close();
    m_cell = cell;
    m_layerData = layerData;
}

void CCellRef::Assign(CCellRef* destination, const CCellRef* source)
{
    if (destination == nullptr || source == nullptr || destination == source) {
        return;
    }
    destination->SetCell(source->m_cell, source->m_layerData);
    destination->m_record = source->m_record;
    destination->m_index = source->m_index;
}

void CCellRef::Copy(CCellRef* destination, const CCellRef* source)
{
    if (destination == nullptr || source == nullptr || destination == source) {
        return;
    }
    destination->DropDecoder();
    destination->m_index = source->m_index;
    destination->m_target[0] = source->m_target[0];
    destination->m_target[1] = source->m_target[1];
}

void CCellRef::DropDecoder()
{
    CRecordDecoder::Destroy(m_decoder);
    m_decoder = nullptr;
}

void CCellRef::Close()
{
    DropDecoder();
    if (m_cell != nullptr) {
        m_cell->ReleaseRef();
        m_cell = nullptr;
    }
    m_record = nullptr;
    m_index = 0;
}

const CCellRecordTable* CCellRef::GetRecordTable() const
{
    return m_cell != nullptr && m_cell->block != nullptr ? m_cell->block->RecordTable() : nullptr;
}

int CCellRef::SelectIndex(uint32_t index)
{
    const CCellRecordTable* table = GetRecordTable();
    if (index == 0 || table == nullptr || table->entries == nullptr || index >= table->count) {
        m_index = 0;
        m_record = nullptr;
        return 0;
    }
    m_index = static_cast<uint16_t>(index);
    // An unusable table ends every walk.
    m_record = (table->flags & CCellRecordTable::kUnusable) ? nullptr : table->entries[index - 1];
    if (m_record == nullptr) {
        m_index = 0;
        return 0;
    }
    return 1;
}

int CCellRef::First()
{
    DropDecoder();
    m_index = 0;
    m_record = nullptr;
    return Next();
}

int CCellRef::Next()
{
    DropDecoder();
    const CCellRecordTable* table = GetRecordTable();
    if (table == nullptr || table->entries == nullptr || table->count < 2) {
        m_index = 0;
        m_record = nullptr;
        return 0;
    }
    uint32_t next = static_cast<uint32_t>(m_index) + 1;
    if (!(table->flags & CCellRecordTable::kDense)) {
        while (next < table->count && table->entries[next - 1] == nullptr) {
            ++next;
        }
    }
    return SelectIndex(next < table->count ? next : 0);
}

int CCellRef::Select(uint32_t index)
{
    DropDecoder();
    if (m_cell == nullptr) {
        return 0;
    }
    return SelectIndex(index);
}

bool CCellRef::EndsAtTarget() const
{
    const CCellRecordTable* table = GetRecordTable();
    const uint32_t bytes = BytesFrom(table, m_record);
    if (m_record == nullptr || bytes < kHeaderBytes) {
        return false;
    }
    const int32_t x1 = I32(m_record + 4), y1 = I32(m_record + 8), x2 = I32(m_record + 12), y2 = I32(m_record + 16);
    // An expanded item's first word is its size with a zero high half, so it always reads as
    // straight; a road link's payload opens with its link word, whose bits 30-31 are the
    // corner code of its ends, and that is what tells a link drawn along the other diagonal.
    const uint8_t kind = GetRecordKind();
    const bool link = kind == CArcRecordDecoder::kKind || kind == CChainRecordDecoder::kKind;
    const uint32_t size = static_cast<uint32_t>(m_record[0]) | static_cast<uint32_t>(m_record[1]) << 8;
    const bool linkWord = link && size >= kHeaderBytes + 4 && bytes >= kHeaderBytes + 4;
    const int32_t orientation = linkWord ? I32(m_record + kHeaderBytes) : I32(m_record);
    const bool straight = orientation >= -(1 << 30) && orientation <= (1 << 30) - 1;
    const int32_t ax = straight ? x1 : x2, ay = y1, bx = straight ? x2 : x1, by = y2;
    return (ax == m_target[0] && ay == m_target[1]) || (bx == m_target[0] && by == m_target[1]);
}

int CCellRef::SeekPoint(int32_t x, int32_t y)
{
    DropDecoder();
    if (m_cell == nullptr) {
        return 0;
    }
    m_index = 0;
    m_record = nullptr;
    m_target[0] = x;
    m_target[1] = y;
    return NextAtPoint();
}

int CCellRef::NextAtPoint()
{
    DropDecoder();
    if (m_cell == nullptr) {
        return 0;
    }
    while (Next()) {
        if (EndsAtTarget()) {
            return 1;
        }
    }
    return 0;
}

int CCellRef::GetPosition(CFeaturePos* out) const
{
    const CLayerShared* layer = LayerOf(m_cell);
    if (out == nullptr || layer == nullptr) {
        return 0;
    }
    out->mapIndex = static_cast<uint16_t>(layer->mapIndex);
    out->layerId = static_cast<uint16_t>(layer->cellNumber);   // the layer's id within its map
    out->cellNumber = m_cell->cellNumber;
    out->recordIndex = m_index;
    return 1;
}

uint8_t CCellRef::GetRecordKind() const
{
    const CLayerShared* layer = LayerOf(m_cell);
    return layer != nullptr ? layer->recordKind : CLayerShared::kNoKind;
}

CRecordDecoder* CCellRef::GetDecoder()
{
    if (m_decoder != nullptr) {
        return m_decoder;
    }
    CFeaturePos pos;
    if (m_record == nullptr || !GetPosition(&pos)) {
        return nullptr;
    }
    m_decoder = CreateRecordDecoder(GetRecordKind());
    if (m_decoder == nullptr) {
        return nullptr;
    }
    m_decoder->owner = m_layerData;
    CRecordDecoder::LoadRecord(m_decoder, m_record, Available(), pos, m_cell);
    return m_decoder;
}

uint32_t CCellRef::Available() const
{
    return BytesFrom(GetRecordTable(), m_record);
}

int CCellRef::Make(CCellRef* out, CLayerData* layerData, const CFeaturePos& pos)
{
    if (out == nullptr) {
        return 0;
    }
    out->Close();
    CLayerCache* cache = CLayerCache::Instance();
    CLayerShared* layer = cache != nullptr ? cache->GetCellRecord(pos.mapIndex, pos.layerId) : nullptr;
    if (layer == nullptr || layer == CLayerShared::Empty()) {
        return 0;
    }
    CLayerCursor cursor;
    if (CLayerCursor::Open(static_cast<int>(layer->layerIndex), &cursor, layerData) != 1) {
        return 0;
    }
    if (CLayerCache::LoadCell(cursor.record->CellTable(), pos.cellNumber, &cursor, layerData) == 1) {
        out->SetCell(cursor.cell, layerData);
    }
    CLayerCursor::Close(&cursor);
    if (out->m_cell == nullptr || !out->Select(pos.recordIndex)) {
        out->Close();
        return 0;
    }
    return 1;
}
