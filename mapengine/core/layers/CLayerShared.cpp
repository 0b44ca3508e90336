#include "CLayerShared.h"

#include "CEngineState.h"
#include "CFastCacheCursor.h"
#include "CLayerCache.h"
#include "CLayerCell.h"
#include "EngFileStream.h"
#include "EngMemory.h"
#include "MapContainerServices.h"
#include "MapDatabaseServices.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<bool> g_startupFlag{false};

constexpr uint8_t kMagic[4] = {'M', 'H', 'G', 'O'};
constexpr uint8_t kMaxVersion = 1;

// Little-endian fields of the 88 header bytes; every offset is a constant inside the header.
uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
int32_t I32(const uint8_t* p)
{
    return static_cast<int32_t>(U32(p));
}
float F32(const uint8_t* p)
{
    uint32_t bits = U32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
double F64(const uint8_t* p)
{
    uint64_t bits = static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct Layout {
    uint32_t xScale, yScale, xOffset, yOffset, box, bounds, packing, work, first, second, value, cell, kind;
};
constexpr Layout kLayoutA{8, 16, 24, 28, 32, 48, 64, 68, 72, 76, 80, 82, 84};
constexpr Layout kLayoutB{32, 40, 48, 52, 56, 10, 28, 74, 78, 82, 26, 8, 72};

bool HasUsableScales(const CLayerShared* record)
{
    return CEngineState::IsUsableLayerScale(record->xScale) && CEngineState::IsUsableLayerScale(record->yScale);
}

CEngineStream* LayerFile(CLayerData* layerData, uint32_t layerIndex, uint32_t which)
{
    if (layerData == nullptr || layerData->streams == nullptr || layerIndex >= layerData->layerCount) {
        return nullptr;
    }
    return &layerData->streams[layerIndex * kLayerFilesPerLayer + which];
}

// Closes a layer file on every path out of the set-up.
class FileCloser {
public:
    explicit FileCloser(CEngineStream* stream) : m_stream(stream) {}
    ~FileCloser()
    {
        if (m_stream != nullptr) {
            EngFileClose(m_stream);
        }
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    CEngineStream* m_stream;
};

}  // namespace

CLayerShared::~CLayerShared()
{
    delete m_reader;
    m_reader = nullptr;
    CloseTree();
    if (blockCount >= 0) {
        if (IMapContainerServices* services = EngGetMapContainerServices()) {
            services->FreeBlockTable(this);
        }
        blockCount = -1;
    }
}

void CLayerShared::CloseTree()
{
    if (m_tree != nullptr) {
        if (IMapContainerServices* services = EngGetMapContainerServices()) {
            services->CloseCellTree(m_tree);
        }
        m_tree = nullptr;
    }
}

void CLayerShared::SetStartupFlag(bool value)
{
    g_startupFlag.store(value, std::memory_order_release);
}

bool CLayerShared::GetStartupFlag()
{
    return g_startupFlag.load(std::memory_order_acquire);
}

CLayerShared* CLayerShared::Empty()
{
    static CLayerShared empty;
    return &empty;
}

void CLayerShared::ClearHeader()
{
    std::memset(common, 0, sizeof common);
    cellNumber = 0;
    std::fill(std::begin(bounds), std::end(bounds), 0.0);
    layerValue = 0;
    packingWord = 0;
    xScale = yScale = xOffset = yOffset = 0.0;
    std::fill(std::begin(box), std::end(box), 0);
    recordKind = kNoKind;
    workSize = 0;
    firstParameter = 0;
    secondParameter = 0xFFFFFFFFu;
    recordCount = 0;
    derived[0] = derived[1] = 0;
}

// ---- Header ----------------------------------------------------------------------------

void CLayerShared::ParseHeader(CLayerShared* record, const uint8_t* header, bool layoutA)
{
    const Layout& l = layoutA ? kLayoutA : kLayoutB;
    record->xScale = F64(header + l.xScale);
    record->yScale = F64(header + l.yScale);
    record->xOffset = F32(header + l.xOffset);
    record->yOffset = F32(header + l.yOffset);
    for (int i = 0; i < 4; ++i) {
        record->box[i] = I32(header + l.box + 4 * i);
        record->bounds[i] = F32(header + l.bounds + 4 * i);
    }
    record->packingWord = U32(header + l.packing);
    record->workSize = U32(header + l.work);
    record->firstParameter = U32(header + l.first);
    record->secondParameter = U32(header + l.second);
    record->layerValue = U16(header + l.value);
    record->cellNumber = U16(header + l.cell);
    record->recordKind = header[l.kind];

    // The integer box in map units widens the bounds.
    const double x0 = record->box[0] * record->xScale + record->xOffset;
    const double y0 = record->box[1] * record->yScale + record->yOffset;
    const double x1 = record->box[2] * record->xScale + record->xOffset;
    const double y1 = record->box[3] * record->yScale + record->yOffset;
    record->bounds[0] = std::min(record->bounds[0], x0);
    record->bounds[1] = std::max(record->bounds[1], x1);
    record->bounds[2] = std::min(record->bounds[2], y0);
    record->bounds[3] = std::max(record->bounds[3], y1);
}

int CLayerShared::CheckKind(const uint8_t common[4], uint32_t kind)
{
    const uint8_t revision = common[1];
    if (kind > kMaxKind) {
        return 0;
    }
    switch (kind) {
    case 16:
        return revision <= 2;
    case 17:
        return revision <= 1;
    default:
        return revision == 0;
    }
}

int CLayerShared::ReadHeader(CLayerShared* record, CLayerData* layerData)
{
    record->ClearHeader();
    CEngineStream* file = LayerFile(layerData, record->layerIndex, kLayerFileCells);
    if (file == nullptr || !EngFileMap(file)) {
        return 0;
    }
    uint8_t header[kHeaderSize];
    if (EngFileReadExact(file, 0, 0, kHeaderSize, header) != static_cast<int32_t>(kHeaderSize)) {
        return 0;
    }
    std::memcpy(record->common, header, sizeof record->common);
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || record->Version() > kMaxVersion) {
        return 0;
    }
    ParseHeader(record, header, GetStartupFlag() && (record->Flags() & kFlagLayoutA) != 0);
    if (!HasUsableScales(record)) {
        return 0;
    }
    if (record->packingWord == 0) {
        record->workSize = 0;
    }
    return 1;
}

uint8_t CLayerShared::ReadKind(CEngineStream* file)
{
    uint8_t header[kHeaderSize];
    if (file == nullptr || !EngFileMap(file) ||
        EngFileReadExact(file, 0, 0, kHeaderSize, header) != static_cast<int32_t>(kHeaderSize)) {
        return kNoKind;
    }
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || header[6] > kMaxVersion) {
        return kNoKind;
    }
    const bool layoutA = GetStartupFlag() && (header[7] & kFlagLayoutA) != 0;
    return header[(layoutA ? kLayoutA : kLayoutB).kind];
}

