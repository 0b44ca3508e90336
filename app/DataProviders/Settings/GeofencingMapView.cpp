#include "GeofencingMapView.h"

#include "cvnZephraManager.h"

namespace {

GeofencingMapViewOpener& Opener()
{
    static GeofencingMapViewOpener opener;
    return opener;
}

MapDbHandleSource& HandleSource()
{
    static MapDbHandleSource source;
    return source;
}

}  // namespace

void SetGeofencingMapViewOpener(GeofencingMapViewOpener opener)
{
    Opener() = std::move(opener);
}

std::unique_ptr<IGeofencingMapView> OpenGeofencingMapView(CMapHandle* handle, const GeofencingViewParams& params)
{
    return Opener() ? Opener()(handle, params) : nullptr;
}

void SetGeofencingDbHandleSource(MapDbHandleSource source)
{
    HandleSource() = std::move(source);
}

int ObtainGeofencingDbHandle(CMapHandle*& handle)
{
    return HandleSource() ? HandleSource()(handle) : cvnZephraManager::ObtainDbHandle(handle);
}
