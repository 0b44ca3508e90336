#include "cvnRCLevelSeeding.h"

#include "cvnRCOpenSet.h"
#include "cvnRCSearchFront.h"
#include "cvnRCSearchMemory.h"
#include "cvnRCSearchStats.h"
#include "cvnRCTraceSink.h"
#include "cvnRCTransitionEvaluator.h"

namespace {

constexpr uint8_t kKeptFlags = kRCUsedMarked | kRCHistTraffic | kRCTrafficStretch | 0x80;
constexpr uint8_t kExitMark = 0x40;

}   // namespace

bool cvnRC_AddToWorkSet(cvnRCFrontLevel& level, const cvnRCNode& n, const cvnRCNodeOrigin& origin, bool liftedTraffic,
                        cvnRCSearchStats* stats, cvnRCTraceSink* trace, cvnRCSearchMemory* memory)
{
    cvnRCWorkSet& set = *level.workSet;
    cvnRCNode copy;
    copy.segment = n.segment;
    copy.distance = n.distance;
    copy.length = n.length;
    copy.restrictions = n.restrictions;
    copy.exitKey = n.exitKey;
    copy.marks = static_cast<uint8_t>(n.marks & ~kExitMark);
    copy.flags = static_cast<uint8_t>((n.flags & kKeptFlags) | (liftedTraffic ? kRCLiftedTraffic : 0));
    copy.SetParent(kRCNoParent);
    // One lookup and one insertion each: a set that counts into these counters itself has.
    if (set.Stats() == stats) {
        stats = nullptr;
    }
    if (stats != nullptr) {
        stats->CountLookup();
    }
    const int32_t k = set.Find(copy);
    if (k < 0) {
        const uint32_t index = set.Size();
        if (!set.Insert(copy) && (memory == nullptr || memory->GrowNodeMemory() == 0 || !set.Insert(copy))) {
            cvnRCTrace::AddedToNextSet(trace, origin.mapped, false, index);
            return false;
        }
        if (stats != nullptr) {
            stats->CountInsertion();
        }
        cvnRCTrace::AddedToNextSet(trace, origin.mapped, true, index);
        level.origins[index] = origin;
        return true;
    }
    if (n.distance < set.Node(static_cast<uint32_t>(k))->distance) {
        cvnRCTrace::FoundInNextSet(trace, origin.mapped, k);
        set.SetPayload(static_cast<uint32_t>(k), copy);
        const auto it = level.origins.find(static_cast<uint32_t>(k));
        if (it == level.origins.end()) {
            return false;
        }
        it->second = origin;
        return true;
    }
    cvnRCTrace::Message(trace, "\n");
    return true;
}

bool cvnRC_SeedOpenSet(cvnRCFrontLevel& level, OpenSet& open, const cvnRCTarget& target)
{
    cvnRCWorkSet& set = *level.workSet;
    open.Bind(&set);
    for (uint32_t k = 0; k < set.Size(); ++k) {
        const auto it = level.origins.find(k);
        if (it == level.origins.end()) {
            return false;
        }
        const cvnRCNode& node = *set.Node(k);
        if (open.Push(k, cvnRC_WeightedEstimate(target, node), 0xFFFFFFFFu,
                      static_cast<uint32_t>(it->second.polylineValue)) != 0) {
            return false;
        }
    }
    return true;
}

void cvnRC_Reestimate(cvnRCFrontLevel& level, OpenSet& open, const cvnRCTarget& target)
{
    cvnRCWorkSet& set = *level.workSet;
    for (uint32_t k = 0; k < set.Size(); ++k) {
        const cvnRCNode& node = *set.Node(k);
        const uint16_t slot = open.SlotOf(k);
        if ((node.flags & kRCListMask) != 0 || slot == 0 || slot > open.Size()) {
            continue;
        }
        cvnRCOpenEntry entry = open.At(slot);
        if (entry.node != k) {
            continue;
        }
        entry.key = cvnRC_WeightedEstimate(target, node);
        open.Update(slot, entry);
    }
}

cvnRCLevelConnection cvnRC_ConnectInLevel(cvnRCWorkSet& startSet, cvnRCWorkSet& destSet,
                                          cvnRCTransitionEvaluator& evaluator, uint32_t bound,
                                          cvnRCSearchStats* stats, IRCProgressObserver* progress)
{
    cvnRCLevelConnection best;
    for (uint32_t a = 0; a < startSet.Size(); ++a) {
        const cvnRCNode& s = *startSet.Node(a);
        if (stats != nullptr && destSet.Stats() != stats) {
            stats->CountLookup();
        }
        destSet.SeekPoint(s);
        for (int32_t i = destSet.Cursor(); i > 0; i = destSet.NextAtPoint(i)) {
            const cvnRCNode& d = *destSet.Table().At(static_cast<uint32_t>(i));
            if (d.X() != s.X() || d.Y() != s.Y()) {
                break;
            }
            cvnRCStepCost step;
            if (evaluator.EvaluateConnection(s, d, 0, step) == 0) {
                continue;
            }
            const uint64_t sum = static_cast<uint64_t>(s.distance) + d.distance + step.penalty;
            const uint32_t cost = sum > 0xFFFFFFFEu ? 0xFFFFFFFEu : static_cast<uint32_t>(sum);
            const bool lower = cost < bound;
            if (lower) {
                bound = cost;
                best = {true, cost, a, static_cast<uint32_t>(i - 1)};
            }
            if (progress != nullptr) {
                progress->ReportConnection({s.X(), s.Y()}, cost, !lower);
            }
        }
    }
    return best;
}
