// The map matcher's tree of candidate segments: a fixed pool of elements, each one road
// segment oriented in the direction of travel with its shape table and the scores of the last
// evaluation; roots come from projecting the position onto nearby segments, children are the
// segments joined at their parent's end. The pool, the Sort Array, the Possible Path List and
// the traversal stacks are allocated once; a step allocates only shape tables and nearby
// holders. No lock: the matcher's caller serialises every call.
#pragma once

#include "GeoTypes.h"
#include "cvnMMParams.h"
#include "cvnRoadQueries.h"

#include <cstdint>
#include <memory>
#include <vector>

struct cvnMMShapeEntry_t {
    int32_t cumulative;      // metres from the segment start
    int32_t toEnd;           // metres to the segment end
    int16_t bearing;         // of the leg that starts here
    int16_t reverseBearing;  // of the leg that arrives here, turned round
    GeoMapPoint point;
};

struct SegTreeElement {
    int16_t id;   // -1: a free slot
    CRoadSegment segment;
    GeoMapPoint endKey;
    int16_t firstLegBearing, lastLegBearing;
    int16_t turnAngle;
    GeoMapPoint startPoint, endPoint;
    cvnMMShapeEntry_t* shape;   // owned (new[]); null without shape
    uint16_t shapeCount;
    int16_t legIndex;
    int32_t length;
    int16_t legHeading;
    int32_t progress;
    int32_t overshoot;
    uint16_t strikes;
    int32_t life;   // kDead, kLive, kKept
    int32_t expanded;
    int32_t projectedRoot;
    int16_t selectedFigure;
    uint16_t figureAverage;
    uint16_t historyScore;
    uint8_t curvy;
    int16_t curviness;
    int32_t onRoute;   // 0 unknown, 1 not on the route, 2 on the route
    GeoMapPoint currentPoint;
    int16_t currentHeading;
    int16_t deadReckoningOffset;
    int16_t headingSums[2];
    int16_t updates;
    int16_t distanceScore;
    int16_t distanceToPosition;
    int16_t headingScore;
    uint16_t figurePercent;
    GeoMapPoint deadReckonedPoint;
    int16_t deadReckonedHeading;
    int16_t deadReckonedStep;
    int16_t deadReckoningCount;
    int32_t inheritedCount;
    SegTreeElement* parent;
    SegTreeElement* firstChild;
    SegTreeElement* nextSibling;

    static constexpr int32_t kDead = 0;
    static constexpr int32_t kLive = 1;
    static constexpr int32_t kKept = 2;
};

struct cvnMMSortItem_t {
    SegTreeElement* element;
    int32_t fom;
    uint16_t distanceScore;
    uint16_t headingScore;
};

struct cvnMMSortArray_t {
    uint16_t capacity = 0;
    uint16_t pathCapacity = 0;
    uint16_t count = 0;
    cvnMMSortItem_t* items = nullptr;   // new[]
    SegTreeElement** paths = nullptr;   // the Possible Path List, new[]
};

// A segment near the position with its projection; x of the projected point is INT32_MAX and
// the heading 0x7fff when the projection failed.
struct cvnMMNearbyRecord_t {
    CRoadSegment segment;
    GeoMapPoint projected{INT32_MAX, 0};
    int16_t heading = 0x7fff;
    cvnSegmentShape_t shape;
};

// Unbounded: as many holders as segments lie in the search box.
struct cvnMMNearbySegList_t {
    std::vector<std::shared_ptr<cvnMMNearbyRecord_t>> holders;
    uint16_t Count() const { return static_cast<uint16_t>(holders.size()); }
};

struct cvnMMSegTree_t {
    SegTreeElement* pool = nullptr;   // new[], capacity slots
    SegTreeElement* root = nullptr;
    int16_t capacity = 0;
    int16_t live = 0;
    int16_t nextId = 0;   // wraps from 32767 to 0
    cvnMMSortArray_t sort;
    cvnMMNearbySegList_t nearby;
    SegTreeElement** stacks[2] = {nullptr, nullptr};
    SegTreeElement** scratch = nullptr;   // the live elements of one step, capacity slots
    int16_t tops[2] = {0, 0};
};

// Allocates pool, Sort Array, path list and stacks of poolSize entries. 0; -1 (nothing held)
// when memory runs out.
int cvnMMTreeInit(cvnMMSegTree_t& tree, uint16_t poolSize);
// Frees every element, the pool, the arrays, the stacks and the nearby list.
void cvnMMTreeFree(cvnMMSegTree_t& tree);
void cvnMMFreeNearbySegList(cvnMMSegTree_t& tree);

SegTreeElement* cvnMMAllocElement(SegTreeElement* parent, const cvnMMParams_t& params, cvnMMSegTree_t& tree);
SegTreeElement* cvnMMCreateElement(SegTreeElement* parent, const cvnMMNearbyRecord_t& nearby,
                                   const cvnMMParams_t& params, cvnMMSegTree_t& tree, const CMapDbClient& client);
// Fills the element's allocated table of n entries from the shape points: cumulative metres
// (rounded running sums), leg bearings, distances to the end, reverse bearings; the length is
// the last cumulative distance.
void cvnMMFillShapeTable(SegTreeElement& e, const GeoMapPoint* points, uint16_t n, const CMapDbClient& client);
void cvnMMPruneTree(cvnMMSegTree_t& tree, bool all);
// Unlinks and frees one element; the caller lowers the live count.
void cvnMMRemoveElement(SegTreeElement* element, SegTreeElement** root);

// Visits every element depth first, first child before its siblings.
using cvnMMVisit = void (*)(SegTreeElement& element, void* context);
void PutStack(cvnMMSegTree_t& tree, cvnMMVisit visit, void* context);
