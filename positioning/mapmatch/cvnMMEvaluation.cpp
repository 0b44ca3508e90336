#include "cvnMMEvaluation.h"

#include "bvErrorLog.h"
#include "cvnGeoFlat.h"
#include "cvnMMSegMatchedPositions.h"
#include "cvnRoadQueries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Standard normal distribution at i / 100, less one half, to four decimals, times 1000.
const uint16_t cvnMMNormalTable[300] = {
    0, 4, 8, 12, 16, 19, 23, 27, 31, 35, 39, 43, 47, 51, 55, 59, 63, 67, 71, 75,
    79, 83, 87, 91, 94, 98, 102, 106, 110, 114, 117, 121, 125, 129, 133, 136, 140, 144, 148, 151,
    155, 159, 162, 166, 170, 173, 177, 180, 184, 187, 191, 195, 198, 201, 205, 208, 212, 215, 219, 222,
    225, 229, 232, 235, 238, 242, 245, 248, 251, 254, 258, 261, 264, 267, 270, 273, 276, 279, 282, 285,
    288, 291, 293, 296, 299, 302, 305, 307, 310, 313, 315, 318, 321, 323, 326, 328, 331, 334, 336, 338,
    341, 343, 346, 348, 350, 353, 355, 357, 359, 362, 364, 366, 368, 370, 372, 374, 377, 379, 381, 383,
    384, 386, 388, 390, 392, 394, 396, 398, 399, 401, 403, 404, 406, 408, 409, 411, 413, 414, 416, 417,
    419, 420, 422, 423, 425, 426, 427, 429, 430, 431, 433, 434, 435, 437, 438, 439, 440, 441, 442, 444,
    445, 446, 447, 448, 449, 450, 451, 452, 453, 454, 455, 456, 457, 458, 459, 459, 460, 461, 462, 463,
    464, 464, 465, 466, 467, 467, 468, 469, 469, 470, 471, 471, 472, 473, 473, 474, 475, 475, 476, 476,
    477, 477, 478, 478, 479, 479, 480, 480, 481, 481, 482, 482, 483, 483, 483, 484, 484, 485, 485, 485,
    486, 486, 486, 487, 487, 487, 488, 488, 488, 489, 489, 489, 489, 490, 490, 490, 490, 491, 491, 491,
    491, 492, 492, 492, 492, 492, 493, 493, 493, 493, 493, 494, 494, 494, 494, 494, 494, 494, 495, 495,
    495, 495, 495, 495, 495, 496, 496, 496, 496, 496, 496, 496, 496, 496, 496, 497, 497, 497, 497, 497,
    497, 497, 497, 497, 497, 497, 497, 497, 498, 498, 498, 498, 498, 498, 498, 498, 498, 498, 498, 498,
};

