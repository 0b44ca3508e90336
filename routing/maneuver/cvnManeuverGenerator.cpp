#include "cvnManeuverGenerator.h"
#include "cvnForkLabels.h"
#include "cvnRCNetworkSuccessors.h"
#include "cvnRoadQueries.h"

#include <algorithm>
#include <new>

namespace {

// Small-move thresholds in metres by road rank.
constexpr int32_t kSmallMove[5] = {15, 25, 35, 50, 55};
constexpr uint32_t kMaxSmallMoves = 4;

}  // namespace

cvnManeuverGenerator::cvnManeuverGenerator(IMapDbSession* mapSet, const cvnMGConfig_t* config)
    : m_description(config != nullptr ? config->textCapacity : 80),
      m_forward(config != nullptr ? config->textCapacity : 80),
      m_backward(config != nullptr ? config->textCapacity : 80)
{
    if (config != nullptr) {
        m_opaque = config->textBufferRef;
        m_capacity = std::max<uint16_t>(config->textCapacity, 1);
        m_callback = config->textCallback;
        m_mode = config->lastValue;
    }
    m_roadText = cvnManeuverText::NewBuffer(m_capacity);
    m_valid = SetDbSession(mapSet) == 0 && m_roadText != nullptr && m_description.MutableText(0) != nullptr &&
              m_forward.MutableText() != nullptr && m_backward.MutableText() != nullptr;
    ClearOutputs();
}

cvnManeuverGenerator::~cvnManeuverGenerator()
{
    if (m_names)
        m_names->ResetEntries();
}

int cvnManeuverGenerator::SetDbSession(IMapDbSession* mapSet)
{
    // Without a map set the generator keeps the one it has: no client is left unset.
    if (mapSet == nullptr)
        return -1;
    if (m_names)
        m_names->ResetEntries();
    m_names.reset();
    m_client.reset();
    // Segments of the old map mean nothing on the new one.
    m_joinedDirection = -1;
    m_chainBuilt = false;
    m_upToDate = false;
    m_freewayPath.clear();
    m_upcoming.reset();
    m_mapSet = mapSet;
    m_client.reset(new (std::nothrow) CMapDbClient(mapSet));
    if (m_client)
        m_names.reset(new (std::nothrow) cvnRoadNameCache(*m_client));
    if (!m_client || !m_names) {
        m_valid = false;
        return -1;
    }
    return 0;
}

int cvnManeuverGenerator::RoadName(const CRoadSegment& segment, char16_t* out, size_t capacity) const
{
    if (out == nullptr || capacity == 0)
        return -1;
    if (cvnGetRoadName(segment, out, capacity, *m_client) == 0)
        return 0;
    // The query answers -1 for an unnamed segment too: tell it from an unreadable one.
    out[0] = u'\0';
    CRoadNameList names;
    return m_client->GetSegmentTurnInfo(segment, names, CMapDbClient::kOwnName, 1) == kEngDone ? 0 : -1;
}

void cvnManeuverGenerator::FillBits(CRoadSegment& segment) const
{
    CRoadNetwork* network = m_mapSet != nullptr ? m_mapSet->GetRoadNetwork() : nullptr;
    if (network != nullptr && segment.IsFilled())
        cvnRC_FillArcBits(*network, segment);
}

int cvnManeuverGenerator::ProcessMatch(const cvnMMResult_t* result)
{
    if (!m_valid || result == nullptr || result->matchedLongitude == 0 || result->matchedLatitude == 0)
        return -1;
    m_result = *result;
    m_upToDate = false;
    return 0;
}

void cvnManeuverGenerator::ClearOutputs()
{
    m_smallMoves = 0;
    for (cvnManeuver* m : {&m_forward, &m_backward}) {
        m->found = 0;
        m->mapPoint[0] = 0;
        m->mapPoint[1] = 0;
        m->distance = cvnManeuver::kNoDistance;
        m->positionX = 0;
        m->positionY = 0;
        m->ClearText();
    }
    m_description.ClearTexts();
    m_chainBuilt = false;
}

