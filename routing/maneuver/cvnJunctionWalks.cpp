// The junction walks of the maneuver generator: from the reference segment along the same
// road to the junction that makes the next maneuver, and the maneuver's text.
#include "cvnManeuverGenerator.h"
#include "cvnRoadQueries.h"

#include <cstdlib>
#include <cstring>

namespace {

bool Contains(const char16_t* text, const char16_t* part)
{
    const size_t n = cvnManeuverText::Length(text);
    const size_t k = cvnManeuverText::Length(part);
    if (k == 0)
        return true;
    for (size_t i = 0; i + k <= n; ++i) {
        if (std::memcmp(text + i, part, k * sizeof(char16_t)) == 0)
            return true;
    }
    return false;
}

// Segments a bounded walk went over; coming back to one ends the walk.
class Visited {
public:
    // False when the segment was met before (either direction).
    bool Add(const CRoadSegment& s)
    {
        for (const CRoadSegment& v : m_seen) {
            if (cvnIsSameSegment(v, s))
                return false;
        }
        m_seen.push_back(s);
        return true;
    }

private:
    std::vector<CRoadSegment> m_seen;
};

}  // namespace

int cvnManeuverGenerator::Rank(const CRoadSegment& s)
{
    return cvnGetSegmentLevelRank(s);
}

const char16_t* cvnManeuverGenerator::Word(int32_t code)
{
    m_word[0] = u'\0';
    if (m_callback != nullptr) {
        m_callback(code, m_word);
        m_word[(code == kMGExit ? 80 : 300) - 1] = u'\0';
        return m_word;
    }
    switch (code) {
    case kMGRoundabout: return u"RoundAbout";
    case kMGRamp: return u"Ramp ";
    case kMGExit: return u"Exit";
    case kMGFerry: return u"Boat Ferry";
    case kMGTurnAround: return u"TurnAround";
    case kMGFreeway: return u"Freeway ";
    case kMGCircle: return u"Circle ";
    case kMGUnnamed: return u"Unnamed";
    case kMGDeadEnd: return u"DEAD END";
    default: return u"";
    }
}

int cvnManeuverGenerator::GetJoinedSegments(const CRoadSegment& segment, int, ISegmentList& out)
{
    // The walk's segment is already turned its way, so its joined segments meet at its end B.
    CFixedSegmentList found;
    ISegmentList* holder = &found;
    uint16_t start = 0;
    out.Clear();
    if (m_client->EnumConnectedSegments(segment, 0, &holder, start) != kEngDone)
        return -1;
    for (uint32_t i = 0; i < found.GetCount(); ++i) {
        CRoadSegment c = *found.GetAtConst(i);
        if (cvnIsSameSegment(c, segment))
            continue;
        FillBits(c);
        out.Add(c);
    }
    return 0;
}

bool cvnManeuverGenerator::GetJoinedSegmentsCached(const CRoadSegment& segment, int direction)
{
    if (m_joinedDirection == direction && m_joinedFor.Compare(segment) == CRoadSegment::kSameDirection)
        return m_joinedAnswer;
    m_joinedFor = segment;
    m_joinedDirection = direction;
    m_joinedAnswer = GetJoinedSegments(segment, direction, m_joined) == 0;
    return m_joinedAnswer;
}

int cvnManeuverGenerator::GetEndHeading(const CRoadSegment& s, int16_t& degrees)
{
    if (!s.IsFilled() || (s.attributes & CRoadSegment::kNoHeadings) != 0)
        return -1;
    degrees = static_cast<int16_t>(CRoadSegment::HeadingDegrees(s.HeadingCodeB()));
    return 0;
}

int cvnManeuverGenerator::GetStartHeading(const CRoadSegment& s, int16_t& degrees)
{
    if (!s.IsFilled() || (s.attributes & CRoadSegment::kNoHeadings) != 0)
        return -1;
    degrees = static_cast<int16_t>(CRoadSegment::HeadingDegrees(s.HeadingCodeA()));
    return 0;
}