namespace {

constexpr const char* kSource = "cvnMM_NetworkEvaluation";

void Log(int line, const char* format, unsigned value)
{
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    bvErrorLog_Write(kSource, line, text);
}

bool FastRoad(const CRoadSegment& s) { return (s.endWordB & 0x8000) != 0 || (s.endWordA & 0x2000) != 0; }
bool FlaggedRoad(const CRoadSegment& s) { return (s.endWordA & 0x4000) != 0; }
bool Lenient(const CRoadSegment& s) { return (s.endWordB & 0x2000) != 0 || (s.endWordA & 0x4000) != 0; }

int32_t Remaining(const SegTreeElement& e) { return e.length - e.progress; }

struct FomContext {
    const cvnMMMotion_t* motion;
    const cvnMMParams_t* params;
    cvnMMSortArray_t* sort;
    uint32_t turnState;
    const uint8_t* weights;
    const cvnMMRoute_t* route;
    const CMapDbClient* client;
};

void HeadingHistory(SegTreeElement& e, const FomContext& c)
{
    if (e.life == SegTreeElement::kDead || e.overshoot != 0 || e.deadReckoningCount == 0)
        return;
    const int16_t diff = cvnAngleDiff(e.deadReckonedHeading, e.currentHeading);
    int16_t& sum = e.headingSums[e.deadReckoningCount <= 3 ? 0 : 1];
    sum = static_cast<int16_t>(sum + diff);
    int32_t error = e.headingSums[0] + e.headingSums[1];
    if (e.progress != 0)
        error /= e.progress;
    const int s = cvnMMScore(kMMScoreHistory, std::abs(error), c.params->HeadingDeviation, c.turnState, false);
    if (e.parent == nullptr) {
        e.historyScore = static_cast<uint16_t>(s);
        return;
    }
    const int64_t n = int64_t(e.deadReckoningCount) + e.inheritedCount;
    if (n <= 0)
        return;
    if (n <= 30000)
        e.historyScore = static_cast<uint16_t>((s + int64_t(e.historyScore) * (n - 1)) / n);
    else
        e.historyScore = static_cast<uint16_t>(e.historyScore + double(s - e.historyScore) / double(n));
}

int32_t RouteTerm(SegTreeElement& e, const FomContext& c)
{
    const cvnMMParams_t& p = *c.params;
    if (!c.route->on)
        return 0;
    if (c.route->path == nullptr) {
        e.onRoute = 1;
        return 0;
    }
    if (e.onRoute == 0)
        e.onRoute = c.route->path->ContainsSegment(e.segment) ? 2 : 1;
    if (e.onRoute != 2)
        return 0;
    float f = p.RouteBaseFactor;
    const int16_t b = cvnAngleDiff(e.currentHeading, c.motion->heading);
    if (b < p.RouteHeadingLimit) {
        if (c.motion->speed > p.RouteOvershootSpeed && e.progress - e.length > 5)
            return 0;
        f += (1.0f - float(b) / float(std::max<uint16_t>(p.RouteHeadingLimit, 1))) * p.RouteHeadingFactor;
    }
    if (FlaggedRoad(e.segment))
        f = p.RouteFlaggedFactor;
    int32_t base = p.RouteBase;
    if (c.motion->quality < 75)
        base = static_cast<int32_t>(float(base) * p.RouteLowQualityFactor);
    if (c.motion->speed > p.RouteFastSpeed && FastRoad(e.segment))
        base = static_cast<int32_t>(float(base) * p.RouteFastFactor);
    return static_cast<int16_t>(static_cast<int32_t>(float(base) * 100.0f * f));
}

void CalculateSegmentFOMs(SegTreeElement& e, void* context)
{
    const FomContext& c = *static_cast<const FomContext*>(context);
    const cvnMMParams_t& p = *c.params;
    cvnMMSortArray_t& sort = *c.sort;
    HeadingHistory(e, c);
    const int32_t route = RouteTerm(e, c);
    if (e.life == SegTreeElement::kDead)
        return;
    if (sort.count >= sort.capacity) {
        Log(596, "CalculateSegmentFOMs: Failed to add segment %u to Sort Array", sort.capacity);
        return;
    }
    if (e.progress < 0) {
        sort.items[sort.count++] = cvnMMSortItem_t{&e, 0, 0, 0};
        return;
    }
    const int32_t distance = cvnMapDistance(*c.client, c.motion->point, e.currentPoint);
    e.distanceToPosition = static_cast<int16_t>(std::clamp<int32_t>(distance, 0, INT16_MAX));
    const int d = cvnMMScore(kMMScoreDistance, std::max<int32_t>(distance, 0), p.HeadingDeviation, c.turnState, false);
    if (e.deadReckoningCount != 0)
        e.deadReckoningOffset = static_cast<int16_t>(cvnMapDistance(*c.client, e.deadReckonedPoint, e.currentPoint));
    const int h = cvnMMScore(kMMScoreHeading, cvnAngleDiff(c.motion->heading, e.currentHeading), p.HeadingDeviation,
                             c.turnState, Lenient(e.segment));
    const uint8_t* w = c.weights;
    int32_t m = w[0];
    int32_t l = w[4];
    if (e.deadReckoningCount < 2 && e.progress > 0 && d > 70) {
        m = w[4] + w[2] + w[0];
        l = 0;
    }
    m = static_cast<uint16_t>(m * d);
    if (c.motion->quality > 80)
        m = (p.HighQualityBoost + 100) * (c.motion->quality * m / 100) / 100;
    int32_t figure = static_cast<uint16_t>(h * w[3]) + static_cast<uint16_t>(h * w[1]) +
                     static_cast<uint16_t>(l * e.historyScore) + m + route;
    if (e.parent != nullptr && (e.segment.endWordB & 0x8000) != 0)
        figure += e.parent->selectedFigure * w[2];
    if (e.overshoot == 0)
        figure += w[2] * e.figureAverage;
    if (figure <= p.MinSegmentFom)
        return;
    if (sort.count >= sort.capacity) {
        Log(785, "CalculateSegmentFOMs 2: Failed to add segment %u to Sort Array", sort.capacity);
        return;
    }
    e.figureAverage = static_cast<uint16_t>(e.figureAverage == 0 ? figure / 100 : (e.figureAverage + figure / 100) / 2);
    e.figurePercent = static_cast<uint16_t>(figure / 100);
    e.distanceScore = static_cast<int16_t>(d);
    e.headingScore = static_cast<int16_t>(h);
    sort.items[sort.count++] = cvnMMSortItem_t{&e, figure, static_cast<uint16_t>(d), static_cast<uint16_t>(h)};
}

void Kill(cvnMMSortItem_t& item)
{
    item.fom = 1;
    item.element->life = SegTreeElement::kDead;
}

bool Away(const SegTreeElement& e, const cvnMMMotion_t& motion) { return cvnAngleDiff(e.currentHeading, motion.heading) > 90; }

void PostProcess(cvnMMSortArray_t& sort, const cvnMMMotion_t& motion, const cvnMMParams_t& params,
                 const cvnMMRoute_t& route)
{
    for (uint16_t i = 0; i < sort.count; ++i) {
        cvnMMSortItem_t& item = sort.items[i];
        SegTreeElement& e = *item.element;
        if (e.progress <= e.length)
            continue;
        e.overshoot = 1;
        // A segment whose length failed or rounds to 0 m must not divide by zero.
        const int64_t penalty = 2 * int64_t(item.fom) * (e.progress - e.length) / std::max<int32_t>(e.length, 1);
        item.fom = static_cast<int32_t>(std::max<int64_t>(0, item.fom - penalty));
        e.figurePercent = static_cast<uint16_t>(item.fom / 100);
    }
    cvnMMSortCandidates(sort);
    for (uint16_t i = 0; i < sort.count; ++i) {
        for (uint16_t j = static_cast<uint16_t>(i + 1); j < sort.count; ++j) {
            cvnMMSortItem_t& a = sort.items[i];
            cvnMMSortItem_t& b = sort.items[j];
            SegTreeElement& ea = *a.element;
            SegTreeElement& eb = *b.element;
            if (!cvnIsSameSegment(ea.segment, eb.segment) || !cvnIsSamePoint(ea.endKey, eb.endKey))
                continue;
            if (b.fom < a.fom) {
                if (Away(eb, motion))
                    Kill(b);
                else if (Away(ea, motion))
                    Kill(a);
            } else {
                if (Away(ea, motion))
                    Kill(a);
                else if (Away(eb, motion))
                    Kill(b);
            }
            if (ea.updates > 1 && eb.updates > 1 && ea.life != SegTreeElement::kDead &&
                eb.life != SegTreeElement::kDead)
                Kill(b.fom <= a.fom ? b : a);
        }
    }
    cvnMMSortCandidates(sort);
    if (route.on)
        return;
    for (uint16_t i = 0; i < sort.count; ++i) {
        cvnMMSortItem_t& item = sort.items[i];
        const SegTreeElement& e = *item.element;
        if (FastRoad(e.segment) && cvnAngleDiff(e.legHeading, motion.heading) < params.HeadingDeviation &&
            motion.speed > 25)
            item.fom += 2000;
    }
    cvnMMSortCandidates(sort);
}

void AlongCorrection(SegTreeElement& e, const cvnMMMotion_t& motion, const cvnMMParams_t& p, uint32_t turnState,
                     cvnMMEvalState_t& eval, const CMapDbClient& client)
{
    eval.alongSum += motion.stepDistance;
    if (motion.quality < 50 || e.overshoot != 0 || e.length < p.AlongMinLength ||
        e.distanceScore > p.AlongMaxDistScore || eval.alongSum < p.AlongMinTravel || turnState != 0 ||
        e.headingScore < 30 || e.distanceToPosition < p.AlongMinOffset || e.shape == nullptr)
        return;
    cvnSegmentShape_t shape;
    GeoMapPoint projected{0, 0};
    int16_t bearing = 0;
    int32_t leg = 0;
    if (cvnGetSegmentShape(e.segment, shape, client) != 0 ||
        cvnProjectOnSegmentShape(client, motion.point, shape, projected, bearing, leg) != 0 || leg < 0 ||
        leg >= e.shapeCount)
        return;
    const int32_t offset = cvnMapDistance(client, projected, e.shape[leg].point) + e.shape[leg].cumulative - e.progress;
    const int32_t shift = p.AlongShare * offset / 100;
    if (shift > Remaining(e))
        return;
    SegTreeElement copy = e;
    copy.progress = e.progress + shift;
    GeoMapPoint moved{0, 0};
    cvnMMPointAlong(copy, moved);
    const int32_t before = cvnMapDistance(client, motion.point, e.currentPoint);
    if (cvnMapDistance(client, motion.point, moved) > before)
        return;
    e.figurePercent = 100;
    e.progress = copy.progress;
    e.currentPoint = moved;
    e.legIndex = copy.legIndex;
    e.legHeading = copy.legHeading;
    e.distanceToPosition = static_cast<int16_t>(std::clamp<int32_t>(before, 0, INT16_MAX));
    eval.alongSum = 0;
}

void PruneWeak(cvnMMSortArray_t& sort, const cvnMMParams_t& p)
{
    const SegTreeElement* best = sort.count != 0 ? sort.items[0].element : nullptr;
    for (uint16_t i = 0; i < sort.count; ++i) {
        SegTreeElement& e = *sort.items[i].element;
        if (e.life == SegTreeElement::kDead || e.progress < 0 || e.figurePercent >= p.PruneFomPercent)
            continue;
        if (e.projectedRoot != 0) {
            e.life = SegTreeElement::kDead;
        } else if (e.strikes <= p.PruneStrikes) {
            ++e.strikes;
        } else if (e.parent != best) {
            e.life = SegTreeElement::kDead;
        }
    }
}

void MarkKept(SegTreeElement* e)
{
    for (; e != nullptr; e = e->nextSibling) {
        e->life = SegTreeElement::kKept;
        MarkKept(e->firstChild);
    }
}

}  // namespace

