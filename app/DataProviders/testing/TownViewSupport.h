// What the tests and benchmarks of a map view over the town map share: the town's centre, a
// stepped clock for the host's ticks, the town's symbols, a renderer on the town set's session,
// the quiet services around it, and bus values handed over as the consumer base does. For
// programs that link cvnTownMapSet.
#pragma once

// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownMapView.h"

#include "CvnMapViewProvider.h"
#include "TownSymbols.h"
#include "cvnCDataItem.h"
#include "cvnPVTData.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace townviewtest {

// The town's centre.
constexpr double kTownLongitude = town::kWest + 120 * town::kUnitsPerPixel * town::kDegreesPerUnit;
constexpr double kTownLatitude = town::kSouth + 160 * town::kUnitsPerPixel * town::kDegreesPerUnit;

// The host's ticks, stepped by the test: cvnHost::SetTickSource(&SteppedTicks).
inline std::atomic<uint32_t>& Ticks()
{
    static std::atomic<uint32_t> ticks{1000};
    return ticks;
}
inline uint32_t SteppedTicks() { return Ticks().load(); }

// The drawing facade on the town set's session, as the program makes one over the open maps;
// null when it cannot draw.
inline std::unique_ptr<MapViewRenderer> TownRenderer(town::TownMapView& view, const MapViewRendererSetup& setup)
{
    auto renderer = std::make_unique<SessionSetRenderer>(view.SessionSet(), setup);
    if (!renderer->IsReady())
        return nullptr;
    return renderer;
}

// A provider's services over the town: no resource manager, zoom saves dropped, no
// dead-reckoned position, no active route.
inline MapViewProviderServices QuietTownServices(town::TownMapView& view)
{
    MapViewProviderServices s;
    s.resources = [] { return nullptr; };
    s.makeRenderer = [&view](const MapViewRendererSetup& setup) { return TownRenderer(view, setup); };
    s.mapDrawKey = [](const char*) { return 0; };
    s.saveZoomLevel = [](int) {};
    s.readDeadReckoning = [](PPData_t&) { return false; };
    s.hasActiveRoute = [] { return false; };
    return s;
}

// A record handed to a consumer's item as the consumer base does; false when the consumer has
// no such item or it cannot be locked.
template <class TConsumer, class TRecord>
bool Deliver(TConsumer& consumer, uint32_t id, const TRecord& record, int index = 0)
{
    auto* item = dynamic_cast<cvnCDataItem<TRecord>*>(consumer.FindData(id, index));
    if (item == nullptr || item->Lock() != 0)
        return false;
    item->SetRecord(record);
    item->Unlock();
    consumer.OnDataArrived(static_cast<int>(id), index);
    return true;
}

// A position fix as the positioning component delivers it.
constexpr uint32_t kFixId = 0x02000003;
inline cvnPVTData_t Fix(double longitude, double latitude, float course = 0.0f)
{
    cvnPVTData_t pvt;
    pvt.position.longitude = longitude;
    pvt.position.latitude = latitude;
    pvt.course = course;
    pvt.fixType = 0;
    return pvt;
}

}  // namespace townviewtest
