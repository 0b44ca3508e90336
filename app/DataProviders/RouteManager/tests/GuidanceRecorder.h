// What the route calculation's guidance component publishes, the last of each kept.
#pragma once

#include "RouteGuidanceComponent.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCurrentManeuver.h"

#include <mutex>

namespace routetest {

struct GuidanceRecorder : cvnBCComponent {
    static int OnData(cvnBCComponent* self, cvnBCComponent*, uint32_t id, cvnData* item)
    {
        auto* r = static_cast<GuidanceRecorder*>(self);
        const std::lock_guard<std::mutex> hold(r->lock);
        if (id == cvnRouteGuidanceComponent::kCurrentManeuver) {
            auto* m = static_cast<cvnCDataItem<cvnCurrentManeuver_t>*>(item);
            if (m->Lock() == 0) {
                r->maneuver.Assign(m->Record());
                m->Unlock();
            }
            ++r->maneuvers;
        } else if (auto* list = dynamic_cast<cvnILDPRouteList*>(item)) {
            r->list.Assign(list);
            ++r->lists;
        }
        return 0;
    }
    cvnDataCallback GetCallback(uint32_t) override { return &GuidanceRecorder::OnData; }
    int Maneuvers()
    {
        const std::lock_guard<std::mutex> hold(lock);
        return maneuvers;
    }
    std::mutex lock;
    cvnCurrentManeuver_t maneuver;
    int maneuvers = 0;
    cvnCDataSmartPtr<cvnILDPRouteList> list;
    int lists = 0;
};

}  // namespace routetest