int cvnManeuverGenerator::TurnClass(const CRoadSegment& from, bool atEnd, const CRoadSegment& to) const
{
    int16_t a = 0;
    int16_t b = 0;
    const bool read = atEnd ? GetEndHeading(from, a) == 0 && GetStartHeading(to, b) == 0
                            : GetStartHeading(from, a) == 0 && GetEndHeading(to, b) == 0;
    if (!read)
        return 90;   // no heading: the least straight class
    int r = b + 180;
    if (r >= 360)
        r -= 360;
    int f = r - a;
    if (r <= a)
        f += 360;
    if (f > 180)
        f -= 360;
    if (f == -30)
        return 0;
    if (f > -30 && f < 30)
        return 10;
    if (f >= 30 && f < 40)
        return 20;
    if (f >= -40 && f < -30)
        return 30;
    if (f >= 40 && f < 50)
        return 40;
    if (f >= 50 && f < 60)
        return 50;
    if (f >= 60)
        return 60;
    if (f >= -50 && f < -40)
        return 70;
    if (f >= -60 && f < -50)
        return 80;
    return 90;
}

void cvnManeuverGenerator::SetManeuverSegment(cvnManeuver& m, const CRoadSegment& s)
{
    m.segment = s;
    CRoadSegment::GetStartPoint(m.mapPoint, s);
    GeoPoint geo{0.0, 0.0};
    if (m_client->MapPointToGeo(GeoMapPoint{m.mapPoint[0], m.mapPoint[1]}, geo) == kEngDone) {
        const cvnMicroDegPoint p = cvnGeoToMapPoint(geo);
        m.positionX = p.x;
        m.positionY = p.y;
    }
}

void cvnManeuverGenerator::AppendToChain(const CRoadSegment& segment, int direction)
{
    const int32_t length = static_cast<int32_t>(cvnGetSegmentLength(segment, *m_client));
    m_walked[direction != 0 ? 1 : 0] += length;
    m_chainTotal += static_cast<uint32_t>(length);
    if (direction != 0)
        m_chain.push_back({segment, length});
}

