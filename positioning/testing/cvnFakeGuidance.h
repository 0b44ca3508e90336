// Stand-ins for the guidance side of positioning: a route list as the route manager
// publishes it, a maneuver generator that answers as told, and a track player that plays a
// script of positions.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "cvnLDPGuidance.h"

namespace cvnPositioningTesting {

class cvnFakeRouteList final : public cvnILDPRouteList {
public:
    static constexpr uint32_t kId = 0x03000015;
    cvnFakeRouteList(int32_t state, const cvnIRoutePath* path, int32_t count)
        : cvnILDPRouteList(kId, 0, true), m_state(state), m_path(path), m_count(count)
    {
    }
    int32_t State() const override { return m_state; }
    const cvnIRoutePath* Path() const override { return m_path; }
    int32_t Count() const override { return m_count; }

private:
    int32_t m_state;
    const cvnIRoutePath* m_path;
    int32_t m_count;
};

// Held by the test; the component holds a forwarding generator.
struct cvnFakeManeuverScript {
    int processResult = 0;
    int textResult = 0;
    std::u16string text = u"Turn left";
    std::vector<CRoadSegment> upcoming;
    bool flagged = false;
    int created = 0;
    int processed = 0;
};

class cvnFakeManeuverGenerator final : public cvnIManeuverGenerator {
public:
    explicit cvnFakeManeuverGenerator(cvnFakeManeuverScript& script) : m_script(script) {}
    int SetDbSession(IMapDbSession*) override { return 0; }
    int ProcessMatch(const cvnMMResult_t*) override
    {
        ++m_script.processed;
        return m_script.processResult;
    }
    int GetManeuverList(cvnManeuverList&) override { return 0; }
    int GetCurrentManeuver(cvnManeuver&) override { return 0; }
    int GetNextManeuver(cvnManeuver&) override { return 0; }
    // out holds the configured capacity (80).
    int GetManeuverText(char16_t* out) override
    {
        const size_t n = std::min<size_t>(79, m_script.text.size());
        std::memcpy(out, m_script.text.data(), n * sizeof(char16_t));
        out[n] = u'\0';
        return m_script.textResult;
    }
    int IsOnFreeway() override { return m_script.flagged ? 1 : 0; }
    const cvnMGUpcomingList* GetUpcomingSegments(uint32_t& distance) override
    {
        m_upcoming = cvnMGUpcomingList{};
        m_upcoming.paths.resize(1);
        m_upcoming.paths[0].segments = m_script.upcoming;
        m_upcoming.value = static_cast<int16_t>(m_script.upcoming.size());
        distance = 1500;
        return &m_upcoming;
    }

    // The services serve the script installed last.
    static cvnFakeManeuverScript*& Script()
    {
        static cvnFakeManeuverScript* script = nullptr;
        return script;
    }
    static cvnIManeuverServices* Services()
    {
        struct Fake final : cvnIManeuverServices {
            cvnIManeuverGenerator* CreateGenerator(IMapDbSession*, const cvnMGConfig_t*) override
            {
                if (Script() == nullptr)
                    return nullptr;
                ++Script()->created;
                return new cvnFakeManeuverGenerator(*Script());
            }
        };
        static Fake services;
        return &services;
    }

private:
    cvnFakeManeuverScript& m_script;
    cvnMGUpcomingList m_upcoming;
};

// Plays its positions one per NextPosition, then reports the end.
class cvnFakeTrackPlayer final : public cvnILDPTrackPlayer {
public:
    struct Step {
        int result;
        cvnPVTData_t pvt;
        cvnExtSimState_t state;
    };
    int Start(int32_t object, int32_t startIndex, int32_t kind) override
    {
        started.push_back({object, startIndex, kind});
        return startResult;
    }
    void SetSpeedFactor(float factor) override { speedFactor = factor; }
    void SetOption1(int32_t value) override { option1 = value; }
    void SetOption2(int32_t value) override { option2 = value; }
    void SetInterval(int32_t seconds) override { interval = seconds; }
    void Seek(int32_t value, int32_t kind) override { seeks.push_back({value, kind}); }
    int NextPosition(cvnPVTData_t& out, cvnExtSimState_t& state) override
    {
        if (script.empty())
            return -1;
        const Step step = script.front();
        script.pop_front();
        if (step.result > 0) {
            out = step.pvt;
            state = step.state;
        }
        return step.result;
    }
    void Stop() override { ++stops; }

    std::deque<Step> script;
    int startResult = 0;
    std::vector<std::vector<int32_t>> started;
    std::vector<std::pair<int32_t, int32_t>> seeks;
    float speedFactor = 1.0f;
    int32_t option1 = 0;
    int32_t option2 = 0;
    int32_t interval = 0;
    int stops = 0;
};

}  // namespace cvnPositioningTesting
