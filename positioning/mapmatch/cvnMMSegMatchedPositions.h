// Keeps the candidate tree in step with the vehicle: per match step it either rebuilds the
// tree from the roads around the position or advances every candidate by the distance
// travelled, creating the successors at a segment's end; it also dead-reckons each
// candidate's own track of the raw motion. Failures go to the host's debug output.
#pragma once

#include "CMapDbClient.h"
#include "cvnMMMotion.h"
#include "cvnMMParams.h"
#include "cvnMMSegTree.h"

#include <cstdint>

// Metres travelled since the last nearby-road search; each matcher keeps its own.
struct cvnMMGrowState_t {
    int32_t searchDistance = 0;
};

// One tree step for the matcher state. 0, or -1 when the tree could not be rebuilt or the
// path list is missing.
int cvnMMGrowTree(int32_t state, const cvnMMMotion_t& motion, const cvnMMParams_t& params, cvnMMSegTree_t& tree,
                  cvnMMGrowState_t& grow, const CMapDbClient& client);
// 0 when it searched, -1 when no search was due.
int CheckAndSearchForNearbyRoads(const cvnMMMotion_t& motion, cvnMMSegTree_t& tree, const cvnMMParams_t& params,
                                 cvnMMGrowState_t& grow, const CMapDbClient& client);
// Replaces the nearby list with the routable segments within halfWidth metres; always 0 (a
// failed query leaves the list empty).
int FindNearbySegments(const GeoMapPoint& position, cvnMMSegTree_t& tree, uint16_t halfWidth,
                       const CMapDbClient& client, uint32_t mode);
// Projects the position onto every nearby segment, orienting each; with create, a root per
// segment whose projected heading lies within 30 degrees of the motion. 0, or -1 when a shape
// cannot be read or a root cannot be added.
int ProjectPosition(bool create, const cvnMMMotion_t& motion, const cvnMMParams_t& params, cvnMMSegTree_t& tree,
                    const CMapDbClient& client);
void cvnMMAdvanceCandidate(SegTreeElement& element, const cvnMMParams_t& params, cvnMMSegTree_t& tree,
                           const cvnMMMotion_t& motion, const CMapDbClient& client);
// Creates the element's successors; 0, or -1 (the element stays unexpanded).
int cvnMMExpandCandidate(const cvnMMMotion_t& motion, const cvnMMParams_t& params, cvnMMSegTree_t& tree,
                         SegTreeElement& element, const CMapDbClient& client);
// The point at the element's progress; moves its leg index and leg heading along.
void cvnMMPointAlong(SegTreeElement& element, GeoMapPoint& out);
void cvnMMCurviness(SegTreeElement& element, const cvnMMParams_t& params, uint32_t shapeCount);
// Keep (1) or reverse (0) the record's segment for the motion heading; a reversed heading is
// turned round.
int cvnMMOrientSegment(int16_t motionHeading, cvnMMNearbyRecord_t& record, int16_t& heading, bool byHeading);
// Turns the record round: segment, shape points and leg index.
void cvnMMReverseNearbyRecord(cvnMMNearbyRecord_t& record);
void cvnMMDeadReckon(cvnMMSegTree_t& tree, const cvnMMMotion_t& motion, const CMapDbClient& client);

// Road filters of the map service for the nearby search and the connected segments.
uint32_t cvnMMNearbyRoadFilter(uint32_t mode);
uint32_t cvnMMConnectedRoadFilter(uint32_t mode);
