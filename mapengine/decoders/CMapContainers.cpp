#include "CMapContainers.h"

#include "CEngLayerRecord.h"
#include "CItemBlock.h"
#include "CLayerShared.h"
#include "CMapEngine.h"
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

int CMapContainers::DecodeCellHeader(uint32_t cellNumber, CLayerShared* record, CLayerData* layerData,
                                     uint32_t values[4])
{
    return m_rest != nullptr ? m_rest->DecodeCellHeader(cellNumber, record, layerData, values) : 0;
}

int CMapContainers::DecodeCellHeaderBox(uint32_t cellNumber, const int32_t box[4], uint32_t values[4])
{
    return m_rest != nullptr ? m_rest->DecodeCellHeaderBox(cellNumber, box, values) : 0;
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
