#include "cvnManeuverServices.h"
#include "cvnManeuverGenerator.h"

#include <new>

namespace {

class Generator final : public cvnIManeuverGenerator {
public:
    Generator(IMapDbSession* mapSet, const cvnMGConfig_t* config) { cvnMG_Create(&m_holder, mapSet, config); }
    ~Generator() override { cvnMG_Destroy(&m_holder); }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    bool Made() const { return m_holder.generator != nullptr; }

    int SetDbSession(IMapDbSession* mapSet) override { return cvnMG_SetDbSession(&m_holder, mapSet); }
    int ProcessMatch(const cvnMMResult_t* result) override { return cvnMG_ProcessMatch(&m_holder, result); }
    int GetManeuverList(cvnManeuverList& out) override { return cvnMG_GetManeuverList(&m_holder, out); }
    int GetCurrentManeuver(cvnManeuver& out) override { return cvnMG_GetCurrentManeuver(&m_holder, out); }
    int GetNextManeuver(cvnManeuver& out) override { return cvnMG_GetNextManeuver(&m_holder, out); }
    int GetManeuverText(char16_t* out) override { return cvnMG_GetManeuverText(&m_holder, out); }
    int IsOnFreeway() override { return cvnMG_IsOnFreeway(&m_holder); }
    const cvnMGUpcomingList* GetUpcomingSegments(uint32_t& distance) override
    {
        return cvnMG_GetUpcomingSegments(&m_holder, distance);
    }

private:
    cvnMGHolder m_holder;
};

class Services final : public cvnIManeuverServices {
public:
    cvnIManeuverGenerator* CreateGenerator(IMapDbSession* mapSet, const cvnMGConfig_t* config) override
    {
        Generator* g = new (std::nothrow) Generator(mapSet, config);
        if (g != nullptr && !g->Made()) {
            delete g;
            g = nullptr;
        }
        return g;
    }
};

}  // namespace

void cvnMG_InstallRoutingServices()
{
    static Services services;
    cvnMG_InstallServices(&services);
}