bool cvnManeuverGenerator::GetPosition(cvnMGPosition& out)
{
    if (m_result.state == cvnMMResult_t::kMatched) {
        out.segment = m_result.segment;
        FillBits(out.segment);
        out.x = m_result.matchedLongitude;
        out.y = m_result.matchedLatitude;
        out.toEnd = m_result.distanceToEnd;
        out.fromStart = m_result.distanceFromStart;
        return true;
    }
    if (m_result.state == 1)
        return false;
    cvnNearestRoadSearch_t search;
    cvnNearestRoadSearchInit(search, m_client.get(), nullptr);
    std::vector<cvnNearestRoad_t> found;
    if (cvnFindNearestRoad(search, cvnMicroDegPoint{m_result.matchedLongitude, m_result.matchedLatitude}, found,
                           nullptr) != 0 ||
        found.empty())
        return false;
    out.segment = found[0].segment;
    FillBits(out.segment);
    out.x = found[0].point.x;
    out.y = found[0].point.y;
    const int32_t length = static_cast<int32_t>(cvnGetSegmentLength(out.segment, *m_client));
    out.fromStart = length * found[0].position / 255;
    out.toEnd = length - out.fromStart;
    return true;
}

int cvnManeuverGenerator::Update()
{
    if (!m_valid)
        return -1;
    // Up to date: the answer of the work done for this result (a failure stays one).
    if (m_upToDate)
        return m_updateResult;
    cvnMGPosition p;
    if (!GetPosition(p)) {
        ClearOutputs();
        m_upToDate = true;
        m_updateResult = -1;
        return -1;
    }
    const Move move = ClassifyMove(p);
    if (move != Move::Ignore)
        m_position = p;
    int result = 0;
    switch (move) {
    case Move::Ignore:
        break;
    case Move::AlongChain:
        ReadHouseNumbers(m_position.segment);
        [[fallthrough]];
    case Move::SameSegment:
        UpdateDistances();
        break;
    case Move::Recompute:
        if (Recompute() != 0) {
            ClearOutputs();
            result = -1;
        }
        break;
    }
    m_upToDate = true;
    m_updateResult = result;
    return result;
}

cvnManeuverGenerator::Move cvnManeuverGenerator::ClassifyMove(const cvnMGPosition& p)
{
    if (!m_chainBuilt)
        return Move::Recompute;
    const int32_t d = cvnMicroDegDistanceFast(cvnMicroDegPoint{m_referenceX, m_referenceY}, cvnMicroDegPoint{p.x, p.y});
    const int32_t half = static_cast<int32_t>(cvnGetSegmentLength(p.segment, *m_client) / 2);
    const int32_t t = std::min(kSmallMove[std::clamp(Rank(p.segment), 0, 4)], half);
    if (d < t && m_smallMoves < kMaxSmallMoves) {
        ++m_smallMoves;
        return Move::Ignore;
    }
    m_smallMoves = 0;
    const int same = p.segment.Compare(m_reference);
    if (same == CRoadSegment::kSameDirection)
        return Move::SameSegment;
    if (same == CRoadSegment::kReversed)
        return Move::Recompute;
    if (TrimChainTo(m_chain, p.segment) && !(HasInterInter(m_reference) && !HasInterInter(p.segment))) {
        m_reference = p.segment;
        m_referenceX = p.x;
        m_referenceY = p.y;
        return Move::AlongChain;
    }
    return Move::Recompute;
}

