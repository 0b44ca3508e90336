#include "SearchFrontLinks.h"

#include <atomic>

namespace ns_PlaceSearch {

namespace {

std::atomic<ISearchFrontMaker*> g_maker{nullptr};
std::atomic<ICategoryNameCache*> g_nameCache{nullptr};

}  // namespace

void SetSearchFrontMaker(ISearchFrontMaker* maker)
{
    g_maker.store(maker);
}

ISearchFrontMaker* GetSearchFrontMaker()
{
    return g_maker.load();
}

void SetCategoryNameCache(ICategoryNameCache* cache)
{
    g_nameCache.store(cache);
}

ICategoryNameCache* GetCategoryNameCache()
{
    return g_nameCache.load();
}

}  // namespace ns_PlaceSearch
