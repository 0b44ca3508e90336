#include "CNodeStore.h"

#include <new>

#include "CItemBuffer.h"
#include "EngMemory.h"

namespace {

constexpr unsigned kFirstPageAllocator = 0;   // the engine pool
constexpr unsigned kLaterPageAllocator = 1;   // the runtime heap
constexpr uint32_t kPageTableStep = 16;

}  // namespace

bool CNodeStore::AddPage()
{
    if (m_pageCount == m_pageCapacity) {
        const uint32_t grown = m_pageCapacity + kPageTableStep;
        auto* table = static_cast<CItemBuffer**>(EngAlloc(grown * sizeof(CItemBuffer*)));
        if (table == nullptr) {
            return false;
        }
        for (uint32_t i = 0; i < m_pageCount; ++i) {
            table[i] = m_pages[i];
        }
        EngFree(m_pages);
        m_pages = table;
        m_pageCapacity = grown;
    }
    void* memory = EngAlloc(sizeof(CItemBuffer));
    if (memory == nullptr) {
        return false;
    }
    auto* page = new (memory) CItemBuffer(false, m_pageCount == 0 ? kFirstPageAllocator : kLaterPageAllocator);
    const uint32_t nodes = m_config.nodesPerPage > 0 ? m_config.nodesPerPage : 1;
    if (page->Open(sizeof(Node), nodes * sizeof(Node), 0, false) == 0) {
        page->~CItemBuffer();
        EngFree(memory);
        return false;
    }
    m_pages[m_pageCount++] = page;
    return true;
}

bool CNodeStore::Append(const Node& node, uint32_t& index)
{
    void* slot = m_pageCount > 0 ? m_pages[m_pageCount - 1]->Append(1) : nullptr;
    if (slot == nullptr) {
        if (!AddPage()) {
            return false;
        }
        slot = m_pages[m_pageCount - 1]->Append(1);
        if (slot == nullptr) {
            return false;
        }
    }
    *static_cast<Node*>(slot) = node;
    index = m_count++;
    return true;
}

CNodeStore::Node& CNodeStore::operator[](uint32_t index)
{
    const uint32_t perPage = m_config.nodesPerPage > 0 ? m_config.nodesPerPage : 1;
    return *static_cast<Node*>(m_pages[index / perPage]->Item(index % perPage));
}

const CNodeStore::Node& CNodeStore::operator[](uint32_t index) const
{
    return const_cast<CNodeStore&>(*this)[index];
}

void CNodeStore::Empty()
{
    for (uint32_t i = 0; i < m_pageCount; ++i) {
        m_pages[i]->~CItemBuffer();
        EngFree(m_pages[i]);
    }
    EngFree(m_pages);
    m_pages = nullptr;
    m_pageCount = 0;
    m_pageCapacity = 0;
    m_count = 0;
}