int cvnMMScore(int kind, int32_t value, int32_t deviation, uint32_t turnState, bool lenient)
{
    const int32_t d = std::max<int32_t>(deviation, 1);
    const int32_t v = std::max<int32_t>(value, 0);
    int32_t divisor = d;
    if (kind == kMMScoreHeading)
        divisor = lenient ? 75 : (turnState == cvnMMTurnDetector_t::kConfirmed ? 2 * d : d);
    const int32_t h = v * 100 / divisor;
    int32_t g = 0;
    if (v >= 3 * d) {
        if ((kind == kMMScoreHeading || kind == kMMScoreHistory) && v < 100)
            return 111 - v;
        g = 360 / v;
    }
    if (h > 299)
        return 6 * g;
    return 100 - cvnMMNormalTable[h] / 10;
}

void cvnMMSortCandidates(cvnMMSortArray_t& sort)
{
    const auto better = [](const cvnMMSortItem_t& a, const cvnMMSortItem_t& b) {
        if (a.fom != b.fom)
            return a.fom > b.fom;
        if (a.distanceScore != b.distanceScore)
            return a.distanceScore > b.distanceScore;
        return a.headingScore > b.headingScore;
    };
    // Selection sort: earlier items win full ties.
    for (uint16_t i = 0; i + 1 < sort.count; ++i) {
        uint16_t best = i;
        for (uint16_t j = static_cast<uint16_t>(i + 1); j < sort.count; ++j) {
            if (better(sort.items[j], sort.items[best]))
                best = j;
        }
        if (best != i) {
            const cvnMMSortItem_t moved = sort.items[best];
            for (uint16_t k = best; k > i; --k)
                sort.items[k] = sort.items[k - 1];
            sort.items[i] = moved;
        }
    }
}

