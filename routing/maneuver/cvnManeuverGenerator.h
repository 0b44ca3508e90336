// The maneuver generator: after each map-matching result it describes the road under the
// vehicle and, walking the road network forward and backward along that road, the next
// maneuver in each direction (kind, point, distance, text). Used only on the location data
// processing's thread; holds no locks. The work of a result is done once, by the first getter.
#pragma once

#include "CMapDbClient.h"
#include "CRoadSegment.h"
#include "ISegmentList.h"
#include "cvnLDPRecords.h"
#include "cvnMMResult.h"
#include "cvnManeuver.h"
#include "cvnMGUpcomingList.h"
#include "cvnRoadNameCache.h"

#include <cstdint>
#include <memory>
#include <vector>

struct cvnMGUpcomingList;

using cvnMGTextCallback = cvnMGConfig_t::TextCallback;

// Text codes of the built-in words.
enum cvnMGTextCode : int32_t {
    kMGRoundabout = 0,
    kMGRamp = 1,
    kMGExit = 2,
    kMGFerry = 3,
    kMGTurnAround = 4,
    kMGFreeway = 5,
    kMGCircle = 6,
    kMGUnnamed = 7,
    kMGDeadEnd = 9,
};

struct cvnMGPosition {
    CRoadSegment segment = CRoadSegment::Empty();
    int32_t x = 0;           // micro-degrees, as the matching result gives them
    int32_t y = 0;
    int32_t toEnd = 0;       // metres from the position to the segment's end
    int32_t fromStart = 0;   // metres from the segment's start to the position
};

struct cvnMGChainEntry {
    CRoadSegment segment;
    int32_t length = -1;   // metres; -1 while not read
};

class cvnManeuverGenerator {
public:
    // Segment bits the generator reads.
    static bool HasInterInter(const CRoadSegment& s) { return (s.featureId.layerWord & 0x8000u) != 0; }
    static bool HasContrAcc(const CRoadSegment& s) { return (s.endWordA & 0x2000u) != 0; }
    static bool HasRoundabout(const CRoadSegment& s) { return (s.endWordA & 0x4000u) != 0; }
    static bool HasManeuver(const CRoadSegment& s) { return (s.endWordB & 0x2000u) != 0; }
    static bool HasRamp(const CRoadSegment& s) { return (s.endWordB & 0x8000u) != 0; }
    static bool HasFerry(const CRoadSegment& s) { return (s.attributes & CRoadSegment::kFerry) != 0; }
    static int Rank(const CRoadSegment& s);

    // Walk bounds in metres; a walk that comes back to a segment it already went over ends too.
    static constexpr int32_t kRoadWalkLimit = 24000;
    static constexpr int32_t kFreewayWalkLimit = 48000;
    static constexpr int32_t kRampWalkLimit = 16000;
    static constexpr uint32_t kForkDistance = 2000;

    // The map set is the session the generator's client reads; config may be null (defaults).
    cvnManeuverGenerator(IMapDbSession* mapSet, const cvnMGConfig_t* config);
    ~cvnManeuverGenerator();
    cvnManeuverGenerator(const cvnManeuverGenerator&) = delete;
    cvnManeuverGenerator& operator=(const cvnManeuverGenerator&) = delete;

    bool IsValid() const { return m_valid; }
    int SetDbSession(IMapDbSession* mapSet);
    int ProcessMatch(const cvnMMResult_t* result);
    // The next result is described afresh, not as a move along the road of the last one.
    void ForgetPosition()
    {
        m_chainBuilt = false;
        m_upToDate = false;
        m_smallMoves = 0;
    }
    int GetManeuverList(cvnManeuverList& out);
    int GetCurrentManeuver(cvnManeuver& out);
    int GetNextManeuver(cvnManeuver& out);
    int GetManeuverText(char16_t* out);
    int IsOnFreeway() const;
    const cvnMGUpcomingList* GetUpcoming(uint32_t& distance);
    // 0 when the outputs are (now) up to date; -1 without a position or after a failed rebuild.
    int Update();

    const CMapDbClient& Client() const { return *m_client; }
    cvnRoadNameCache& NameCache() { return *m_names; }
    // Reads the segment's own first name into out (cut to capacity - 1); an unnamed segment
    // gives 0 and the empty text, -1 only when the names cannot be read.
    int RoadName(const CRoadSegment& segment, char16_t* out, size_t capacity) const;
    // The segment's flag bits from its arc's route bytes: the map's readers hand segments out
    // with every flag bit set, which would make every road a ramp, roundabout and freeway.
    // Segments that are no arcs of the map keep their bits.
    void FillBits(CRoadSegment& segment) const;

private:
    friend class cvnManeuverGeneratorTestAccess;

    // ---- Updates and the chain.
    bool GetPosition(cvnMGPosition& out);
    enum class Move { Recompute, SameSegment, AlongChain, Ignore };
    Move ClassifyMove(const cvnMGPosition& p);
    bool TrimChainTo(std::vector<cvnMGChainEntry>& chain, const CRoadSegment& segment);
    uint32_t DistanceAlongChain(std::vector<cvnMGChainEntry>& chain, int32_t toEnd, uint32_t limit);
    void UpdateDistances();
    int Recompute();
    void ResetChain();
    void ClearOutputs();
    void ReadHouseNumbers(const CRoadSegment& segment);
    void AppendToChain(const CRoadSegment& segment, int direction);

