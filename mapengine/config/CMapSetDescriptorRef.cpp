#include "CMapSetDescriptorRef.h"

#include "CMapSetDescriptor.h"
#include "EngMemory.h"

CMapSetDescriptorRef* CMapSetDescriptorRef::Create(const char* containerPath)
{
    auto* descriptor = new CMapSetDescriptor(containerPath);
    auto* holder = new CMapSetDescriptorRef(descriptor);
    if (holder == nullptr) {
        delete descriptor;
    }
    return holder;
}

CMapSetDescriptorRef::~CMapSetDescriptorRef()
{
    delete m_descriptor;
}

void CMapSetDescriptorRef::AddRef()
{
    m_uses.fetch_add(1, std::memory_order_relaxed);
}

int32_t CMapSetDescriptorRef::Release()
{
    // The last release must see every write the other holders made before theirs.
    const int32_t left = m_uses.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

void* CMapSetDescriptorRef::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CMapSetDescriptorRef::operator delete(void* block) noexcept
{
    EngFree(block);
}
