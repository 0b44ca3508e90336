#include "CBlockPool.h"

#include "CSmallBlockPool.h"
#include "EngLocks.h"
#include "EngMemory.h"

namespace {

CSmallBlockPool g_blockPool;   // lock 12
void* g_blockArea = nullptr;

}  // namespace

int CBlockPool::Create(size_t size)
{
    Destroy();
    void* area = EngPoolAlloc(size, 0);
    if (area == nullptr) {
        return 0;
    }
    if (!g_blockPool.Init(area, size, kEngLockBlockPool)) {
        EngPoolFree(area);
        return 0;
    }
    g_blockArea = area;
    return 1;
}

void* CBlockPool::Alloc(size_t size)
{
    if (g_blockPool.IsEnabled()) {
        if (void* block = g_blockPool.Alloc(size)) {
            return block;
        }
    }
    return EngPoolAlloc(size, 0);
}

void CBlockPool::Free(void* block)
{
    if (block == nullptr) {
        return;
    }
    if (g_blockPool.IsEnabled() && g_blockPool.Contains(block)) {
        g_blockPool.Free(block);
    } else {
        EngPoolFree(block);
    }
}

void CBlockPool::Destroy()
{
    g_blockPool.Clear();
    EngPoolFree(g_blockArea);
    g_blockArea = nullptr;
}

bool CBlockPool::IsEnabled()
{
    return g_blockPool.IsEnabled();
}
