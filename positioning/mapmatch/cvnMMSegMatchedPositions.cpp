#include "cvnMMSegMatchedPositions.h"

#include "CSegmentList.h"
#include "cvnGeoFlat.h"
#include "cvnHost.h"
#include "cvnRoadQueries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr const char* kSource = "cvnMM_SegMatchedPositions";
constexpr uint16_t kEndNodeFlag = 0x4000;

void Debug(const char* text)
{
    std::u16string out;
    for (const char* p = text; *p != '\0'; ++p)
        out.push_back(static_cast<unsigned char>(*p));
    cvnHost::DebugOutput(out);
}

// The module's three-piece error form: source and line, the marker, the message.
void Report(int line, const char* message)
{
    char head[96];
    std::snprintf(head, sizeof head, "%s Ln:%d\r\n-->", kSource, line);
    Debug(head);
    Debug("<<<ERROR>>> ");
    Debug(message);
    Debug("\r\n\n");
}

bool ReprojectionSpeed(const cvnMMMotion_t& motion)
{
    return motion.mode == MM_Vehicle ? motion.speed > 3 : motion.speed > 0;
}

void AddTravel(cvnMMGrowState_t& grow, const cvnMMParams_t& params, int32_t distance)
{
    if (grow.searchDistance < params.DistBetweenSegSearch)
        grow.searchDistance += distance;
}

bool Flagged(const CRoadSegment& s) { return (s.endWordA & kEndNodeFlag) != 0; }

// The live elements as they stand before any is advanced: advancing creates children, which
// carry their overshoot already and must not move again this step.
int16_t Snapshot(cvnMMSegTree_t& tree)
{
    int16_t n = 0;
    if (tree.scratch == nullptr)
        return 0;
    for (int16_t i = 0; i < tree.capacity; ++i) {
        SegTreeElement& e = tree.pool[i];
        if (e.id != -1 && e.life != SegTreeElement::kDead)
            tree.scratch[n++] = &e;
    }
    return n;
}

void Rebuild(const cvnMMMotion_t& motion, const cvnMMParams_t& params, cvnMMSegTree_t& tree,
             const CMapDbClient& client, int& result)
{
    cvnMMPruneTree(tree, true);
    if (ProjectPosition(true, motion, params, tree, client) != 0)
        result = -1;
}

}  // namespace

uint32_t cvnMMNearbyRoadFilter(uint32_t mode)
{
    if (mode == MM_Vehicle)
        return 0;
    return mode >= MM_Pedestrian && mode <= MM_Moped ? 1 : 2;
}

uint32_t cvnMMConnectedRoadFilter(uint32_t mode)
{
    if (mode == MM_Vehicle)
        return 0;
    return mode == MM_Bicycle || mode == MM_Moped ? 1 : 3;
}

int cvnMMGrowTree(int32_t state, const cvnMMMotion_t& motion, const cvnMMParams_t& params, cvnMMSegTree_t& tree,
                  cvnMMGrowState_t& grow, const CMapDbClient& client)
{
    int result = 0;
    switch (state) {
    case kMMStateSearching: {
        AddTravel(grow, params, std::abs(motion.stepDistance));
        const int16_t n = Snapshot(tree);
        for (int16_t i = 0; i < n; ++i)
            cvnMMAdvanceCandidate(*tree.scratch[i], params, tree, motion, client);
        if (tree.nearby.Count() == 0 || grow.searchDistance >= params.DistBetweenSegSearch) {
            grow.searchDistance = 0;
            FindNearbySegments(motion.point, tree, params.SegSearchDist, client, motion.mode);
        } else if (tree.root != nullptr) {
            return 0;
        }
        if (ReprojectionSpeed(motion))
            Rebuild(motion, params, tree, client, result);
        return result;
    }
    case kMMStateMatched:
        AddTravel(grow, params, motion.stepDistance);
        if (grow.searchDistance >= params.DistBetweenSegSearch)
            cvnMMFreeNearbySegList(tree);   // the next search comes as soon as matching is lost
        if (tree.sort.paths == nullptr) {
            Report(273, "Possible path mem not allocated, or got screwed up");
            return -1;
        }
        for (uint16_t i = 0; i < tree.sort.count && i < tree.sort.pathCapacity && tree.sort.paths[i] != nullptr; ++i)
            cvnMMAdvanceCandidate(*tree.sort.paths[i], params, tree, motion, client);
        return 0;
    case kMMStateNoPosition:
    case kMMStateLost: {
        AddTravel(grow, params, std::abs(motion.stepDistance));
        const int searched = CheckAndSearchForNearbyRoads(motion, tree, params, grow, client);
        if ((searched != 0 && tree.root != nullptr) || !ReprojectionSpeed(motion))
            return 0;
        Rebuild(motion, params, tree, client, result);
        return result;
    }
    default:
        Report(302, "Invalid State");
        return 0;
    }
}

