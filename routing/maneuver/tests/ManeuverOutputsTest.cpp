// The location data processing with the routing library's generator installed: the maneuver
// items go out from real results while someone wants them.
#include "GeneratorSupport.h"
#include "cvnCLDP_COM.h"
#include "cvnCLockGuard.h"
#include "cvnManeuverServices.h"
#include "cvnItemRecord.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace {

using cvnManeuverTesting::ManeuverFixture;
using cvnManeuverTesting::Matched;
using cvnManeuverTesting::Narrow;

constexpr int32_t X = 10000;
constexpr int32_t Y = 10000;
GeoMapPoint P(int32_t x, int32_t y) { return {X + x, Y + y}; }

class Component : public cvnCLDP_COM {
public:
    using cvnCLDP_COM::cvnCLDP_COM;
    int Publish(uint32_t dataId) override
    {
        ++published[dataId];
        return cvnCLDP_COM::Publish(dataId);
    }
    IMapDbSession* WorkerSession() override { return session.load(); }
    void SetMatch(const cvnMMResult_t& m) { m_match = m; }
    template <class T>
    T Item(uint32_t dataId)
    {
        return cvntest::LockedRecord<T>(GetDataObject(dataId));
    }
    std::atomic<IMapDbSession*> session{nullptr};
    std::map<uint32_t, int> published;
};

TEST(ManeuverOutputs, RoutingsGeneratorFeedsTheItemsWhileWanted)
{
    cvnMG_InstallServices(nullptr);
    cvnMG_InstallRoutingServices();
    ManeuverFixture fx;
    const uint32_t road = fx.Add({P(0, 0), P(1000, 0)}, "Main St");
    fx.Add({P(1000, 0), P(1000, 300)}, "Elm St");
    Component component(nullptr, 2);
    component.session = &fx;
    // Wanted before the worker exists, so that no worker event runs a generation of its own.
    component.OnItemStart(cvnBCLDP::kManeuvers);
    component.OnItemStart(cvnBCLDP::kManeuverText);
    ASSERT_EQ(component.cvnBCLDP::Init(), 0);
    {
        cvnCLockGuard guard(component.LdpLock());
        component.SetMatch(Matched(fx.Segment(road, 0), P(100, 0), 900, 100));
        component.GenerateManeuvers();
        ASSERT_NE(component.ManeuverGenerator(), nullptr);
    }
    EXPECT_EQ(component.published[cvnBCLDP::kManeuvers], 1);
    const cvnManeuverItem_t maneuvers = component.Item<cvnManeuverItem_t>(cvnBCLDP::kManeuvers);
    EXPECT_EQ(Narrow(maneuvers.current.Text()), "Elm St");
    EXPECT_EQ(maneuvers.current.distance, 900u);
    EXPECT_EQ(component.published[cvnBCLDP::kManeuverText], 1);
    EXPECT_FALSE(component.Item<cvnManeuverText_t>(cvnBCLDP::kManeuverText).View().empty());

    component.OnItemStop(cvnBCLDP::kManeuvers);
    component.OnItemStop(cvnBCLDP::kManeuverText);
    {
        cvnCLockGuard guard(component.LdpLock());
        component.SetMatch(Matched(fx.Segment(road, 0), P(400, 0), 600, 100));
        component.GenerateManeuvers();
    }
    EXPECT_EQ(component.published[cvnBCLDP::kManeuvers], 1);
    EXPECT_EQ(component.published[cvnBCLDP::kManeuverText], 1);
    component.Shutdown();
    cvnMG_InstallServices(nullptr);
}

}  // namespace
