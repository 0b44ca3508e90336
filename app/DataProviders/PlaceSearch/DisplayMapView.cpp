#include "DisplayMapView.h"

#include "CMapView.h"

#include <mutex>

namespace ns_PlaceSearch {

namespace {

std::mutex g_makerMutex;
DisplayMapViewMaker g_maker;

}  // namespace

void SetDisplayMapViewMaker(DisplayMapViewMaker maker)
{
    std::lock_guard<std::mutex> lock(g_makerMutex);
    g_maker = std::move(maker);
}

CMapView* MakeDisplayMapView(CMapHandle* handle, double width, double height, const char* clientName, int flags)
{
    DisplayMapViewMaker maker;
    {
        std::lock_guard<std::mutex> lock(g_makerMutex);
        maker = g_maker;
    }
    return maker ? maker(handle, width, height, clientName, flags) : nullptr;
}

void DeleteDisplayMapView(CMapView* view)
{
    delete view;
}

}  // namespace ns_PlaceSearch