uint32_t CLayerShared::CountRecords(CEngineStream* secondFile, const uint8_t common[4])
{
    if (secondFile == nullptr || !EngFileMap(secondFile)) {
        return 0;
    }
    FileCloser closer(secondFile);
    const int32_t size = EngFileSeek(secondFile, 2, 0);
    if (size < 1) {
        return 0;
    }
    const uint64_t bytes = static_cast<uint32_t>(size);
    if (common[2] == 1) {
        uint8_t word[4];
        if (EngFileReadExact(secondFile, 0, 0, 4, word) != 4) {
            return 0;
        }
        // The count comes from the file: entries that do not fit leave no records.
        const uint64_t entries = std::max<uint64_t>(U32(word), 1) * 4;
        return entries > bytes ? 0 : static_cast<uint32_t>((bytes - entries) / 8);
    }
    return static_cast<uint32_t>(bytes / ((common[3] & kFlagWideIndex) ? 16 : 12));
}

uint32_t CLayerShared::Unlink(CLayerCache* cache, CLayerCacheEntry* entry)
{
    if (cache == nullptr || entry == nullptr) {
        return 0;
    }
    CLayerCacheLockHold hold(cache->CacheLockSlot());
    return entry->Cache() == cache ? cache->Unlink(entry) : 0;
}

// ---- Set-up and loading ---------------------------------------------------------------

