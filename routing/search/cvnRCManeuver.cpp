#include "cvnRCManeuver.h"

#include "CRouteProfileTable.h"
#include "CRoutingConfig.h"
#include "CRoutingLayers.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kControlledAccess = 0x2000;   // first end-node word
constexpr uint16_t kRoundabout = 0x4000;         // first end-node word
constexpr uint16_t kRamp = 0x8000;               // second end-node word
constexpr uint32_t kRoutableNeighbour = 0x800;   // attribute word
constexpr uint32_t kMirror[8] = {0, 7, 6, 5, 4, 3, 2, 1};

bool IsRoundabout(const CRoadSegment& s) { return (s.endWordA & kRoundabout) != 0; }
bool IsRamp(const CRoadSegment& s) { return (s.endWordB & kRamp) != 0; }
bool IsControlledAccess(const CRoadSegment& s) { return (s.endWordA & kControlledAccess) != 0; }
bool NonRoutable(const CRoadSegment& s) { return CRoutingLayers::IsNonRoutable(s); }

// A layer without a record keeps left and right as they are.
bool KeepsSides(const CRoadSegment& s)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const uint32_t layer = s.LayerId();
    return config == nullptr || layer >= config->records.size() || config->records[layer].rightSideMoving != 0;
}

uint32_t LevelCount()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config == nullptr ? 0 : std::min<uint32_t>(config->settings.routingSetCount, kRoutingMaxSets);
}

// The first level index whose value the segment's level is below; 255 when none.
uint32_t HierarchyPosition(const CRoadSegment& s)
{
    const uint32_t levels = LevelCount();
    for (uint32_t i = 0; i < levels; ++i) {
        if (s.Level() < CRoutingLayers::GetLevelValue(s.LayerId(), i)) {
            return i;
        }
    }
    return 255;
}

// Exactly one of the two on a non-routable layer and the routable one without bit 11.
bool UTurnThroughLink(const CRoadSegment& a, const CRoadSegment& b)
{
    const bool aOff = NonRoutable(a);
    const bool bOff = NonRoutable(b);
    if (aOff == bOff) {
        return false;
    }
    const CRoadSegment& routable = aOff ? b : a;
    return (routable.attributes & kRoutableNeighbour) == 0;
}

inline bool SameSegmentUTurn(const CRoadSegment& a, const CRoadSegment& b)
{
    return a.SameId(b) && a.PointIndexB() == b.PointIndexA() &&
           (a.PointIndexB() > a.PointIndexA()) != (b.PointIndexB() > b.PointIndexA());
}

bool LayerOff(const CRoutingConfig* config, uint32_t layer)
{
    return config == nullptr || config->IsNonRoutable(layer) != 0;
}

// Most moves carry no roundabout, ramp or controlled-access bit and no level mask to test:
// then none of the profile's roundabout, ramp or level rules can apply, and the move is
// decided by the u-turns, the two layers and the headings alone.
bool PlainMove(const CRoadSegment& f, const CRoadSegment& t, uint8_t fromMask, uint8_t toMask,
               const cvnRCPenaltyView& view)
{
    return ((f.endWordA | t.endWordA) & (kRoundabout | kControlledAccess)) == 0 &&
           ((f.endWordB | t.endWordB) & kRamp) == 0 &&
           (view.profileFlags == 0 || ((fromMask | toMask) & kRCLevelMaskGiven) == 0);
}