int cvnManeuverGenerator::WalkRoad(const CRoadSegment& start, int d)
{
    cvnManeuver& m = ManeuverOf(d);
    const uint16_t cap = m.Capacity();
    std::unique_ptr<char16_t[]> name = cvnManeuverText::NewBuffer(cap);
    if (!name)
        return -1;
    const int k0 = Rank(start);
    CRoadSegment cur = d != 0 ? start : start.Reversed();
    m.ClearText();
    bool found = false;
    CRoadSegment cont = cur;
    Visited visited;
    visited.Add(cur);
    CFixedSegmentList joined;
    for (;;) {
        if (GetJoinedSegments(cur, d, joined) != 0)
            return -1;
        int usable = static_cast<int>(joined.GetCount());
        bool turnAround = false;
        bool unnamed = false;
        bool chosen = false;
        int best = 0;
        bool asideKept = false;
        CRoadSegment aside = CRoadSegment::Empty();
        bool allMinor = k0 == 0;
        if (!allMinor) {
            allMinor = true;
            for (uint32_t i = 0; i < joined.GetCount(); ++i)
                allMinor = allMinor && Rank(*joined.GetAtConst(i)) == 0;
        }
        for (uint32_t i = 0; i < joined.GetCount(); ++i) {
            const CRoadSegment c = *joined.GetAtConst(i);
            if (HasManeuver(c) && !HasRamp(c) && joined.GetCount() > 1) {
                --usable;
                turnAround = true;
                continue;
            }
            if (k0 != 0 && Rank(c) == 0 && !allMinor && !found) {
                aside = c;
                asideKept = true;
                --usable;
                continue;
            }
            if (m_names->HasName(cur) && m_names->HasName(c) && m_names->IsSameRoad(cur, c) && !HasContrAcc(c) &&
                !HasRoundabout(c)) {
                if (found)
                    continue;
                const int k = TurnClass(cur, true, c);
                if (!chosen || k < best) {
                    cont = c;
                    best = k;
                    chosen = true;
                }
                if (cvnIsSameSegment(c, start)) {
                    m.SetText(Word(kMGCircle));
                    if (m_callback != nullptr)
                        m.AppendText(u" ");
                    if (RoadName(start, name.get(), cap) != 0)
                        return -1;
                    m.AppendText(name.get());
                    m.kind = cvnManeuver::kLoopBack;
                    found = true;
                    break;
                }
                continue;
            }
            // A turn-off.
            found = true;
            if (HasRamp(c)) {
                if (m_names->HasName(c)) {
                    MakeExitText(c, name.get(), cap);
                    m.SetText(name.get());
                } else if (NameRampByTarget(c, d, name.get(), cap) == 0) {
                    m.SetText(name.get());
                } else {
                    m.ClearText();
                }
                continue;
            }
            if (RoadName(c, name.get(), cap) != 0)
                return -1;
            if (name[0] == u'\0') {
                if (HasRoundabout(c)) {
                    m.SetText(Word(kMGRoundabout));
                    continue;
                }
                --usable;
                if (m.Text()[0] == u'\0')
                    found = false;
                unnamed = true;
                continue;
            }
            if (!Contains(m.Text(), name.get())) {
                const size_t used = cvnManeuverText::Length(m.Text());
                if (used != 0 && used + 1 < cap)
                    m.AppendText(u"/");
                if (HasContrAcc(c)) {
                    m.AppendText(Word(kMGFreeway));
                    if (m_callback != nullptr)
                        m.AppendText(u" ");
                }
                m.AppendText(name.get());
            }
        }
        if (usable <= 0) {
            found = true;
            if (asideKept) {
                if (RoadName(aside, name.get(), cap) != 0)
                    return -1;
                m.SetText(name.get());
            } else if (unnamed) {
                m.SetText(Word(kMGUnnamed));
            } else if (turnAround) {
                m.AppendText(Word(kMGTurnAround));
            } else {
                m.AppendText(Word(kMGDeadEnd));
            }
        }
        if (found) {
            SetManeuverSegment(m, cont);
            return 0;
        }
        AppendToChain(cont, d);
        cur = cont;
        if (m_walked[d != 0 ? 1 : 0] >= kRoadWalkLimit || !visited.Add(cur))
            return -1;
    }
}

int cvnManeuverGenerator::WalkFreeway(const CRoadSegment& start, int d, cvnManeuver& m)
{
    CRoadSegment cur = d != 0 ? start : start.Reversed();
    m.ClearText();
    Visited visited;
    visited.Add(cur);
    for (;;) {
        FreewayStep step;
        if (!NextFreeway(cur, d, step))
            return -1;
        // Far enough, or round a ring of freeway: the maneuver goes where the walk is.
        if (m_walked[d != 0 ? 1 : 0] >= kFreewayWalkLimit || (!step.stop && !visited.Add(step.segment))) {
            step.stop = true;
            step.go = false;
        }
        if (d == 0 && !step.stop) {
            FreewayStep ahead;
            if (!NextFreeway(step.segment.Reversed(), 1, ahead))
                return -1;
            if (ahead.stop) {
                step.segment = ahead.segment;
                step.stop = true;
            }
        }
        if (step.stop) {
            SetManeuverSegment(m, step.segment);
            m.kind = cvnManeuver::kOrdinary;
            const uint16_t cap = m.Capacity();
            std::unique_ptr<char16_t[]> text = cvnManeuverText::NewBuffer(cap);
            if (text) {
                if (HasRamp(step.segment))
                    MakeExitText(step.segment, text.get(), cap);
                else if (RoadName(step.segment, text.get(), cap) != 0)
                    text[0] = u'\0';
                m.SetText(text.get());
            }
            return 0;
        }
        AppendToChain(step.segment, d);
        cur = step.segment;
    }
}