bool cvnMMShouldSnap(const cvnMMParams_t& p, const cvnMMSegTree_t& tree, int32_t state)
{
    const cvnMMSortArray_t& sort = tree.sort;
    if (sort.count == 0 || tree.live <= 1)
        return false;
    if (tree.live > p.SnapMaxActive && state == kMMStateMatched)
        return true;
    const cvnMMSortItem_t& best = sort.items[0];
    const SegTreeElement& e = *best.element;
    const int32_t u = e.updates;
    if (best.headingScore < 50)
        return false;
    const bool second = sort.count > 1 && sort.items[1].fom != 0;
    const int64_t lead = second ? (int64_t(best.fom) - sort.items[1].fom) * 100 / sort.items[1].fom : 0;
    if (FastRoad(e.segment)) {
        if (e.figurePercent <= p.SnapMinFomPercent || u <= p.SnapMinUpdatesFast)
            return false;
        if (e.overshoot == 0) {
            if (e.progress <= 6 * p.SnapMinProgress || Remaining(e) <= p.SnapMinRemaining)
                return false;
            if (second && (lead <= p.SnapMinLeadPercent || u < p.SnapMinUpdates))
                return false;
        }
        return true;
    }
    if (e.overshoot != 0)
        return false;
    if (e.curvy != 0 && e.curviness >= 76)
        return u > p.SnapMinUpdatesCurvy;
    if (e.figurePercent <= p.SnapMinFomPercent)
        return false;
    if (u < p.SnapMinUpdates || e.progress <= p.SnapMinProgress || Remaining(e) <= p.SnapMinRemaining)
        return false;
    return !(second && lead <= p.SnapMinLeadPercent);
}

