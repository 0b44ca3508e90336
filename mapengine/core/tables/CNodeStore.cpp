#include "CNodeStore.h"

#include <new>

#include "CItemBuffer.h"
#include "EngMemory.h"

namespace {

constexpr unsigned kFirstPageAllocator = 0;   // the engine pool
constexpr unsigned kLaterPageAllocator = 1;   // the runtime heap
constexpr uint32_t kPageTableStep = 16;

}  // namespace

uint32_t CNodeStore::FirstPageNodes() const { return m_layout.firstPageSize > 0 ? m_layout.firstPageSize : 1; }

uint32_t CNodeStore::LaterPageNodes() const
{
    const uint32_t nodes = m_layout.pageSize > 0 ? static_cast<uint32_t>(m_layout.pageSize) : m_layout.growth;
    return nodes > 0 ? nodes : 1;
}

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
    const uint32_t nodes = m_pageCount == 0 ? FirstPageNodes() : LaterPageNodes();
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
    uint32_t page = 0;
    uint32_t slot = 0;
    if (!m_layout.Locate(index, &page, &slot)) {
        const uint32_t first = FirstPageNodes();
        if (index < first) {
            slot = index;
        } else {
            const uint32_t later = LaterPageNodes();
            page = 1 + (index - first) / later;
            slot = (index - first) % later;
        }
    }
    return *static_cast<Node*>(m_pages[page]->Item(slot));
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