int CLayerShared::Setup(CLayerShared* record, CLayerData* layerData, uint32_t mapIndex, uint32_t layerIndex,
                        uint32_t value, int cacheLock, CLayerLockPool* poolA, CLayerLockPool* poolB,
                        CLayerCache* cache)
{
    record->mapIndex = mapIndex;
    record->layerIndex = layerIndex;
    record->value = value;
    record->m_cacheLock = cacheLock;
    record->m_poolA = poolA;
    record->m_poolB = poolB;
    record->m_owner = cache;
    record->m_setUp = false;

    if (EngFastCacheCursor.Holds(kCacheRecordSize)) {
        // The position moves on by one record whether or not the record is accepted.
        const uint8_t* at = EngFastCacheCursor.Take(kCacheRecordSize);
        if (at != nullptr) {
            record->ClearHeader();
            std::memcpy(record->common, at, sizeof record->common);
            if (record->Version() <= kMaxVersion) {
                ParseHeader(record, at, (record->Flags() & kFlagLayoutA) != 0);
                // Refused like a header read from the file: the record stands in for it.
                if (HasUsableScales(record) && CheckKind(record->common + 4, record->recordKind)) {
                    record->recordCount = U32(at + kHeaderSize);
                    if (record->packingWord == 0) {
                        record->workSize = 0;
                    }
                    record->m_setUp = true;
                }
            }
        }
    } else {
        CEngineStream* first = LayerFile(layerData, layerIndex, kLayerFileCells);
        CEngineStream* second = LayerFile(layerData, layerIndex, kLayerFileIndex);
        FileCloser closeFirst(first);
        if (ReadHeader(record, layerData) && CheckKind(record->common + 4, record->recordKind)) {
            record->recordCount = CountRecords(second, record->common + 4);
            record->m_setUp = true;
        }
    }

    record->derived[0] = record->derived[1] = 0;
    if (record->m_setUp && record->Version() == 0) {
        if (IMapContainerServices* services = EngGetMapContainerServices()) {
            services->DeriveValues(record->firstParameter, record->secondParameter, record->derived);
        }
    }
    return record->m_setUp ? 1 : 0;
}

int CLayerShared::Load(CLayerData* layerData)
{
    if (!m_setUp) {
        return 0;
    }
    if (m_loaded) {
        return 1;
    }
    IMapContainerServices* services = EngGetMapContainerServices();
    CEngineStream* first = LayerFile(layerData, layerIndex, kLayerFileCells);
    CEngineStream* second = LayerFile(layerData, layerIndex, kLayerFileIndex);
    if (services == nullptr || first == nullptr || !EngFileMap(first)) {
        return 0;
    }
    const int32_t size = EngFileSeek(first, 2, 0);
    if (size < 0) {
        return 0;
    }
    cellFileSize = static_cast<uint32_t>(size);
    if (Version() == 1 && blockCount < 0) {
        blockCount = services->BuildBlockTable(this);
        if (blockCount < 0) {
            return 0;
        }
    }
    if (TreeIndexed() && HasCells() && m_tree == nullptr) {
        // The tree outlives the context that loads the layer: it reads the root's stream.
        CLayerData* root = layerData->root != nullptr ? layerData->root : layerData;
        if (!services->OpenCellTree(this, LayerFile(root, layerIndex, kLayerFileTree), m_owner, m_poolB, m_cacheLock,
                                    &m_tree)) {
            m_tree = nullptr;
            return 0;
        }
    }
    const int mode = Version() == 1 ? 2 : (Flags() & kFlagWideIndex) ? 1 : 0;
    CLayerCellReader* reader =
        services->CreateCellReader(firstParameter, secondParameter, second, m_owner, m_poolB, m_cacheLock, mode);
    if (reader == nullptr) {
        CloseTree();
        return 0;
    }
    if (reader->failed != 0 ||
        !CLayerCellTable::Setup(&m_cellTable, layerIndex, reader, m_owner, value, m_cacheLock, m_poolA, this)) {
        delete reader;
        CloseTree();
        return 0;
    }
    reader->owner = this;
    m_reader = reader;
    m_loaded = true;
    return 1;
}

uint32_t CLayerShared::GetSize()
{
    uint64_t size = m_reader ? m_reader->GetSize() : 0;
    if (blockCount >= 0) {
        size += static_cast<uint64_t>(blockCount) * kBlockEntrySize + kBlockTableBase;
    }
    if (m_cellTable.HasMask()) {
        size += CLayerCellTable::kMaskBytes;
    }
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

void CLayerShared::Release()
{
    CLayerCellTable::Clear(&m_cellTable);
    m_cellTable.reader = nullptr;
    delete m_reader;
    m_reader = nullptr;
    CloseTree();
    m_loaded = false;
}

void CLayerShared::Dump(std::string& out)
{
    char text[64];
    std::snprintf(text, sizeof text, "CLayerShared [%" PRIXPTR "]  ", reinterpret_cast<uintptr_t>(this));
    out += text;
    CLayerCacheEntry::Dump(out);
}
