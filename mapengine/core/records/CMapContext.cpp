#include "CMapContext.h"

#include "CCoordinateSystem.h"
#include "LayerDataServices.h"
#include "CMarineTypeTable.h"
#include "CSearchTable.h"
#include "CUnitObject.h"
#include "EngMemory.h"
#include "IExternalDBase.h"
#include "IPhonemeSet.h"
#include "IPlaceSearchConfig.h"

#include <new>

namespace {

void FreeWorkBuffer(void* buffer)
{
    delete[] static_cast<uint8_t*>(buffer);
}

// The database handle cell comes from the embedded database's allocator.
void FreeDbCell(void* cell)
{
    EngDbFree(cell, 0);
}

}   // namespace

CMapContext::Holder* CMapContext::NewHolder(void* object, void (*free)(void*))
{
    Holder* holder = new (std::nothrow) Holder;
    if (holder == nullptr) {
        free(object);
        return nullptr;
    }
    holder->object = object;
    holder->count.store(1, std::memory_order_relaxed);
    holder->free = free;
    return holder;
}

void CMapContext::Share(Holder* holder)
{
    if (holder != nullptr) {
        holder->count.fetch_add(1, std::memory_order_relaxed);
    }
}

void CMapContext::Drop(Holder*& holder)
{
    Holder* old = holder;
    holder = nullptr;
    if (old != nullptr && old->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        old->free(old->object);
        delete old;
    }
}

CMapContext::CMapContext()
{
    if (auto* buffer = new (std::nothrow) uint8_t[kWorkBufferSize]) {
        m_workBuffer = NewHolder(buffer, &FreeWorkBuffer);
    }
}

CMapContext::~CMapContext()
{
    Release();
    Drop(m_workBuffer);
    Drop(m_dbHandle);
}

bool CMapContext::IsValid() const
{
    return layerData != nullptr && coordSystem != nullptr && scalePair != nullptr && unitObject != nullptr &&
           marineTable != nullptr;
}

void CMapContext::ShareDbHandle(const CMapContext& source)
{
    if (source.m_dbHandle == m_dbHandle) {
        return;
    }
    Share(source.m_dbHandle);
    Drop(m_dbHandle);
    m_dbHandle = source.m_dbHandle;
}

CMapContext* CMapContext::Clone(const CMapContext& source)
{
    auto* clone = new (std::nothrow) CMapContext;
    if (clone == nullptr) {
        return nullptr;
    }
    clone->layerData = source.layerData;
    clone->addressDb = source.addressDb;
    clone->searchTable = source.searchTable;
    clone->placeSearch = source.placeSearch;
    clone->phonemeSet = source.phonemeSet;
    clone->scalePair = source.scalePair;
    clone->marineTable = source.marineTable;
    clone->unitObject = source.unitObject;
    clone->unitValue = source.unitValue;
    clone->coordSystem = source.coordSystem != nullptr ? source.coordSystem->Clone() : nullptr;
    for (int i = 0; i < 3; ++i) {
        clone->values[i] = source.values[i];
    }
    clone->ownsDatabases = source.ownsDatabases;
    clone->session = 0;
    clone->ShareDbHandle(source);
    return clone;
}

CMapContext* CMapContext::CloneForSession(CMapContext& source, int layerMode, int ownDatabases)
{
    auto* clone = new (std::nothrow) CMapContext;
    if (clone == nullptr) {
        return nullptr;
    }
    if (source.layerData != nullptr) {
        clone->layerData = EngLayerDataOpen(source.layerData, layerMode != 0 ? kLayerDataModeLayers : kLayerDataModeShared,
                                            clone->GetWorkBuffer());
    }
    if (ownDatabases != 0) {
        void* handle = clone->GetDbHandle();
        if (source.addressDb != nullptr) {
            clone->addressDb = source.addressDb->Clone(handle);
        }
        if (source.searchTable != nullptr) {
            clone->searchTable = source.searchTable->Clone(handle);
        }
        if (source.placeSearch != nullptr) {
            clone->placeSearch = source.placeSearch->CloneForSession(handle);
        }
        if (source.phonemeSet != nullptr) {
            clone->phonemeSet = source.phonemeSet->CloneForTask(handle);
        }
        clone->ownsDatabases = 1;
    } else {
        clone->ShareDbHandle(source);
        clone->addressDb = source.addressDb;
        clone->searchTable = source.searchTable;
        clone->placeSearch = source.placeSearch;
        clone->phonemeSet = source.phonemeSet;
        clone->ownsDatabases = 0;
    }
    if (source.scalePair != nullptr) {
        if (auto* pair = static_cast<MapScalePair*>(EngAlloc(sizeof(MapScalePair)))) {
            *pair = *source.scalePair;
            clone->scalePair = pair;
        }
    }
    if (source.marineTable != nullptr) {
        clone->marineTable = source.marineTable->Copy(layerMode);
    }
    if (source.coordSystem != nullptr) {
        clone->coordSystem = source.coordSystem->Clone();
    }
    if (source.unitObject != nullptr) {
        clone->unitObject = source.unitObject->Copy();
        clone->unitValue = source.unitValue;
    }
    for (int i = 0; i < 3; ++i) {
        clone->values[i] = source.values[i];
    }
    clone->session = 1;
    return clone;
}

void* CMapContext::GetDbHandle()
{
    if (m_dbHandle == nullptr) {
        auto* cell = static_cast<void**>(EngDbMalloc(sizeof(void*)));
        if (cell == nullptr) {
            return nullptr;
        }
        *cell = GetWorkBuffer();
        m_dbHandle = NewHolder(cell, &FreeDbCell);
    }
    return m_dbHandle != nullptr ? m_dbHandle->object : nullptr;
}

void* CMapContext::GetWorkBuffer() const
{
    return m_workBuffer != nullptr ? m_workBuffer->object : nullptr;
}

int32_t CMapContext::DbHandleShares() const
{
    return m_dbHandle != nullptr ? m_dbHandle->count.load(std::memory_order_relaxed) : 0;
}

void CMapContext::Release()
{
    delete coordSystem;
    coordSystem = nullptr;
    if (session == 0) {
        // The rest belongs to the context this one was cloned from.
        return;
    }
    if (layerData != nullptr) {
        EngLayerDataClose(layerData);
        layerData = nullptr;
    }
    if (ownsDatabases != 0) {
        delete addressDb;
        delete searchTable;
        delete placeSearch;
        delete phonemeSet;
    }
    addressDb = nullptr;
    phonemeSet = nullptr;
    searchTable = nullptr;
    placeSearch = nullptr;
    EngFree(scalePair);
    scalePair = nullptr;
    if (marineTable != nullptr) {
        marineTable->Destroy();
        marineTable = nullptr;
    }
    if (unitObject != nullptr) {
        unitObject->Destroy();
        unitObject = nullptr;
    }
    unitValue = 0;
}