    // ---- Junction walks and texts.
    struct FreewayStep {
        bool stop = false;
        bool go = false;
        CRoadSegment segment = CRoadSegment::Empty();
    };
    cvnManeuver& ManeuverOf(int direction) { return direction != 0 ? m_forward : m_backward; }
    int GetJoinedSegments(const CRoadSegment& segment, int direction, ISegmentList& out);
    bool GetJoinedSegmentsCached(const CRoadSegment& segment, int direction);
    int TurnClass(const CRoadSegment& from, bool atEnd, const CRoadSegment& to) const;
    static int GetEndHeading(const CRoadSegment& s, int16_t& degrees);
    static int GetStartHeading(const CRoadSegment& s, int16_t& degrees);
    void SetManeuverSegment(cvnManeuver& m, const CRoadSegment& s);
    int WalkRoad(const CRoadSegment& start, int direction);
    int WalkFreeway(const CRoadSegment& start, int direction, cvnManeuver& m);
    bool NextFreeway(const CRoadSegment& cur, int direction, FreewayStep& step);
    int WalkRamp(int direction, bool& fromFreeway);
    int WalkFerry(int direction);
    void MakeExitText(const CRoadSegment& ramp, char16_t* out, size_t capacity);
    int NameRampByTarget(const CRoadSegment& ramp, int direction, char16_t* out, size_t capacity);
    int FirstJoinedSegment(const CRoadSegment& s, int direction, CRoadSegment& out);
    int CompareRoadNames(const CRoadSegment& a, const CRoadSegment& b);
    void BuildRoadManeuvers();
    void BuildFreewayManeuvers();
    void BuildRampManeuvers();
    int BuildFerryManeuvers();
    void BuildRoundaboutManeuvers();
    void BuildTurnAroundManeuvers();
    // The word of a text code (the callback's, or the built-in one) into a 300-character buffer.
    const char16_t* Word(int32_t code);
    bool RunBackward() const { return m_mode == 1 || m_mode == 2; }
    bool RunForward() const { return m_mode == 0 || m_mode == 2; }

    // ---- Fork ahead.
    bool FollowFreeway(const CRoadSegment& matched, CRoadSegment joined[2]);
    void FreeUpcoming();

    IMapDbSession* m_mapSet = nullptr;
    std::unique_ptr<CMapDbClient> m_client;
    std::unique_ptr<cvnRoadNameCache> m_names;
    bool m_upToDate = false;
    int m_updateResult = 0;
    cvnManeuverList m_description;
    cvnManeuver m_forward;
    cvnManeuver m_backward;
    cvnMMResult_t m_result;
    uint16_t m_capacity = 80;
    cvnMGTextCallback m_callback = nullptr;
    int32_t m_mode = 2;
    uint32_t m_opaque = 0;
    std::unique_ptr<char16_t[]> m_roadText;
    bool m_valid = false;
    std::unique_ptr<cvnMGUpcomingList> m_upcoming;
    std::vector<cvnMGChainEntry> m_freewayPath;
    // One-entry cache of the joined segments.
    CFixedSegmentList m_joined;
    CRoadSegment m_joinedFor = CRoadSegment::Empty();
    int m_joinedDirection = -1;
    bool m_joinedAnswer = false;
    uint32_t m_smallMoves = 0;
    bool m_chainBuilt = false;
    std::vector<cvnMGChainEntry> m_chain;
    int32_t m_walked[2] = {0, 0};   // backward, forward
    uint32_t m_chainTotal = 0;
    cvnMGPosition m_position;
    CRoadSegment m_reference = CRoadSegment::Empty();
    int32_t m_referenceX = 0;
    int32_t m_referenceY = 0;
    char16_t m_word[300] = {};
};

// ---- The handle functions.
struct cvnMGHolder {
    cvnManeuverGenerator* generator = nullptr;
};
cvnMGHolder* cvnMG_Create(cvnMGHolder* holder, IMapDbSession* mapSet, const cvnMGConfig_t* config);
void cvnMG_Destroy(cvnMGHolder* holder);
int cvnMG_SetDbSession(cvnMGHolder* holder, IMapDbSession* mapSet);
int cvnMG_ProcessMatch(cvnMGHolder* holder, const cvnMMResult_t* result);
int cvnMG_GetManeuverList(cvnMGHolder* holder, cvnManeuverList& out);
int cvnMG_GetCurrentManeuver(cvnMGHolder* holder, cvnManeuver& out);
int cvnMG_GetNextManeuver(cvnMGHolder* holder, cvnManeuver& out);
int cvnMG_GetManeuverText(cvnMGHolder* holder, char16_t* out);
int cvnMG_IsOnFreeway(cvnMGHolder* holder);
const cvnMGUpcomingList* cvnMG_GetUpcomingSegments(cvnMGHolder* holder, uint32_t& distance);