void SnapPosition(cvnMMSegTree_t& tree, SegTreeElement& element)
{
    if (element.overshoot != 0) {
        element.overshoot = 0;
        element.progress = element.length - 1;
    }
    element.life = SegTreeElement::kKept;
    MarkKept(element.firstChild);
    const cvnMMSortItem_t best = tree.sort.count != 0 ? tree.sort.items[0] : cvnMMSortItem_t{&element, 0, 0, 0};
    cvnMMPruneTree(tree, false);
    cvnMMSortArray_t& sort = tree.sort;
    sort.count = 0;
    sort.items[sort.count++] = best;
    for (SegTreeElement* c = element.firstChild; c != nullptr; c = c->nextSibling) {
        if (sort.count >= sort.capacity) {
            Log(1103, "SnapPosition: Failed to add segment %u to Sort Array", sort.capacity);
            break;
        }
        sort.items[sort.count++] = cvnMMSortItem_t{c, c->figurePercent * 100, uint16_t(c->distanceScore),
                                                   uint16_t(c->headingScore)};
    }
    element.deadReckonedPoint = element.currentPoint;
    element.deadReckonedHeading = element.currentHeading;
}

SegTreeElement* BuildPossiblePaths(cvnMMSegTree_t& tree, const cvnMMParams_t& params)
{
    cvnMMSortArray_t& sort = tree.sort;
    if (sort.paths == nullptr)
        return nullptr;
    std::fill(sort.paths, sort.paths + sort.pathCapacity, nullptr);
    if (sort.count >= sort.pathCapacity) {
        Log(1145, "BuildPossiblePaths: Failed to add path %u to Possible Path List", sort.pathCapacity);
        return nullptr;
    }
    uint16_t copied = 0;
    uint16_t accepted = 0;
    for (uint16_t i = 0; i < sort.count; ++i) {
        SegTreeElement* e = sort.items[i].element;
        if (e->life == SegTreeElement::kDead)
            continue;
        if (e->figurePercent > params.AcceptFomPercent)
            ++accepted;
        sort.items[copied] = sort.items[i];
        sort.paths[copied++] = e;
    }
    sort.count = copied;
    return accepted != 0 ? sort.paths[0] : nullptr;
}

SegTreeElement* cvnMMEvaluate(const cvnMMMotion_t& motion, const cvnMMParams_t& params, cvnMMSegTree_t& tree,
                              int32_t state, const cvnMMRoute_t& route, const cvnMMTurnDetector_t& turn,
                              cvnMMEvalState_t& eval, const CMapDbClient& client)
{
    cvnMMSortArray_t& sort = tree.sort;
    if (sort.items == nullptr)
        return nullptr;
    sort.count = 0;
    const uint8_t* weights = params.WeightsTurning;
    if (motion.mode == MM_Vehicle && turn.state == cvnMMTurnDetector_t::kStraight)
        weights = params.WeightsStraight;
    FomContext context{&motion, &params, &sort, turn.state, weights, &route, &client};
    PutStack(tree, CalculateSegmentFOMs, &context);
    if (sort.count != 0) {
        cvnMMSortCandidates(sort);
        if (eval.previousState == kMMStateMatched)
            PostProcess(sort, motion, params, route);
        SegTreeElement& best = *sort.items[0].element;
        if (best.overshoot == 0)
            best.selectedFigure = static_cast<int16_t>(sort.items[0].fom / 100);
        if (state == kMMStateMatched) {
            if (cvnMMShouldSnap(params, tree, state))
                SnapPosition(tree, best);
            else if (turn.state == cvnMMTurnDetector_t::kStraight)
                AlongCorrection(best, motion, params, turn.state, eval, client);
        }
    }
    PruneWeak(sort, params);
    SegTreeElement* found = BuildPossiblePaths(tree, params);
    eval.previousState = state;
    return found;
}

