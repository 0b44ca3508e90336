#include "CLayerRecordRef.h"

#include "CLayerCache.h"
#include "CLayerShared.h"
#include "EngFileStream.h"
#include "MapContainerServices.h"
#include "MapDatabaseServices.h"

#include <cinttypes>
#include <cstdio>

namespace {

CEngineStream* LayerFile(const CLayerShared* record, CLayerData* layerData, uint32_t which)
{
    if (record == nullptr || layerData == nullptr || layerData->streams == nullptr ||
        record->layerIndex >= layerData->layerCount) {
        return nullptr;
    }
    return &layerData->streams[record->layerIndex * kLayerFilesPerLayer + which];
}

}  // namespace

CEngineStream* CLayerEntry::GetFirstFile(const CLayerShared* record, CLayerData* layerData)
{
    return LayerFile(record, layerData, kLayerFileCells);
}

CEngineStream* CLayerEntry::GetSecondFile(const CLayerShared* record, CLayerData* layerData)
{
    return LayerFile(record, layerData, kLayerFileIndex);
}

int CLayerEntry::ReadExtra(CLayerShared* record, uintptr_t first, uintptr_t second)
{
    CLayerCellReader* reader = record != nullptr ? record->BlockReader() : nullptr;
    return reader != nullptr ? reader->ReadExtra(first, second) : 0;
}

void CLayerEntry::AddRef(CLayerShared* record)
{
    if (record != nullptr) {
        record->AddRef();
    }
}

void CLayerEntry::Release(CLayerShared* record)
{
    if (record != nullptr) {
        record->ReleaseRef();
    }
}

void CLayerEntry::DebugText(CLayerShared* record, std::string& out)
{
    if (record == nullptr) {
        return;
    }
    char text[48];
    std::snprintf(text, sizeof text, "LPD ow=%" PRIXPTR "  ", reinterpret_cast<uintptr_t>(record->Cache()));
    out += text;
    record->Dump(out);
}

int CLayerRecordRef::ReadBlock(CLayerShared* record, uint32_t cellNumber, CLayerBlock* block, CLayerData* layerData)
{
    CEngineStream* second = CLayerEntry::GetSecondFile(record, layerData);
    CLayerCache* cache = CLayerCache::Instance();
    if (second == nullptr || block == nullptr || cache == nullptr || cache->Layer(record->layerIndex) != record) {
        return 0;
    }
    // Loads the record if needed and counts one user; the reader is only used outside the locks.
    CLayerShared* held = CLayerCache::AcquireLayer(cache, static_cast<int>(record->layerIndex), layerData);
    if (held == nullptr) {
        return 0;
    }
    CLayerCellReader* reader = held->BlockReader();
    const int found = reader != nullptr && reader->FindBlock(cellNumber, block, second) ? 1 : 0;
    held->ReleaseRef();
    return found;
}

void CLayerRecordRef::Release(CLayerRecordRef* ref)
{
    if (ref != nullptr && ref->record != nullptr) {
        ref->record->ReleaseRef();
        ref->record = nullptr;
    }
}

void CLayerRecordRef::Assign(CLayerRecordRef* destination, const CLayerRecordRef* source)
{
    if (destination == nullptr) {
        return;
    }
    CLayerShared* incoming = source != nullptr ? source->record : nullptr;
    CLayerEntry::AddRef(incoming);
    Release(destination);
    destination->record = incoming;
}

void CLayerRecordRef::Set(CLayerShared* value)
{
    CLayerEntry::AddRef(value);
    Release(this);
    record = value;
}
