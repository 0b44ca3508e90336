// A layer's pair of side-block files as the layer cache keeps it: the pair's block reader over
// its second file, made on first use and given back when the cache drops the entry. The pair
// is a slot of the layer data's stream table; its first file holds the blocks.
#pragma once

#include "CLayerCacheEntry.h"

#include <cstdint>

struct CEngineStream;
struct CLayerBlock;
struct CLayerData;
class CLayerCellReader;
class CLayerLockPool;
class CLayerShared;

class CLayerPairEntry final : public CLayerCacheEntry {
public:
    static constexpr int32_t kNoPair = -1;

    // The record gives the reader's packing parameters and is the entry's parent in the cache;
    // it must outlive the entry.
    CLayerPairEntry(CLayerShared* record, int32_t pairIndex, CLayerData* layerData);
    // A pair whose two files are streams of its own (an auxiliary file pair), with lock pools
    // of its own for the entry's key and the reader's index parts (null: the cache's), so that
    // a look-up made while a cell's key is held takes no further key of the cache's pool. All
    // must outlive the entry.
    CLayerPairEntry(CLayerShared* record, CEngineStream* firstFile, CEngineStream* secondFile,
                    CLayerLockPool* entryKeys = nullptr, CLayerLockPool* readerKeys = nullptr);
    // Leaves the cache first.
    ~CLayerPairEntry() override;

    static CEngineStream* GetFirstFile(const CLayerPairEntry* entry);
    static CEngineStream* GetSecondFile(const CLayerPairEntry* entry);

    // 1 when a usable reader was made over file; a reader already held is kept and answers 1.
    static int CreateReader(CLayerPairEntry* entry, CEngineStream* file);
    // Destroys the reader and clears it.
    static void ReleaseReader(CLayerPairEntry* entry);
    // Where the cell's side block lies in the first file. The reader is made (outside the cache
    // lock, under the entry's key) and the entry enters the cache on first use; the entry holds
    // a reference while the reader looks, so the cache cannot drop the reader meanwhile. 1 with
    // *block filled; 0 without a pair, when no reader can be made or the cell has no block.
    static int ReadBlock(CLayerPairEntry* entry, uint32_t cellNumber, CLayerBlock* block);
    // Asks the cache to drop the entry, with its reader, unless a reader is in use.
    static void DropCell(CLayerPairEntry* entry);

    uint32_t GetSize() override;
    void Release() override { ReleaseReader(this); }

    CLayerCellReader* Reader() const { return m_reader; }
    int32_t PairIndex() const { return m_pairIndex; }
    // The pair's own file (0 first, 1 second); null for a pair of the layer data's table.
    CEngineStream* OwnFile(uint32_t which) const { return which < 2 ? m_files[which] : nullptr; }

private:
    CLayerShared* m_record;
    int32_t m_pairIndex;
    CLayerData* m_layerData;
    CLayerCellReader* m_reader = nullptr;
    CEngineStream* m_files[2] = {};
    CLayerLockPool* m_entryKeys = nullptr;
    CLayerLockPool* m_readerKeys = nullptr;
};
