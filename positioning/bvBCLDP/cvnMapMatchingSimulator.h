// Simulated travel along the active route: each time step moves the vehicle by distance at the
// segments' speeds times the speed factor, and dresses the place as a map-matching result with
// a one-candidate list whose elements carry the current and the next segment's shape as the
// matcher's candidate tree does, so that propagation also moves between steps. Used under the
// LDP lock or on the worker only; no lock of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CMapDbClient.h"
#include "cvnMMResult.h"
#include "cvnMMSegTree.h"
#include "cvnMapMatcher.h"
#include "cvnRoadQueries.h"

class cvnIRoutePath;

class cvnMapMatchingSimulator {
public:
    static constexpr uint16_t kElements = 4;
    static constexpr float kPedestrianSpeed = 1.0f;   // m/s; also a road without a speed
    static constexpr float kKmhToMs = 0.2777778f;

    cvnMapMatchingSimulator(float timeStep, float speedFactor);
    ~cvnMapMatchingSimulator();
    cvnMapMatchingSimulator(const cvnMapMatchingSimulator&) = delete;
    cvnMapMatchingSimulator& operator=(const cvnMapMatchingSimulator&) = delete;

    // -1 without a map session; without a route it stops (0). A route of another number
    // starts from its beginning; the same one goes on where it was.
    int Start(IMapDbSession* mapSet, const cvnIRoutePath* route, int32_t routeNumber);
    void Stop();
    // Factors of 0 or below (or not a number) are ignored: the vehicle would never move.
    void SetSpeedFactor(float factor);
    // No results until the next Start.
    void Halt() { m_stopped = true; }
    // Kind 0 to value metres, 1 by value metres, 2 to value metres from the end (other kinds
    // move nothing); clamped into the route. The distance reached; -1 without a route.
    int Jump(int32_t value, int kind);
    // The result at the place after this step (or after a jump): the distance in whole
    // metres; -1 when halted, without a route or when the shape cannot be read.
    int GetSimulatedResult(cvnMMResult_t& out);
    // The candidate view; -1 when its arrays are missing.
    int GetCandidateList(cvnMMCandidateList_t& out) const;
    // Frees the elements' shapes and the leg lengths (a new route or none).
    void DropShapePoints();

    bool Ready() const { return m_route != nullptr && !m_stopped; }
    bool Finished() const { return m_finished; }
    float Distance() const { return m_distance; }
    float Progress() const { return m_progress; }
    int32_t Index() const { return m_index; }
    float Elapsed() const { return m_elapsed; }
    float StepDistance() const { return m_stepDistance; }
    float SpeedFactor() const { return m_speedFactor; }

private:
    int Step();
    int MoveBy(int32_t delta);
    float SegmentSpeed(int32_t index) const;
    float RouteLength(int32_t index) const;
    float FullLength(int32_t index) const;
    int LoadElement(SegTreeElement* element, int32_t index);
    int GetLocalMMResult(cvnMMResult_t& out);
    static void FreeShapePoints(SegTreeElement* element);

    bool m_stopped = false;
    float m_timeStep;
    float m_speedFactor;
    std::unique_ptr<CMapDbClient> m_client;
    const cvnIRoutePath* m_route = nullptr;
    int32_t m_routeNumber = -1;
    int32_t m_segmentCount = 0;
    float m_routeLength = 0.0f;
    cvnMMSortArray_t m_view;
    SegTreeElement* m_elementsA = nullptr;   // new[kElements]
    SegTreeElement* m_elementsB = nullptr;
    float m_distance = 0.0f;
    int32_t m_index = 0;
    float m_progress = 0.0f;
    int32_t m_loadedIndex = -1;
    cvnSegmentShape_t m_shapeList;
    std::vector<float> m_legLengths;
    bool m_stepDone = false;
    bool m_firstSegment = true;
    bool m_finished = true;
    float m_elapsed = 0.0f;
    float m_stepDistance = 0.0f;
};
