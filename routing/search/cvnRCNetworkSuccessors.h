// The connected-segment enumeration over a map set's road network: every segment leaving the
// node segment's far junction, the node segment turned round among them, with its attribute
// bits filled from its arc's route bytes, its length measured along its shape and its cost the
// one the map keeps for the segment (the travel time at its speed category where the map keeps
// none).
//
// Junction keys and the turn mask come from the network's junction data: the entry key is the
// move's key byte at this junction (in the sense running into it), the exit key its key byte at
// the far junction and the mask that junction's turn mask for the moves after it. A forward
// front reads the mask as the map stores it (bit k forbids leaving along the arc whose key is
// k); a backward front meets the same turns the other way round, so its mask has bit k for the
// arc of key k that may not turn into this move. Without junction data the moves keep their
// "none" values (keys 255, mask 0). No traffic stretch is looked up.
#pragma once

#include "cvnRCSuccessor.h"

#include <cstdint>
#include <vector>

class CRoadNetwork;

// The segment's flag bits from its arc's route bytes, as the search reads them; false, the
// segment untouched, when it is no arc of the network's arc records (a chain piece, a fixture).
bool cvnRC_FillArcBits(CRoadNetwork& network, CRoadSegment& segment);

class cvnRCNetworkSuccessors final : public ISuccessorSource {
public:
    // The network must outlive the source; its routing configuration must be current.
    explicit cvnRCNetworkSuccessors(CRoadNetwork& network) : m_network(network) {}

    // 0 when the junction cannot be read or a segment there cannot be measured. A segment
    // whose speed category has no speed is left out: it cannot be travelled.
    int EnumerateSuccessors(const CRoadSegment& nodeSegment, const uint32_t (&query)[9],
                            std::vector<cvnRCSuccessor>& out) override;

    // One segment as a move: its bits filled, length and cost (0xFFFFFFFF and travelled false
    // without a speed), its keys and turn mask for the front (backward: the backward front's);
    // false when it cannot be measured or its junction words cannot be read. The kept cost is
    // read for the segment with its bits filled, as its speed category scales it; a kept cost of
    // 0 (an arc record that carries none) counts as none. The endpoint search shares a segment
    // out of this same move, so the stretch to the first junction is priced on the scale of the
    // moves after it.
    bool MakeMove(CRoadSegment segment, cvnRCSuccessor& move, bool& travelled, bool backward = false);
    // The segment's flag bits as its route bytes give them. The map's readers hand a segment
    // out with every flag bit set (a through-traffic area, a ramp, a toll way, ...).
    void FillBits(CRoadSegment& segment);

    uint64_t queries = 0;

private:
    bool FillJunctionWords(const CRoadSegment& segment, bool backward, cvnRCSuccessor& move);

    CRoadNetwork& m_network;
};