bool cvnManeuverGenerator::TrimChainTo(std::vector<cvnMGChainEntry>& chain, const CRoadSegment& segment)
{
    for (size_t i = 0; i < chain.size(); ++i) {
        if (chain[i].segment.Compare(segment) == CRoadSegment::kSameDirection) {
            chain.erase(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

uint32_t cvnManeuverGenerator::DistanceAlongChain(std::vector<cvnMGChainEntry>& chain, int32_t toEnd, uint32_t limit)
{
    uint64_t distance = static_cast<uint64_t>(std::max(toEnd, 0));
    for (size_t i = 1; i < chain.size(); ++i) {
        if (chain[i].length < 0)
            chain[i].length = static_cast<int32_t>(cvnGetSegmentLength(chain[i].segment, *m_client));
        distance += static_cast<uint64_t>(chain[i].length);
    }
    return static_cast<uint32_t>(std::min<uint64_t>(distance, limit));
}

void cvnManeuverGenerator::UpdateDistances()
{
    const uint32_t forward = DistanceAlongChain(m_chain, m_position.toEnd, m_chainTotal);
    m_forward.distance = forward;
    m_backward.distance = m_chainTotal - forward;
}

void cvnManeuverGenerator::ReadHouseNumbers(const CRoadSegment& segment)
{
    cvnHouseNumberRange_t first;
    cvnHouseNumberRange_t second;
    if (cvnGetHouseNumberRanges(segment, first, second, *m_client) != 0) {
        m_description.first.low = m_description.first.high = -1;
        m_description.second.low = m_description.second.high = -1;
        return;
    }
    m_description.first = {first.low, first.high, first.parity};
    m_description.second = {second.low, second.high, second.parity};
}

void cvnManeuverGenerator::ResetChain()
{
    m_chain.clear();
    m_chain.push_back({m_position.segment, -1});
    m_walked[0] = m_walked[1] = 0;
    m_chainTotal = cvnGetSegmentLength(m_position.segment, *m_client);
    m_reference = m_position.segment;
    m_referenceX = m_position.x;
    m_referenceY = m_position.y;
    m_chainBuilt = true;
}

int cvnManeuverGenerator::Recompute()
{
    m_description.matchingState = m_result.state;
    ClearOutputs();
    for (cvnManeuver* m : {&m_forward, &m_backward}) {
        m->kind = cvnManeuver::kOrdinary;
        m->segment = CRoadSegment::Empty();
    }
    ResetChain();
    const uint16_t cap = m_description.Capacity();
    std::unique_ptr<char16_t[]> text = cvnManeuverText::NewBuffer(cap);
    if (!text)
        return -1;
    if (!HasRamp(m_reference) && !HasRoundabout(m_reference)) {
        if (RoadName(m_reference, text.get(), cap) == 0)
            m_description.SetText(0, text.get());
        ReadHouseNumbers(m_reference);
    }
    m_forward.found = 1;
    m_backward.found = 1;
    if (HasRamp(m_reference)) {
        BuildRampManeuvers();
    } else if (HasRoundabout(m_reference)) {
        BuildRoundaboutManeuvers();
    } else if (HasFerry(m_reference)) {
        if (BuildFerryManeuvers() != 0)
            return -1;
    } else if (HasManeuver(m_reference)) {
        BuildTurnAroundManeuvers();
    } else if (HasContrAcc(m_reference)) {
        BuildFreewayManeuvers();
        ReadHouseNumbers(m_reference);
    } else {
        BuildRoadManeuvers();
        ReadHouseNumbers(m_reference);
    }
    std::unique_ptr<char16_t[]> texts[3] = {cvnManeuverText::NewBuffer(cap), cvnManeuverText::NewBuffer(cap),
                                            cvnManeuverText::NewBuffer(cap)};
    if (texts[0] && texts[1] && texts[2] &&
        cvnGetSegmentPlaceNames(m_reference, texts[0].get(), texts[1].get(), texts[2].get(), cap, *m_client) == 0) {
        m_description.SetText(1, texts[0].get());
        m_description.SetText(3, texts[1].get());
        m_description.SetText(4, texts[2].get());
    }
    UpdateDistances();
    return 0;
}

int cvnManeuverGenerator::GetManeuverList(cvnManeuverList& out)
{
    const int r = Update();
    if (r == 0)
        out.Assign(m_description);
    return r;
}

int cvnManeuverGenerator::GetCurrentManeuver(cvnManeuver& out)
{
    const int r = Update();
    if (r == 0)
        out.Assign(m_forward);
    return r;
}

int cvnManeuverGenerator::GetNextManeuver(cvnManeuver& out)
{
    const int r = Update();
    if (r == 0)
        out.Assign(m_backward);
    return r;
}

int cvnManeuverGenerator::GetManeuverText(char16_t* out)
{
    if (out == nullptr)
        return -1;
    out[0] = u'\0';
    if (!m_valid)
        return -1;
    if (m_result.state == cvnMMResult_t::kUnmatched) {
        m_roadText[0] = u'\0';
        return -1;
    }
    if (m_result.state != cvnMMResult_t::kMatched || RoadName(m_result.segment, m_roadText.get(), m_capacity) != 0)
        return -1;
    cvnManeuverText::Copy(out, m_capacity, m_roadText.get());
    return 0;
}

int cvnManeuverGenerator::IsOnFreeway() const
{
    if (m_result.state != cvnMMResult_t::kMatched)
        return 0;
    CRoadSegment s = m_result.segment;
    FillBits(s);
    return HasContrAcc(s) && !HasRamp(s) ? 1 : 0;
}

// ---- Handles.

cvnMGHolder* cvnMG_Create(cvnMGHolder* holder, IMapDbSession* mapSet, const cvnMGConfig_t* config)
{
    if (holder == nullptr)
        return nullptr;
    holder->generator = new (std::nothrow) cvnManeuverGenerator(mapSet, config);
    return holder;
}

void cvnMG_Destroy(cvnMGHolder* holder)
{
    if (holder == nullptr || holder->generator == nullptr)
        return;
    delete holder->generator;
    holder->generator = nullptr;
}

namespace {
cvnManeuverGenerator* Of(cvnMGHolder* holder)
{
    return holder != nullptr ? holder->generator : nullptr;
}
}  // namespace

int cvnMG_SetDbSession(cvnMGHolder* holder, IMapDbSession* mapSet)
{
    cvnManeuverGenerator* g = Of(holder);
    return g != nullptr ? g->SetDbSession(mapSet) : -1;
}

int cvnMG_ProcessMatch(cvnMGHolder* holder, const cvnMMResult_t* result)
{
    cvnManeuverGenerator* g = Of(holder);
    return g != nullptr ? g->ProcessMatch(result) : -1;
}

int cvnMG_GetManeuverList(cvnMGHolder* holder, cvnManeuverList& out)
{
    cvnManeuverGenerator* g = Of(holder);
    return g != nullptr ? g->GetManeuverList(out) : -1;
}

int cvnMG_GetCurrentManeuver(cvnMGHolder* holder, cvnManeuver& out)
{
    cvnManeuverGenerator* g = Of(holder);
    return g != nullptr ? g->GetCurrentManeuver(out) : -1;
}

int cvnMG_GetNextManeuver(cvnMGHolder* holder, cvnManeuver& out)
{
    cvnManeuverGenerator* g = Of(holder);
    return g != nullptr ? g->GetNextManeuver(out) : -1;
}

int cvnMG_GetManeuverText(cvnMGHolder* holder, char16_t* out)
{
    cvnManeuverGenerator* g = Of(holder);
    if (g == nullptr) {
        if (out != nullptr)
            out[0] = u'\0';
        return -1;
    }
    return g->GetManeuverText(out);
}

int cvnMG_IsOnFreeway(cvnMGHolder* holder)
{
    cvnManeuverGenerator* g = Of(holder);
    return g != nullptr ? g->IsOnFreeway() : 0;
}

const cvnMGUpcomingList* cvnMG_GetUpcomingSegments(cvnMGHolder* holder, uint32_t& distance)
{
    distance = 0xFFFFFFFFu;
    cvnManeuverGenerator* g = Of(holder);
    return g != nullptr ? g->GetUpcoming(distance) : nullptr;
}