bool cvnManeuverGenerator::NextFreeway(const CRoadSegment& cur, int d, FreewayStep& step)
{
    step = FreewayStep{};
    if (!GetJoinedSegmentsCached(cur, d))
        return false;
    const uint32_t n = m_joined.GetCount();
    if (n == 0) {
        step.stop = true;
        step.segment = cur.Reversed();
        return true;
    }
    if (n == 1) {
        step.go = true;
        step.segment = *m_joined.GetAtConst(0);
        return true;
    }
    // The list is the cache's: copy it, the name questions below do not touch it.
    std::vector<CRoadSegment> joined(m_joined.GetAtConst(0), m_joined.GetAtConst(0) + n);
    bool sameSeen = false;
    for (const CRoadSegment& c : joined) {
        if (HasManeuver(c) && !HasRamp(c))
            continue;
        if (d == 0 && HasRamp(c) && !HasContrAcc(c))
            continue;
        if (!m_names->HasName(c)) {
            if (!step.go && HasContrAcc(c)) {
                step.go = true;
                step.segment = c;
            }
            continue;
        }
        if (!m_names->HasName(cur) || !m_names->IsSameRoad(cur, c)) {
            step.stop = true;
            step.go = false;
            step.segment = c;
            break;
        }
        if (!sameSeen) {
            sameSeen = true;
            step.go = true;
            step.segment = c;
            continue;
        }
        step.stop = true;
        step.go = false;
        if (!HasRamp(step.segment))
            step.segment = c;
        break;
    }
    return step.stop || step.go;
}

int cvnManeuverGenerator::WalkRamp(int d, bool& fromFreeway)
{
    cvnManeuver& m = ManeuverOf(d);
    m.found = 0;
    const uint16_t cap = m.Capacity();
    std::unique_ptr<char16_t[]> name = cvnManeuverText::NewBuffer(cap);
    if (!name)
        return -1;
    CRoadSegment cur = d != 0 ? m_reference : m_reference.Reversed();
    Visited visited;
    visited.Add(cur);
    CFixedSegmentList joined;
    for (;;) {
        if (d != 0 && HasRamp(cur) && m_names->HasName(cur)) {
            MakeExitText(cur, name.get(), cap);
            m.SetText(name.get());
            SetManeuverSegment(m, cur);
            m.found = 1;
            return 0;
        }
        if (GetJoinedSegments(cur, d, joined) != 0)
            return -1;
        int16_t h = 0;
        if (GetEndHeading(cur, h) != 0)
            return -1;
        h = static_cast<int16_t>((h + 180) % 360);
        int usable = static_cast<int>(joined.GetCount());
        bool roadFound = false;
        bool rampChosen = false;
        int bestDiff = 0;
        CRoadSegment next = cur;
        for (uint32_t i = 0; i < joined.GetCount(); ++i) {
            const CRoadSegment c = *joined.GetAtConst(i);
            if (HasRamp(c)) {
                int16_t s = 0;
                if (GetStartHeading(c, s) != 0)
                    return -1;
                const int diff = std::abs(s - h);
                if (!rampChosen || diff < bestDiff) {
                    next = c;
                    bestDiff = diff;
                    rampChosen = true;
                }
                continue;
            }
            if (d == 0 && HasContrAcc(c))
                fromFreeway = true;
            if (HasInterInter(c)) {
                --usable;
                continue;
            }
            next = c;
            if (RoadName(c, name.get(), cap) != 0)
                name[0] = u'\0';
            m.SetText(name.get());
            if (name[0] != u'\0') {
                SetManeuverSegment(m, c);
                roadFound = true;
                break;
            }
            --usable;
        }
        if (usable <= 0)
            return -1;
        if (roadFound) {
            m.found = 1;
            return 0;
        }
        cur = next;
        AppendToChain(cur, d);
        if (m_walked[d != 0 ? 1 : 0] >= kRampWalkLimit || !visited.Add(cur))
            return -1;
    }
}