// The rules as they fall for a plain move, with the configuration read once and one layer
// record when both segments share a layer.
uint32_t ClassifyPlainMove(const cvnRCMove& from, const cvnRCMove& to, uint32_t direction)
{
    const CRoadSegment& f = *from.segment;
    const CRoadSegment& t = *to.segment;
    if (SameSegmentUTurn(f, t)) {
        return kRCRealUTurn;
    }
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const uint32_t toLayer = t.LayerId();
    const uint32_t fromLayer = f.LayerId();
    const bool toOff = LayerOff(config, toLayer);
    const bool fromOff = fromLayer == toLayer ? toOff : LayerOff(config, fromLayer);
    if (fromOff || toOff) {
        if (fromOff != toOff && to.key != kRCNoJunctionKey && from.key == to.key &&
            ((fromOff ? t : f).attributes & kRoutableNeighbour) == 0) {
            return kRCRealUTurn;
        }
        return kRCNoManeuver;
    }
    if (((f.attributes | t.attributes) & CRoadSegment::kNoHeadings) != 0) {
        return kRCNoManeuver;
    }
    const uint32_t entry = ((direction == 0 ? t.HeadingCodeA() : f.HeadingCodeB()) + 4) % 8;
    const uint32_t exit = direction == 0 ? f.HeadingCodeB() : t.HeadingCodeA();
    const uint32_t index = SectorDifference(exit, entry);
    if (f.SameId(t) && (index < kRCHardLeft || index > kRCHardRight)) {
        return kRCNoManeuver;
    }
    // A routable layer has its record, so the sides are read from it directly.
    return config->records[toLayer].rightSideMoving != 0 ? index : kMirror[index];
}

// Out of line: the reversed copies would weigh on every move's frame.
[[gnu::noinline]] void Report(IManeuverPenaltyListener& listener, const cvnRCMove& from, const cvnRCMove& to,
                              uint32_t direction, uint32_t penalty, uint32_t index)
{
    if (direction == 1) {
        listener.OnManeuverPenalty(to.segment->Reversed(), from.segment->Reversed(), penalty, index);
    } else {
        listener.OnManeuverPenalty(*from.segment, *to.segment, penalty, index);
    }
}

uint32_t Lookup(const cvnRCPenaltyView& view, uint32_t index)
{
    return index >= kRCNoManeuver || view.penalties == nullptr ? 0 : view.penalties[index];
}

}  // namespace

bool IsSameSegmentUTurn(const CRoadSegment& a, const CRoadSegment& b)
{
    return SameSegmentUTurn(a, b);
}

bool IsUTurnAtJunction(const CRoadSegment& a, const CRoadSegment& b, uint8_t keyA, uint8_t keyB)
{
    return IsSameSegmentUTurn(a, b) || (keyA == keyB && keyB != kRCNoJunctionKey && UTurnThroughLink(a, b));
}

uint32_t SectorDifference(uint32_t a, uint32_t b)
{
    const int32_t d = static_cast<int32_t>(a) - static_cast<int32_t>(b);
    return static_cast<uint32_t>(d > 0 ? 8 - d : -d);
}

bool LevelMaskAllows(uint8_t mask, const CRoadSegment& a, const CRoadSegment& b)
{
    if ((mask & kRCLevelMaskGiven) == 0 || (mask & 0x3F) == 0) {
        return false;
    }
    const uint32_t position = std::max(HierarchyPosition(a), HierarchyPosition(b));
    return position < 32 && ((static_cast<uint32_t>(mask) >> position) & 1u) != 0;
}

bool LevelMaskTest(const CRoadSegment& from, const CRoadSegment& to, uint8_t fromMask, uint8_t toMask)
{
    if ((fromMask & kRCLevelMaskGiven) != 0) {
        return LevelMaskAllows(fromMask, from, to);
    }
    if ((toMask & kRCLevelMaskGiven) != 0) {
        return LevelMaskAllows(toMask, from, to);
    }
    return true;
}

bool MovesPenalised(const CRoadSegment& from, const CRoadSegment& to, uint8_t fromMask, uint8_t toMask,
                    const cvnRCPenaltyView& view)
{
    if (view.alwaysPenaliseRoundabouts != 0 && (IsRoundabout(from) || IsRoundabout(to))) {
        return true;
    }
    if (view.profileFlags != 0 && ((fromMask | toMask) & kRCLevelMaskGiven) != 0 &&
        !LevelMaskTest(from, to, fromMask, toMask)) {
        return false;
    }
    if ((view.rampMode == 1 && (IsRamp(from) || IsRamp(to))) || (view.rampMode == 2 && IsRamp(from) && IsRamp(to))) {
        return false;
    }
    if ((view.roundaboutMode == 1 && (IsRoundabout(from) || IsRoundabout(to))) ||
        (view.roundaboutMode == 2 && IsRoundabout(from) && IsRoundabout(to))) {
        return false;
    }
    return !(NonRoutable(from) || NonRoutable(to) || IsControlledAccess(from) || IsControlledAccess(to));
}