int CheckAndSearchForNearbyRoads(const cvnMMMotion_t& motion, cvnMMSegTree_t& tree, const cvnMMParams_t& params,
                                 cvnMMGrowState_t& grow, const CMapDbClient& client)
{
    if (tree.nearby.Count() != 0 && grow.searchDistance < params.DistBetweenSegSearch)
        return -1;
    grow.searchDistance = 0;
    FindNearbySegments(motion.point, tree, params.SegSearchDist, client, motion.mode);
    return 0;
}

int FindNearbySegments(const GeoMapPoint& position, cvnMMSegTree_t& tree, uint16_t halfWidth,
                       const CMapDbClient& client, uint32_t mode)
{
    CSegmentList list;
    ISegmentList* holder = &list;
    const int found = cvnGetSegmentsAround(client, &holder, position, halfWidth, cvnMMNearbyRoadFilter(mode));
    cvnMMFreeNearbySegList(tree);
    if (found != 0)
        return 0;
    try {
        tree.nearby.holders.reserve(list.GetCount());
        for (uint32_t i = 0; i < list.GetCount(); ++i) {
            const CRoadSegment& segment = *list.GetAt(i);
            if (cvnIsNonRoutable(segment, client))
                continue;
            auto record = std::make_shared<cvnMMNearbyRecord_t>();
            record->segment = segment;
            tree.nearby.holders.push_back(std::move(record));
        }
    } catch (const std::bad_alloc&) {
        cvnMMFreeNearbySegList(tree);
        Report(357, "failed to allocate NearbySegList");
    }
    return 0;
}

void cvnMMReverseNearbyRecord(cvnMMNearbyRecord_t& record)
{
    record.segment.Reverse();
    record.shape.segment = record.segment;
    CShapeBuffer& shape = record.shape.shape;
    if (shape.points != nullptr && shape.count != 0) {
        std::reverse(shape.points, shape.points + shape.count);
        // The same leg, counted from the other end.
        if (record.shape.index >= 0 && record.shape.index + 1 < shape.count)
            record.shape.index = shape.count - 2 - record.shape.index;
    }
}

int cvnMMOrientSegment(int16_t motionHeading, cvnMMNearbyRecord_t& record, int16_t& heading, bool byHeading)
{
    const uint32_t code = record.segment.DirectionCode();
    bool keep = false;
    if (code == CRoadSegment::kBothWays || byHeading)
        keep = cvnAngleDiff(heading, motionHeading) < 90;
    else
        keep = code == CRoadSegment::kOneWayAToB;
    if (keep)
        return 1;
    heading = static_cast<int16_t>(heading >= 180 ? heading - 180 : heading + 180);
    return 0;
}

