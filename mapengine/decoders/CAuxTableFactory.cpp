#include "CAuxTableFactory.h"

#include "CAuxPairLists.h"
#include "CLayerCache.h"
#include "CLayerCell.h"
#include "CLayerCellTable.h"
#include "CLayerDecoderSlot.h"
#include "CLayerShared.h"
#include "EngLayerPairs.h"

#include <new>

int CAuxTableDecoder::Load(const CLayerDecoderInput& input)
{
    const int32_t pair = EngPairFromWord(input.configuration);
    if (m_table != nullptr || input.cell == nullptr || input.cell->table == nullptr || pair == kEngNoPair) {
        return 0;
    }
    CLayerBlock location;
    CEngineStream* file = nullptr;
    if (!CAuxPairList::Locate(m_kind, pair, input.cell->table->record, input.cell->cellNumber, &location, &file)) {
        return 0;
    }
    CAuxTable* table = CAuxTable::Create(m_kind);
    if (table == nullptr) {
        return 0;
    }
    int loaded = 0;
    {
        // A stream is read by one thread at a time; the pair's streams serve all its cells.
        CLayerKeyGuard key(CAuxPairList::StreamKeys(m_kind), reinterpret_cast<uintptr_t>(file), 0);
        loaded = table->Load(location, file, input.layerData);
    }
    if (loaded != 1) {
        CAuxTable::Destroy(table);
        return 0;
    }
    m_table = table;
    return 1;
}

uint32_t CAuxTableDecoder::GetSize()
{
    return static_cast<uint32_t>(sizeof(*this)) + (m_table != nullptr ? m_table->GetMemory() : 0);
}

CAuxTable* CAuxTableDecoder::TableOf(const CLayerDecoderSlot* slot)
{
    const auto* decoder = slot != nullptr ? dynamic_cast<const CAuxTableDecoder*>(slot->decoder) : nullptr;
    return decoder != nullptr ? decoder->Table() : nullptr;
}

CLayerDecoder* CAuxTableFactory::CreateDecoder(int kind)
{
    if (kind != CAuxTable::kKeyValues && kind != CAuxTable::kTrafficHistory && kind != CAuxTable::kRanges) {
        return nullptr;
    }
    return new (std::nothrow) CAuxTableDecoder(kind);
}

int CAuxTableFactory::PrepareDecoderInput(int /*kind*/, uintptr_t configuration, CLayerCell* cell,
                                          CLayerDecoderInput* input)
{
    if (cell == nullptr || input == nullptr || EngPairFromWord(configuration) == kEngNoPair) {
        return 0;
    }
    input->configuration = configuration;
    input->cell = cell;
    return 1;
}

int CAuxTableFactory::EnsureLoaded(CCellHeaderRecord* header)
{
    return m_rest != nullptr ? m_rest->EnsureLoaded(header) : 1;
}

void CAuxTableFactory::Install()
{
    static CAuxTableFactory factory;
    EngSetMapDatabaseServices(&factory);
}