int cvnManeuverGenerator::WalkFerry(int d)
{
    cvnManeuver& m = ManeuverOf(d);
    CRoadSegment cur = d != 0 ? m_reference : m_reference.Reversed();
    Visited visited;
    visited.Add(cur);
    CFixedSegmentList joined;
    int32_t walked = 0;
    for (;;) {
        if (GetJoinedSegments(cur, d, joined) != 0)
            return -1;
        // Nothing at the ferry's end: no landing to name.
        if (joined.GetCount() == 0)
            return -1;
        cur = *joined.GetAtConst(0);
        if (!HasFerry(cur)) {
            const uint16_t cap = m.Capacity();
            std::unique_ptr<char16_t[]> name = cvnManeuverText::NewBuffer(cap);
            if (name && RoadName(cur, name.get(), cap) == 0)
                m.SetText(name.get());
            else
                m.ClearText();
            SetManeuverSegment(m, cur);
            return 0;
        }
        const int32_t before = m_walked[d != 0 ? 1 : 0];
        AppendToChain(cur, d);
        walked += m_walked[d != 0 ? 1 : 0] - before;
        if (walked >= kRoadWalkLimit || !visited.Add(cur))
            return -1;
    }
}

void cvnManeuverGenerator::MakeExitText(const CRoadSegment& ramp, char16_t* out, size_t capacity)
{
    if (out == nullptr || capacity == 0)
        return;
    out[0] = u'\0';
    char16_t name[80] = {};
    if (RoadName(ramp, name, 80) != 0 || name[0] == u'\0')
        return;
    char16_t text[80 + 300] = {};
    if (std::memcmp(name, u"Exit", 4 * sizeof(char16_t)) == 0) {
        cvnManeuverText::Copy(text, sizeof text / sizeof text[0], Word(kMGExit));
        cvnManeuverText::Append(text, sizeof text / sizeof text[0], name + 4);
    } else {
        cvnManeuverText::Copy(text, sizeof text / sizeof text[0], name);
    }
    if (cvnManeuverText::Length(text) <= capacity - 1)
        cvnManeuverText::Copy(out, capacity, text);
}

int cvnManeuverGenerator::NameRampByTarget(const CRoadSegment& ramp, int d, char16_t* out, size_t capacity)
{
    CRoadSegment cur = ramp;
    Visited visited;
    visited.Add(cur);
    int32_t walked = 0;
    CFixedSegmentList joined;
    for (;;) {
        if (GetJoinedSegments(cur, d, joined) != 0 || joined.GetCount() == 0)
            return -1;
        int usable = static_cast<int>(joined.GetCount());
        for (uint32_t i = 0; i < joined.GetCount(); ++i) {
            const CRoadSegment c = *joined.GetAtConst(i);
            if (HasRamp(c)) {
                if (m_names->HasName(c)) {
                    MakeExitText(c, out, capacity);
                    return 0;
                }
                cur = c;
                continue;
            }
            if (HasManeuver(c)) {
                --usable;
                continue;
            }
            if (RoadName(c, out, capacity) != 0)
                out[0] = u'\0';
            return 0;
        }
        if (usable <= 0)
            return -1;
        // Bounded like the road walk: a ring of unnamed ramps names nothing.
        walked += static_cast<int32_t>(cvnGetSegmentLength(cur, *m_client));
        if (walked >= kRoadWalkLimit || !visited.Add(cur))
            return -1;
    }
}

int cvnManeuverGenerator::FirstJoinedSegment(const CRoadSegment& s, int d, CRoadSegment& out)
{
    CFixedSegmentList joined;
    if (GetJoinedSegments(d != 0 ? s : s.Reversed(), d, joined) != 0 || joined.GetCount() == 0)
        return -1;
    out = *joined.GetAtConst(0);
    return 0;
}

int cvnManeuverGenerator::CompareRoadNames(const CRoadSegment& a, const CRoadSegment& b)
{
    if (!m_names->HasName(a))
        return 3;
    if (!m_names->HasName(b))
        return 2;
    return m_names->IsSameRoad(a, b) ? 0 : 1;
}