int ProjectPosition(bool create, const cvnMMMotion_t& motion, const cvnMMParams_t& params, cvnMMSegTree_t& tree,
                    const CMapDbClient& client)
{
    for (const auto& holder : tree.nearby.holders) {
        cvnMMNearbyRecord_t& record = *holder;
        if (cvnGetSegmentShape(record.segment, record.shape, client) != 0)
            return -1;
        GeoMapPoint projected{0, 0};
        int16_t heading = 0;
        int32_t leg = -1;
        const bool valid = cvnProjectOnSegmentShape(client, motion.point, record.shape, projected, heading, leg) == 0;
        if (!valid) {
            record.heading = 0x7fff;
            record.projected = {INT32_MAX, 0};
            record.shape.index = -1;
        } else {
            record.projected = projected;
            record.shape.index = leg;
            if (cvnMMOrientSegment(motion.heading, record, heading, motion.mode != MM_Vehicle) == 0)
                cvnMMReverseNearbyRecord(record);
            record.heading = heading;
        }
        if (!create || !valid || cvnAngleDiff(record.heading, motion.heading) >= 30)
            continue;
        SegTreeElement* e = cvnMMCreateElement(nullptr, record, params, tree, client);
        if (e == nullptr) {
            Report(969, " Error Adding a Node in the Segments Network Tree in ProjectPosition ");
            return -1;
        }
        e->projectedRoot = 1;
        e->currentPoint = record.projected;
        e->currentHeading = e->legHeading;
        e->updates = 1;
        cvnMMCurviness(*e, params, record.shape.shape.count);
    }
    return 0;
}

void cvnMMPointAlong(SegTreeElement& element, GeoMapPoint& out)
{
    if (element.shape == nullptr || element.shapeCount < 2) {
        out = element.progress < element.length ? element.startPoint : element.endPoint;
        return;
    }
    const int32_t last = element.shapeCount - 2;
    int32_t leg = std::clamp<int32_t>(element.legIndex, 0, last);
    while (leg < last && element.progress >= element.shape[leg + 1].cumulative)
        ++leg;
    const cvnMMShapeEntry_t& a = element.shape[leg];
    const cvnMMShapeEntry_t& b = element.shape[leg + 1];
    int64_t legLength = int64_t(b.cumulative) - a.cumulative;
    if (legLength == 0)
        legLength = 1;
    const int64_t along = int64_t(element.progress) - a.cumulative;
    out.x = static_cast<int32_t>(a.point.x + (int64_t(b.point.x) - a.point.x) * along / legLength);
    out.y = static_cast<int32_t>(a.point.y + (int64_t(b.point.y) - a.point.y) * along / legLength);
    element.legIndex = static_cast<int16_t>(leg);
    element.legHeading = a.bearing;
}

void cvnMMCurviness(SegTreeElement& element, const cvnMMParams_t& params, uint32_t shapeCount)
{
    const int32_t n = static_cast<int32_t>(shapeCount);
    if (n <= params.ShapeCountLow) {
        element.curvy = 0;
        element.curviness = 0;
        return;
    }
    int32_t k = 2500 * n - 5000;
    if (n > params.ShapeCountHigh)
        k = 5000 * n - 10000;
    else if (n > params.ShapeCountMid)
        k = 3500 * n - 7000;
    element.curvy = 1;
    // A shape that rounds to 0 m must not divide by zero.
    element.curviness = static_cast<int16_t>(std::min<int32_t>(100, k / std::max<int32_t>(element.length, 1)));
}

void cvnMMAdvanceCandidate(SegTreeElement& element, const cvnMMParams_t& params, cvnMMSegTree_t& tree,
                           const cvnMMMotion_t& motion, const CMapDbClient& client)
{
    SegTreeElement& e = element;
    if (e.id == -1 || e.life == SegTreeElement::kDead)
        return;
    e.progress += motion.stepDistance;
    if (e.overshoot != 0)
        return;
    if (e.progress < 0) {
        const bool hasBearings = e.firstLegBearing != 0 || e.lastLegBearing != 0;
        if (e.progress >= -20 && e.turnAngle >= 45 && hasBearings &&
            cvnAngleDiff(motion.heading, e.firstLegBearing) < e.turnAngle / 3)
            e.progress = 0;
        else
            return;
    }
    if (e.progress + params.LookAheadDistance < e.length) {
        cvnMMPointAlong(e, e.currentPoint);
    } else {
        if (e.progress < e.length)
            cvnMMPointAlong(e, e.currentPoint);
        else
            e.currentPoint = e.endPoint;
        if (e.expanded == 0 && cvnMMExpandCandidate(motion, params, tree, e, client) == 0)
            e.expanded = 1;
    }
    e.currentHeading = e.legHeading;
    ++e.updates;
}

