#include "CRoadSegmentList.h"

#include "EngMemory.h"

#include <cstring>
#include <new>

namespace {

constexpr uint32_t kInitialItems = 10;
constexpr uint32_t kGrowthItems = 5;

}  // namespace

void* CSegmentStore::operator new(size_t size, const std::nothrow_t&) noexcept { return EngAlloc(size); }

void CSegmentStore::operator delete(void* block) noexcept { EngFree(block); }

CSegmentStore::CSegmentStore(uint32_t itemSize, unsigned allocatorKind, CItemBuffer* external)
    : m_external(external != nullptr), m_array(external)
{
    if (m_external) {
        m_count = external->Count();
        return;
    }
    void* block = EngAlloc(sizeof(CItemBuffer));
    if (block == nullptr)
        return;
    m_array = new (block) CItemBuffer(true, allocatorKind);
    if (!m_array->Open(itemSize, kInitialItems * itemSize, kGrowthItems * itemSize, false)) {
        m_array->~CItemBuffer();
        EngFree(block);
        m_array = nullptr;
    }
}

CSegmentStore::~CSegmentStore()
{
    if (m_array == nullptr || m_external)
        return;
    m_array->Close();
    m_array->~CItemBuffer();
    EngFree(m_array);
}

bool CSegmentStore::Add(const void* item)
{
    void* slot = m_array->Append(1);
    if (slot == nullptr)
        return false;
    std::memcpy(slot, item, m_array->ItemSize());
    ++m_count;
    return true;
}

void CSegmentStore::Clear()
{
    m_array->Truncate(m_array->Count());
    m_count = 0;
}

bool CSegmentStore::Resize(uint32_t count, bool force, const void* fill)
{
    if (count > m_count) {
        const uint32_t missing = count - m_count;
        uint8_t* first = missing <= m_array->Capacity() - m_array->Count()
                             ? static_cast<uint8_t*>(m_array->Append(missing))
                             : static_cast<uint8_t*>(m_array->Grow(missing, force));
        if (first == nullptr)
            return false;
        if (fill != nullptr) {
            for (uint32_t i = 0; i < missing; ++i)
                std::memcpy(first + static_cast<size_t>(i) * m_array->ItemSize(), fill, m_array->ItemSize());
        }
        m_count = count;
        return true;
    }
    const uint32_t drop = m_count - count;
    m_count = count;
    if (m_array->Count() < drop)
        return false;
    m_array->Truncate(drop);
    return true;
}

CRoadSegmentList::CRoadSegmentList()
    : m_store(new (std::nothrow) CSegmentStore(sizeof(CRoadSegment), CSegmentStore::kSegmentAllocator))
{
}

CRoadSegmentList::CRoadSegmentList(CItemBuffer& external)
    : m_store(new (std::nothrow) CSegmentStore(sizeof(CRoadSegment), CSegmentStore::kSegmentAllocator, &external))
{
}

CRoadSegmentList::~CRoadSegmentList() { delete m_store; }

CSegmentRefList* CSegmentRefList::Create()
{
    void* block = EngAlloc(sizeof(CSegmentRefList));
    if (block == nullptr)
        return nullptr;
    auto* list = new (block) CSegmentRefList;
    list->m_store = new (std::nothrow) CSegmentStore(sizeof(CSegmentRef), CSegmentStore::kReferenceAllocator);
    if (list->m_store == nullptr || !list->m_store->Ready()) {
        Destroy(list);
        return nullptr;
    }
    return list;
}

CSegmentRefList* CSegmentRefList::CreateCopy(const CSegmentRefList& source)
{
    CSegmentRefList* list = Create();
    if (list != nullptr && !list->Assign(source)) {
        Destroy(list);
        return nullptr;
    }
    return list;
}

void CSegmentRefList::Destroy(CSegmentRefList* list)
{
    if (list == nullptr)
        return;
    list->~CSegmentRefList();
    EngFree(list);
}

CSegmentRefList::~CSegmentRefList() { delete m_store; }

bool CSegmentRefList::Assign(const CSegmentRefList& source)
{
    if (&source == this)
        return true;
    if (!m_store->Resize(source.GetCount(), true, nullptr))
        return false;
    m_store->initFlag = source.m_store->initFlag;
    if (source.GetCount() != 0)
        std::memcpy(m_store->Data(), source.m_store->Data(), sizeof(CSegmentRef) * source.GetCount());
    return true;
}

bool CSegmentRefList::Resize(uint32_t count, bool grow)
{
    const CSegmentRef empty;
    return m_store->Resize(count, grow, m_store->initFlag != 0 ? &empty : nullptr);
}