void cvnManeuverGenerator::BuildRoadManeuvers()
{
    if (RunBackward())
        WalkRoad(m_reference, 0);
    if (RunForward())
        WalkRoad(m_reference, 1);
}

void cvnManeuverGenerator::BuildFreewayManeuvers()
{
    if (RunBackward())
        WalkFreeway(m_reference, 0, m_backward);
    if (RunForward())
        WalkFreeway(m_reference, 1, m_forward);
}

void cvnManeuverGenerator::BuildRampManeuvers()
{
    bool fromFreeway = false;
    if (RunBackward())
        WalkRamp(0, fromFreeway);
    if (RunForward())
        WalkRamp(1, fromFreeway);
    const uint16_t cap = m_description.Capacity();
    std::unique_ptr<char16_t[]> text = cvnManeuverText::NewBuffer(cap);
    if (!text)
        return;
    if (m_names->HasName(m_reference)) {
        if (fromFreeway)
            MakeExitText(m_reference, text.get(), cap);
        else if (RoadName(m_reference, text.get(), cap) != 0)
            text[0] = u'\0';
        m_description.SetText(0, text.get());
    } else {
        m_description.SetText(0, Word(kMGRamp));
    }
    ReadHouseNumbers(m_reference);
}

int cvnManeuverGenerator::BuildFerryManeuvers()
{
    const uint16_t cap = m_description.Capacity();
    std::unique_ptr<char16_t[]> text = cvnManeuverText::NewBuffer(cap);
    if (text && RoadName(m_reference, text.get(), cap) == 0)
        m_description.SetText(0, text[0] != u'\0' ? text.get() : Word(kMGFerry));
    ReadHouseNumbers(m_reference);
    if (RunBackward() && WalkFerry(0) != 0)
        return -1;
    if (RunForward() && WalkFerry(1) != 0)
        return -1;
    return 0;
}

void cvnManeuverGenerator::BuildRoundaboutManeuvers()
{
    CRoadSegment::GetEndPoint(m_forward.mapPoint, m_reference);
    CRoadSegment::GetStartPoint(m_backward.mapPoint, m_reference);
    const uint16_t cap = m_description.Capacity();
    std::unique_ptr<char16_t[]> text = cvnManeuverText::NewBuffer(cap);
    if (text && RoadName(m_reference, text.get(), cap) == 0)
        m_description.SetText(0, text[0] != u'\0' ? text.get() : Word(kMGRoundabout));
    ReadHouseNumbers(m_reference);
    m_forward.kind = cvnManeuver::kRoundabout;
    m_backward.kind = cvnManeuver::kRoundabout;
}

void cvnManeuverGenerator::BuildTurnAroundManeuvers()
{
    CRoadSegment p = CRoadSegment::Empty();
    CRoadSegment q = CRoadSegment::Empty();
    if (FirstJoinedSegment(m_reference, 1, p) != 0)
        m_forward.found = 0;
    if (FirstJoinedSegment(m_reference, 0, q) != 0)
        m_backward.found = 0;
    const uint16_t cap = m_description.Capacity();
    std::unique_ptr<char16_t[]> text = cvnManeuverText::NewBuffer(cap);
    if (!text || RoadName(p, text.get(), cap) != 0)
        return;
    m_description.SetText(0, text.get());
    ReadHouseNumbers(p);
    if (text[0] == u'\0')
        m_description.SetText(0, Word(kMGTurnAround));
    if (m_forward.found != 0 && m_backward.found != 0 && CompareRoadNames(q, p) != 1) {
        if (RunBackward())
            WalkRoad(p, 0);
        if (RunForward())
            WalkRoad(p, 1);
        ReadHouseNumbers(p);
        return;
    }
    for (const int d : {1, 0}) {
        cvnManeuver& m = ManeuverOf(d);
        const CRoadSegment& s = d != 0 ? p : q;
        if (m.found == 0)
            continue;
        if (RoadName(s, text.get(), cap) != 0)
            text[0] = u'\0';
        m.SetText(text.get());
        SetManeuverSegment(m, s);
    }
}