void cvnMMTurnDetect(cvnMMTurnDetector_t& d, int32_t state, const CRoadSegment& matched, const cvnMMParams_t& p,
                     const cvnMMMotion_t& motion, const cvnMMStepSummary_t& summary)
{
    if (state == kMMStateLost) {
        d = cvnMMTurnDetector_t{};
        return;
    }
    switch (d.state) {
    case cvnMMTurnDetector_t::kStraight:
        d.headingChange = 0;
        d.distanceSum = 0;
        if (motion.headingChange > p.TurnStartHeading && motion.stepDistance > p.TurnStartDistance) {
            d.state = cvnMMTurnDetector_t::kTurning;
            d.startHeading = summary.heading;
            d.startSegment = state == kMMStateMatched ? matched : CRoadSegment{};
        }
        return;
    case cvnMMTurnDetector_t::kTurning:
        d.headingChange = cvnAngleDiff(motion.heading, d.startHeading);
        d.distanceSum = static_cast<int16_t>(d.distanceSum + motion.stepDistance);
        if (d.headingChange > p.TurnConfirmHeading && d.distanceSum > p.TurnConfirmDistance) {
            d.state = cvnMMTurnDetector_t::kConfirmed;
            d.strikes = 0;
            d.confirmPoint = motion.point;
        } else if (motion.headingChange < p.TurnStartHeading) {
            ++d.strikes;
            if (d.strikes > 2 && motion.twoStepDistance > p.TurnStraightDistance)
                d = cvnMMTurnDetector_t{};
        }
        return;
    case cvnMMTurnDetector_t::kConfirmed:
    default: {
        d.headingChange = cvnAngleDiff(motion.heading, d.startHeading);
        d.distanceSum = static_cast<int16_t>(d.distanceSum + motion.stepDistance);
        if (motion.headingChange >= p.TurnConfirmHeading)
            return;
        ++d.strikes;
        if (d.strikes < 3)
            return;
        const int32_t fromConfirm = std::abs(motion.point.x - d.confirmPoint.x) + std::abs(motion.point.y - d.confirmPoint.y);
        if ((motion.twoStepDistance > p.TurnStraightDistance && d.distanceSum > p.TurnConfirmDistance) ||
            p.TurnMaxDistance < d.distanceSum || p.TurnMaxDistance < fromConfirm)
            d = cvnMMTurnDetector_t{};
        return;
    }
    }
}

void cvnMMAdaptThreshold(uint8_t& accept, cvnMMThresholdState_t& a, int32_t state, const cvnMMMotion_t& motion)
{
    accept = 60;
    const bool poor = motion.quality <= 60;
    if (state == kMMStateMatched) {
        accept = poor ? 55 : 60;
        a.phase = 0;
        a.counter0 = 0;
        return;
    }
    if (state == kMMStateLost)
        a = cvnMMThresholdState_t{1, 0, 0, 0, 0};
    switch (a.phase) {
    case 0:
        accept = poor ? 65 : 75;
        if (a.counter0++ > 2 && a.counter0 <= 255) {
            a.sum1 = 0;
            a.phase = 1;
        }
        return;
    case 1:
        accept = poor ? 65 : 80;
        if (motion.stepDistance > 0)
            a.sum1 += motion.stepDistance;
        if (a.sum1 > 200) {
            a.phase = 2;
            a.counter2 = 0;
            a.decrement = 0;
        }
        return;
    default:
        accept = static_cast<uint8_t>(std::max<int32_t>((poor ? 65 : 80) - a.decrement, 55));
        if (a.counter2++ > 4) {
            a.counter2 = 0;
            if (a.decrement < 25)
                ++a.decrement;
        }
        return;
    }
}
