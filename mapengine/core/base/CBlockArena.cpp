#include "CBlockArena.h"

#include <cstring>

namespace {

class ArenaGuard {
public:
    explicit ArenaGuard(cvnOSCriticalSection_t& cs) : m_cs(cs) { cvnOS_EnterCS(&m_cs); }
    ~ArenaGuard() { cvnOS_LeaveCS(&m_cs); }
    ArenaGuard(const ArenaGuard&) = delete;
    ArenaGuard& operator=(const ArenaGuard&) = delete;

private:
    cvnOSCriticalSection_t& m_cs;
};

alignas(CBlockArena::kGranule) uint8_t g_engineArea[CBlockArena::kEngineAreaBytes];

}  // namespace

CBlockArena::CBlockArena()
{
    cvnOS_InitCS(&m_lock);
}

CBlockArena::~CBlockArena()
{
    cvnOS_DeleteCS(&m_lock);
}

CBlockArena& CBlockArena::Engine()
{
    static CBlockArena arena;
    return arena;
}

void CBlockArena::SetupEngineArea()
{
    Engine().Setup(g_engineArea, sizeof g_engineArea);
}

void* EngGetWorkArea(size_t* size)
{
    if (size != nullptr) {
        *size = sizeof g_engineArea;
    }
    return g_engineArea;
}

uint32_t CBlockArena::Generation() const
{
    ArenaGuard hold(m_lock);
    return m_generation;
}

void CBlockArena::Setup(void* base, size_t size)
{
    ArenaGuard hold(m_lock);
    ++m_generation;
    std::memset(m_blocks, 0, sizeof m_blocks);
    if (base == nullptr || size == 0) {
        m_base = nullptr;
        m_size = 0;
        m_count = 0;
        return;
    }
    m_base = static_cast<uint8_t*>(base);
    m_size = size;
    m_blocks[0] = Block{m_base, size, 0};
    m_count = 1;
}

void* CBlockArena::Alloc(size_t size)
{
    if (size == 0 || size > SIZE_MAX - (kGranule - 1)) {
        return nullptr;
    }
    size = (size + kGranule - 1) & ~(kGranule - 1);

    ArenaGuard hold(m_lock);
    if (m_base == nullptr) {
        return nullptr;
    }
    CompactLocked();
    for (size_t i = 0; i < m_count; ++i) {
        Block& block = m_blocks[i];
        if (block.inUse || block.size < size) {
            continue;
        }
        if (block.size > size) {
            // The remainder needs an entry of its own.
            if (m_count == kMaxBlocks) {
                return nullptr;
            }
            std::memmove(&m_blocks[i + 2], &m_blocks[i + 1], (m_count - i - 1) * sizeof(Block));
            m_blocks[i + 1] = Block{block.address + size, block.size - size, 0};
            block.size = size;
            ++m_count;
        }
        block.inUse = 1;
        return block.address;
    }
    return nullptr;
}

int CBlockArena::Free(const void* address)
{
    if (address == nullptr) {
        return 0;
    }
    ArenaGuard hold(m_lock);
    for (size_t i = 0; i < m_count; ++i) {
        if (m_blocks[i].inUse && m_blocks[i].address == address) {
            m_blocks[i].inUse = 0;
            return 1;
        }
    }
    return 0;
}

void CBlockArena::Compact()
{
    ArenaGuard hold(m_lock);
    CompactLocked();
}

void CBlockArena::CompactLocked()
{
    size_t out = 0;
    for (size_t i = 0; i < m_count; ++i) {
        if (out > 0 && !m_blocks[i].inUse && !m_blocks[out - 1].inUse) {
            m_blocks[out - 1].size += m_blocks[i].size;
            continue;
        }
        m_blocks[out++] = m_blocks[i];
    }
    for (size_t i = out; i < m_count; ++i) {
        m_blocks[i] = Block{};
    }
    m_count = out;
}

size_t CBlockArena::LargestFree()
{
    ArenaGuard hold(m_lock);
    CompactLocked();
    size_t largest = 0;
    for (size_t i = 0; i < m_count; ++i) {
        if (!m_blocks[i].inUse && m_blocks[i].size > largest) {
            largest = m_blocks[i].size;
        }
    }
    return largest;
}

size_t CBlockArena::BlockCount() const
{
    ArenaGuard hold(m_lock);
    return m_count;
}
