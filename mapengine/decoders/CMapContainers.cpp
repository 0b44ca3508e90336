#include "CMapContainers.h"

#include "CEngLayerRecord.h"
#include "CItemBlock.h"
#include "CLayerShared.h"
#include "CMapEngine.h"
#include "CellGrid.h"
#include "CellIndexReaders.h"
#include "CellTree.h"
#include "EngFileStream.h"
#include "MapDatabaseServices.h"

void CMapContainers::Install()
{
    static CMapContainers containers;
    EngSetMapContainerServices(&containers);
}

void CMapContainers::SetLayerRecords(const CEngLayerRecord* records, uint32_t count)
{
    m_records = records;
    m_recordCount = records != nullptr ? count : 0;
}

CLayerCellReader* CMapContainers::CreateCellReader(uint32_t firstCell, uint32_t lastCell, CEngineStream* file,
                                                   CLayerCache* cache, CLayerLockPool* lockPool, int cacheLockSlot,
                                                   int mode)
{
    return CreateLayerCellReader(firstCell, lastCell, file, cache, lockPool, cacheLockSlot, mode);
}

CCompressedBlock* CMapContainers::ReadCompressedBlock(const CLayerBlock& block, int versionFlag, uint32_t layerValue,
                                                      CLayerData* layerData)
{
    if (layerData == nullptr || layerData->streams == nullptr || block.layerIndex >= layerData->layerCount) {
        return nullptr;
    }
    CEngineStream* stream = &layerData->streams[block.layerIndex * kLayerFilesPerLayer + kLayerFileCells];
    const CEngLayerRecord* records = m_records;
    uint32_t count = m_recordCount;
    // Installed once for every engine: without records of its own it reads the open maps'.
    if (records == nullptr && CMapEngine::Instance() != nullptr) {
        const CMapData& data = CMapEngine::Instance()->MapData();
        records = data.layerRecords;
        count = records != nullptr ? data.layerCount : 0;
    }
    const CUnpackTable* phrase = block.layerIndex < count ? records[block.layerIndex].unpackTable : nullptr;
    return CItemBlock::Read(stream, block.offset, block.lengthWord, static_cast<int32_t>(layerValue),
                            versionFlag != 0 ? 1 : 0, phrase, layerData);
}

int CMapContainers::BuildBlockTable(CLayerShared* record)
{
    return m_rest != nullptr ? m_rest->BuildBlockTable(record) : -1;
}

void CMapContainers::FreeBlockTable(CLayerShared* record)
{
    if (m_rest != nullptr) {
        m_rest->FreeBlockTable(record);
    }
}

void CMapContainers::DeriveValues(uint32_t firstParameter, uint32_t secondParameter, uint16_t values[2])
{
    if (m_rest != nullptr) {
        m_rest->DeriveValues(firstParameter, secondParameter, values);
    } else {
        values[0] = values[1] = 0;
    }
}

namespace {

void PutFrame(const CMapBox& rect, uint32_t values[4])
{
    values[0] = static_cast<uint32_t>(rect.minX);
    values[1] = static_cast<uint32_t>(rect.minY);
    values[2] = static_cast<uint32_t>(rect.maxX);
    values[3] = static_cast<uint32_t>(rect.maxY);
}

}  // namespace

int CMapContainers::DecodeCellHeader(uint32_t cellNumber, CLayerShared* record, CLayerData*, uint32_t values[4])
{
    CTreeHeader header;
    CMapBox rect{};
    if (record == nullptr || values == nullptr || !TreeHeaderOf(record, record->CellTree(), &header) ||
        !FindCellBox(record->CellTree(), cellNumber, header, &rect)) {
        return 0;
    }
    PutFrame(rect, values);
    return 1;
}

int CMapContainers::DecodeCellHeaderBox(uint32_t cellNumber, const int32_t box[4], uint32_t values[4])
{
    if (box == nullptr || values == nullptr || box[2] < box[0] || box[3] < box[1]) {
        return 0;
    }
    CMapBox rect{};
    if (!CellBounds(cellNumber, CMapBox{box[0], box[1], box[2], box[3]}, &rect)) {
        return 0;
    }
    PutFrame(rect, values);
    return 1;
}

int CMapContainers::OpenCellTree(CLayerShared* record, CEngineStream* treeFile, CLayerCache* cache,
                                 CLayerLockPool* lockPool, int cacheLockSlot, CTreePages** out)
{
    *out = nullptr;
    CTreePages* tree = CTreePages::Create(record, treeFile, cache, lockPool, cacheLockSlot);
    CTreeHeader header;
    // A damaged or cut tree would drop cells from every query without a word: refused here.
    if (tree == nullptr || !TreeHeaderOf(record, tree, &header) || !CheckTree(tree, header)) {
        CTreePages::Destroy(tree);
        return 0;
    }
    *out = tree;
    return 1;
}

void CMapContainers::CloseCellTree(CTreePages* tree)
{
    CTreePages::Destroy(tree);
}
