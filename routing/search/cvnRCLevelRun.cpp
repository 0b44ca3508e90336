#include "cvnRCLevelRun.h"

#include "CRoutingConfig.h"
#include "cvnRCSearchStats.h"

#include <algorithm>

namespace {

constexpr uint64_t kScanEntriesPerExtraction = 4;
constexpr uint64_t kScanEntriesAtStart = 4096;

}  // namespace

void cvnRCExitCounter::Reset(uint16_t levelIndex, uint16_t slot, uint16_t junctionLimit, uint16_t stepLimit)
{
    m_junctions = 0;
    m_steps = 0;
    m_exits = 0;
    m_complete = false;
    m_level = levelIndex;
    m_slot = slot;
    m_junctionLimit = std::min<uint16_t>(junctionLimit, kMaxExits);
    m_stepLimit = stepLimit;
}

bool cvnRCExitCounter::IsExit(const CRoadSegment& segment) const
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || m_slot == kOff || segment.LayerId() >= config->records.size() ||
        m_slot >= kRoutingMaxSets) {
        return false;
    }
    return segment.Level() < config->records[segment.LayerId()].routingSets[m_slot];
}

int cvnRCExitCounter::Count(bool nodeCounted, bool junctionCounted, bool isExit)
{
    if (m_exits >= kMaxExits) {
        return 0;
    }
    if (m_exits > 0) {
        ++m_steps;
    }
    if (isExit && !nodeCounted) {
        ++m_exits;
        if (!junctionCounted) {
            ++m_junctions;
        }
    }
    m_complete = m_exits >= kMaxExits || (m_exits > 0 && m_junctions >= m_junctionLimit) ||
                 (m_stepLimit != 0 && m_steps >= m_stepLimit);
    return m_complete ? 1 : 0;
}

int cvnRCExitCounter::CountExit(const CRoadSegment& segment, uint32_t node, bool& found)
{
    if (m_slot == kOff) {
        return -1;
    }
    found = IsExit(segment);
    bool nodeCounted = false;
    bool junctionCounted = false;
    if (m_set != nullptr && node < m_set->Size()) {
        const cvnRCNode& n = *m_set->Node(node);
        nodeCounted = (n.marks & 0x40) != 0;
        if (!nodeCounted && found) {
            std::vector<uint32_t> at;
            cvnRC_NodesAtPoint(*m_set, n, at);
            for (const uint32_t k : at) {
                if (k != node && (m_set->Node(k)->marks & 0x40) != 0) {
                    junctionCounted = true;
                }
            }
        }
    }
    Count(nodeCounted, junctionCounted, found);
    return 0;
}

cvnRCLevelRun::cvnRCLevelRun(const cvnRCLevelRunParams& params)
    : m_p(params), m_two(params.kind <= 2), m_fixed(params.kind == 4 ? 1u : 0u)
{
    for (uint32_t i = 0; i < 2; ++i) {
        const uint32_t other = i ^ 1;
        // A front alone meets the other front's work set as it stands.
        if (m_p.sets[other] != nullptr && m_p.front.evaluator != nullptr && (m_two || i == m_fixed)) {
            m_meetings[i].Bind(*m_p.front.evaluator, *m_p.sets[other], i);
        }
        m_targets[i].point = m_p.endpoints[other];
        m_targets[i].weight = m_p.weight;
        m_done[i] = m_p.exits[i] != nullptr && m_p.exits[i]->Complete();
        if (m_p.exits[i] != nullptr) {
            m_p.exits[i]->Bind(m_p.sets[i]);
        }
        if (m_two && m_p.open[i] != nullptr && m_p.open[i]->WorkSet() != nullptr) {
            m_bounds[i].Attach(*m_p.open[i], m_p.endpoints[i], &m_p.endpoints[other]);
        }
        if (m_p.sets[i] == nullptr || (!m_two && i != m_fixed)) {
            continue;
        }
        cvnRCFrontParams f = m_p.front;
        f.own = m_p.sets[i];
        f.other = m_two ? m_p.sets[other] : nullptr;
        f.ownOpen = m_p.open[i];
        f.otherOpen = m_two ? m_p.open[other] : nullptr;
        f.otherBound = m_two ? &m_bounds[other] : nullptr;
        f.exits = m_p.exits[i];
        f.meeting = &m_meetings[i];
        f.target = m_targets[i];
        f.stats = m_p.stats;
        f.bestCost = &m_best;
        f.connectingNode = reinterpret_cast<uint32_t*>(&m_connection[i]);
        f.direction = i;
        f.level = m_p.level;
        // Only on a level without a next one: the pass-through skips the exit counting.
        f.passThrough = m_two && m_p.passThrough && m_p.nextLevel == 255;
        m_fronts[i] = std::make_unique<cvnRCSearchFront>(f);
    }
}

uint32_t cvnRCLevelRun::ChooseFront(uint32_t last) const
{
    if (!m_two) {
        return m_fixed;
    }
    const bool connected = m_best != kRCExcludedCost;
    if (m_done[0] && !m_done[1] && !connected) {
        return 1;
    }
    if (m_done[1] && !m_done[0] && !connected) {
        return 0;
    }
    if (m_p.alternate) {
        return last ^ 1;
    }
    return m_p.open[1]->Size() < m_p.open[0]->Size() ? 1u : 0u;
}

