#include "CLayerCacheEntry.h"

#include <cinttypes>
#include <cstdio>

uint32_t CLayerCacheEntry::GetSize()
{
    return kBaseSize;
}

void CLayerCacheEntry::Dump(std::string& out)
{
    char text[128];
    std::snprintf(text, sizeof text, "sz %u, ref_cnt %d, %" PRIXPTR " <--[%" PRIXPTR "]--> %" PRIXPTR, m_size,
                  RefCount(), reinterpret_cast<uintptr_t>(m_next), reinterpret_cast<uintptr_t>(this),
                  reinterpret_cast<uintptr_t>(m_prev));
    out += text;
}

#include "CCachedContainerEntry.h"

void CLayerCacheEntry::ReleaseLoaded(CCachedContainerEntry* entry)
{
    entry->loadResult = 0;
    entry->Unload(0);
}