uint32_t ClassifyManeuverByRules(const cvnRCMove& from, const cvnRCMove& to, uint32_t direction,
                                 const cvnRCPenaltyView& view)
{
    const CRoadSegment& f = *from.segment;
    const CRoadSegment& t = *to.segment;
    if (IsUTurnAtJunction(f, t, from.key, to.key)) {
        return kRCRealUTurn;
    }
    if (!MovesPenalised(f, t, from.levelMask, to.levelMask, view)) {
        return kRCNoManeuver;
    }
    const bool sameFeature = f.SameId(t);
    const bool fRound = IsRoundabout(f);
    const bool tRound = IsRoundabout(t);
    if (view.roundaboutPenaltiesGiven != 0 && (fRound || tRound)) {
        if (sameFeature) {
            return kRCNoManeuver;
        }
        if (fRound && tRound) {
            return kRCRoundaboutThrough;
        }
        const bool leaving = fRound == (direction == 0);
        return leaving ? kRCRoundaboutExit : kRCRoundaboutEntry;
    }
    if (((f.attributes | t.attributes) & CRoadSegment::kNoHeadings) != 0) {
        return kRCNoManeuver;
    }
    const uint32_t entry = ((direction == 0 ? t.HeadingCodeA() : f.HeadingCodeB()) + 4) % 8;
    const uint32_t exit = direction == 0 ? f.HeadingCodeB() : t.HeadingCodeA();
    const uint32_t index = SectorDifference(exit, entry);
    if (sameFeature && (index < kRCHardLeft || index > kRCHardRight)) {
        return kRCNoManeuver;
    }
    return KeepsSides(t) ? index : kMirror[index];
}

uint32_t ClassifyManeuver(const cvnRCMove& from, const cvnRCMove& to, uint32_t direction,
                          const cvnRCPenaltyView& view)
{
    if (PlainMove(*from.segment, *to.segment, from.levelMask, to.levelMask, view)) {
        return ClassifyPlainMove(from, to, direction);
    }
    return ClassifyManeuverByRules(from, to, direction, view);
}

uint32_t ManeuverPenalty(const cvnRCPenaltyView& view, const cvnRCMove& from, const cvnRCMove& to,
                         uint32_t direction)
{
    const uint32_t index = ClassifyManeuver(from, to, direction, view);
    const uint32_t penalty = Lookup(view, index);
    if (view.listener != nullptr) {
        Report(*view.listener, from, to, direction, penalty, index);
    }
    return penalty;
}

uint32_t ManeuverPenaltyReversedTo(const cvnRCPenaltyView& view, const cvnRCMove& from, const CRoadSegment& to,
                                   uint32_t direction)
{
    const CRoadSegment reversed = to.Reversed();
    const cvnRCMove move{&reversed, kRCNoJunctionKey, 0};
    return ManeuverPenalty(view, from, move, direction);
}

int cvnRC_GetTurnPenalty(const CRoadSegment& from, const CRoadSegment& to, uint32_t* penalty)
{
    if (penalty == nullptr) {
        return 0;
    }
    *penalty = 0;
    cvnRCProfile profile;
    if (!CRouteProfileTable::Instance().GetProfile(0, profile)) {
        return 1;
    }
    cvnRCPenaltyView view;
    view.profileFlags = profile.flags;
    view.rampMode = profile.rampPenaltyMode;
    view.roundaboutMode = profile.roundaboutPenaltyMode;
    view.roundaboutPenaltiesGiven = profile.roundaboutPenaltiesGiven;
    view.alwaysPenaliseRoundabouts = profile.alwaysPenaliseRoundabouts;
    const cvnRCMove f{&from, kRCNoJunctionKey, 0};
    const cvnRCMove t{&to, kRCNoJunctionKey, 0};
    const uint32_t index = ClassifyManeuver(f, t, 1, view);
    if (index != kRCNoManeuver) {
        std::memcpy(penalty, &profile.maneuverPenalties[index], sizeof *penalty);
    }
    return 1;
}