int cvnMMExpandCandidate(const cvnMMMotion_t& motion, const cvnMMParams_t& params, cvnMMSegTree_t& tree,
                         SegTreeElement& element, const CMapDbClient& client)
{
    const int32_t overshoot = element.progress - element.length;
    CSegmentList list;
    ISegmentList* holder = &list;
    if (cvnGetConnectedSegments(element.segment, &holder, client, cvnMMConnectedRoadFilter(motion.mode), nullptr) !=
        0) {
        Report(623, "cvnGetConnectedSegments Failed");
        return -1;
    }
    bool enteredFlagged = false;
    SegTreeElement* uTurn = nullptr;
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        cvnMMNearbyRecord_t record;
        record.segment = *list.GetAt(i);
        SegTreeElement* child = nullptr;
        const uint32_t length = cvnGetSegmentLength(record.segment, client);
        if (int64_t(length) < overshoot) {
            // Already passed: it only carries the rest of the overshoot on.
            child = cvnMMCreateElement(&element, record, params, tree, client);
            if (child == nullptr) {
                Report(660, "Error creating SegTreeElemnt");
                return -1;
            }
            child->progress = overshoot;
            if (cvnMMExpandCandidate(motion, params, tree, *child, client) != 0)
                return -1;
            child->expanded = 1;
        } else {
            if (cvnGetSegmentShape(record.segment, record.shape, client) != 0) {
                Report(681, "Error Retrieving shape points");
                return -1;
            }
            record.shape.index = 0;
            child = cvnMMCreateElement(&element, record, params, tree, client);
            if (child == nullptr) {
                Report(692, "Error Adding to SegNetTree");
                return -1;
            }
            child->progress = overshoot;
            child->legIndex = 0;
            child->legHeading = child->shape != nullptr ? child->shape[0].bearing : child->firstLegBearing;
            if (overshoot < 0) {
                child->currentPoint = element.endPoint;
                child->updates = 0;
            } else {
                cvnMMPointAlong(*child, child->currentPoint);
                child->updates = 1;
            }
            child->currentHeading = child->legHeading;
            cvnMMCurviness(*child, params, record.shape.shape.count);
        }
        if (Flagged(child->segment) && !Flagged(element.segment))
            enteredFlagged = true;
        if (cvnIsSamePoint(child->startPoint, element.endPoint) && cvnIsSamePoint(child->endPoint, element.startPoint))
            uTurn = child;
    }
    if (enteredFlagged && uTurn != nullptr) {
        cvnMMRemoveElement(uTurn, &tree.root);
        --tree.live;
    }
    return 0;
}

void cvnMMDeadReckon(cvnMMSegTree_t& tree, const cvnMMMotion_t& motion, const CMapDbClient& client)
{
    const auto reckon = [&](SegTreeElement& e) {
        if (e.id == -1 || e.progress < 0 || e.overshoot != 0)
            return;
        if (e.updates == 1) {
            e.deadReckonedPoint = e.currentPoint;
            e.deadReckonedHeading = e.currentHeading;
        } else {
            const GeoMapPoint origin = e.deadReckoningCount == 0 ? e.currentPoint : e.deadReckonedPoint;
            cvnMicroDegPoint start{0, 0};
            cvnMicroDegPoint moved{0, 0};
            GeoMapPoint back{0, 0};
            if (cvnMapPointToMicroDeg(client, origin, start) != 0)
                return;
            cvnGeoOffsetFlat(start, motion.heading, motion.stepDistance, moved);
            if (cvnMicroDegToMapPoint(client, moved, back) != 0)
                return;
            e.deadReckonedPoint = back;
            e.deadReckonedHeading = motion.heading;
        }
        e.deadReckonedStep = motion.stepDistance;
        ++e.deadReckoningCount;
    };
    if (tree.sort.paths != nullptr && tree.sort.count > 0 && tree.sort.paths[0] != nullptr) {
        for (uint16_t i = 0; i < tree.sort.count && i < tree.sort.pathCapacity && tree.sort.paths[i] != nullptr; ++i)
            reckon(*tree.sort.paths[i]);
        return;
    }
    for (int16_t i = 0; tree.pool != nullptr && i < tree.capacity; ++i) {
        SegTreeElement& e = tree.pool[i];
        if (e.id != -1 && e.life != SegTreeElement::kDead)
            reckon(e);
    }
}