int cvnRCLevelRun::Run(uint32_t& bestCost)
{
    m_limit = m_p.afterConnection;
    uint32_t after = 0;
    uint32_t without = 0;
    bool spent250 = false;
    bool spent1000 = false;
    bool percentagePending = m_p.minimumAfter != -1;
    m_connection[0] = m_connection[1] = -1;
    m_best = bestCost;
    int result = kNoConnection;
    uint32_t last = 1;   // the first strict alternation starts with front 0
    uint64_t extractions = 0;
    uint64_t scanned = 0;
    const auto cancelled = [&] {
        return m_p.cancel != nullptr && m_p.cancel->load(std::memory_order_relaxed) != 0;
    };
    while (after < m_limit) {
        if (cancelled()) {
            return kCancelled;
        }
        const uint32_t f = ChooseFront(last);
        last = f;
        // The path-type counts record's first word is the active front's index.
        if (m_p.front.counts != nullptr) {
            m_p.front.counts->active = f;
        }
        OpenSet& open = *m_p.open[f];
        cvnRCWorkSet& set = *m_p.sets[f];
        cvnRCOpenEntry entry;
        if (m_fronts[f] == nullptr || open.Pop(entry) == 0) {
            break;
        }
        ++extractions;
        cvnRCNode& node = *set.Node(entry.node);
        node.flags = static_cast<uint8_t>((node.flags & ~kRCListMask) | 1u);
        set.Box().Widen(node.X(), node.Y());
        const bool connected = m_best != kRCExcludedCost;
        if (connected) {
            const uint32_t other = f ^ 1;
            ++m_boundCalls;
            const uint32_t h = cvnRC_TrackedBoundEstimate(m_two ? m_p.sets[other] : nullptr,
                                                          m_two ? &m_bounds[other] : nullptr, m_targets[f], node);
            if (m_best <= static_cast<uint64_t>(node.distance) + h) {
                if (m_best <= entry.key) {
                    break;
                }
                continue;
            }
            // The kept summary bounds below the full estimate; where the full one may end the run,
            // it is worth its scan of the other open set, as long as the scans stay within a few
            // entries an extraction (most runs end at their first).
            if (m_two && m_best <= entry.key &&
                scanned + m_p.open[other]->Size() <= kScanEntriesPerExtraction * extractions + kScanEntriesAtStart) {
                ++m_boundCalls;
                const uint32_t full =
                    cvnRC_BoundEstimate(m_p.sets[other], m_p.open[other], m_targets[f], node, &scanned);
                if (m_best <= static_cast<uint64_t>(node.distance) + full) {
                    break;
                }
            }
            ++after;
        }
        const cvnRCExtracted extracted{entry.cost, entry.key, entry.reference, entry.node};
        const int answer = m_fronts[f]->ProcessNode(extracted, m_two ? &m_meetings[f ^ 1] : nullptr, nullptr);
        switch (answer) {
        case cvnRCSearchFront::kExpanded:
            break;
        case cvnRCSearchFront::kDone:
            m_done[f] = true;
            if (!m_two || (m_done[0] && m_done[1])) {
                result = kGoUp;
            }
            break;
        case cvnRCSearchFront::kNoMemory:
            result = kFrontFailed;
            break;
        case cvnRCSearchFront::kPlain:
        case cvnRCSearchFront::kTrafficChain:
        case cvnRCSearchFront::kFerry:
            m_connection[f ^ 1] = m_meetings[f].bestNode;
            if (percentagePending) {
                percentagePending = false;
                const uint32_t expanded = m_p.stats != nullptr ? m_p.stats->Get(cvnRCSearchStats::kExpansions) : 0;
                uint32_t n = static_cast<uint32_t>(static_cast<float>(expanded) * m_p.percentageAfter);
                n = std::max<uint32_t>(n, static_cast<uint32_t>(m_p.minimumAfter));
                m_limit = std::min(m_limit, n);
            }
            if (answer == cvnRCSearchFront::kTrafficChain && !spent250) {
                spent250 = true;
                m_limit += 250;
            }
            if (answer == cvnRCSearchFront::kFerry && !spent1000) {
                spent1000 = true;
                m_limit += 1000;
            }
            break;
        default:
            result = kFailure;
            break;
        }
        if (m_best == kRCExcludedCost) {
            const cvnRCExitCounter* counter = m_p.exits[f];
            if (counter == nullptr || counter->Exits() == 0) {
                ++without;
                if (m_p.beforeConnection != 0 && without >= m_p.beforeConnection) {
                    return kLimitBeforeConnection;
                }
            }
        }
        if (result != kNoConnection) {
            break;
        }
    }
    m_boundScans += scanned;
    for (const auto& front : m_fronts) {
        if (front != nullptr) {
            m_boundCalls += front->BoundCalls();
            m_boundScans += front->BoundScans();
        }
    }
    if (cancelled()) {
        return kCancelled;
    }
    if (result == kNoConnection) {
        if (m_best != kRCExcludedCost) {
            bestCost = m_best;
            return kConnected;
        }
        if (!m_two) {
            const cvnRCExitCounter* c = m_p.exits[m_fixed];
            return c != nullptr && c->Exits() > 0 ? kGoUp : kNoConnection;
        }
        const bool both = m_p.exits[0] != nullptr && m_p.exits[1] != nullptr && m_p.exits[0]->Exits() > 0 &&
                          m_p.exits[1]->Exits() > 0;
        return both ? kGoUp : kNoConnection;
    }
    return result;
}
